#pragma once
#include "ui/RecordScreen.h"

class QLabel;
class Tdm;

// "Telefon Görüşmesi": the calls of the session's OperationName ("Gelen Telefon Görüşmesi" or
// "Aranan Telefon Görüşmesi") in ISLEM, one at a time, with the list of them below and the
// customers to take a call's customer from beside ("Müşteri Ara" finds one by the customer lookup).
// Each kind is numbered on its own from 1; a new
// call takes the session's ServiceKind ("Giriş", "Çıkış") and today's date. A double-click on a
// customer fills the call's customer fields. "Telefon Listesi" opens the call report screen.
class Tfrmtelefon : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmtelefon(Tdm& dm, QWidget* parent = nullptr);

    // Reads the calls and goes to the last one (a new call when there is none); runs at the first
    // showing when not called before.
    bool openCalls();

    QLabel* header() const { return m_header; }
    ui::DataGrid* calls() const { return m_calls; }
    ui::DataGrid* customers() const { return m_customerGrid; }
    ui::Dataset& customerRows() const { return *m_customers; }
    // As a double-click on the customer grid's row.
    void takeCustomer(int customerRow);
    // "Müşteri Ara": the customer lookup finds the customer (among all of them, typed), the grid
    // goes to it and the call takes it. False when none was chosen.
    bool findCustomer();
    // A customer chooser in place of the customer lookup (tests); returns KART.SIRA or 0.
    void setCustomerChooser(std::function<int()> choose) { m_choose = std::move(choose); }
    void openReport();

protected:
    void onNew() override;
    void showEvent(QShowEvent* event) override;

private:
    Tdm& m_dm;
    std::function<int()> m_choose;
    QString m_operation;
    QString m_direction;
    QLabel* m_header;
    ui::DataGrid* m_calls;
    ui::Dataset* m_customers;
    ui::DataGrid* m_customerGrid;
    bool m_opened = false;
};
