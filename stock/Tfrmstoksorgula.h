#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportPreview.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tdm;

namespace ui {
class DateEdit;
class PopupPicker;
} // namespace ui

// "Stok Sorgula", the stock list screen: the filter fields and "Rapor Al", which prints the list of
// the session's ReportMode (the balance lists after rebuilding this workstation's TEMPSTOK rows
// off the window's thread) and closes the screen.
class Tfrmstoksorgula : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmstoksorgula(Tdm& dm, QWidget* parent = nullptr);

    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    void setCustomerChooser(std::function<int()> chooser) { m_chooseCustomer = std::move(chooser); }
    void RaporAl();

    ui::DateEdit* fromEdit() const { return m_from; }
    ui::DateEdit* toEdit() const { return m_to; }
    QLineEdit* customerEdit() const { return m_customer; }
    ui::PopupPicker* productPicker() const { return m_product; }
    QLabel* productName() const { return m_productName; }
    QLineEdit* brandEdit() const { return m_brand; }
    QLineEdit* modelEdit() const { return m_model; }
    QLineEdit* kindEdit() const { return m_kind; }
    ui::PopupPicker* firmPicker() const { return m_firm; }
    QSpinBox* daysBox() const { return m_days; }
    QPushButton* reportButton() const { return m_report; }
    // A card row of the product popup (BARKODU, STOKKODU, STOKADI, MARKA, MODEL, SNO, CINSI).
    void pickProduct(const db::Row& card);
    void chooseCustomer();

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
    std::function<int()> m_chooseCustomer;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QLineEdit* m_customer;
    ui::PopupPicker* m_product;
    QLabel* m_productName;
    QLineEdit* m_kind;
    QLineEdit* m_model;
    QLineEdit* m_brand;
    ui::PopupPicker* m_firm;
    QSpinBox* m_days;
    QPushButton* m_report;
    QPushButton* m_close;
};
