#pragma once
#include "audit/TrailStore.h"
#include "reports/ReportPreview.h"
#include "ui/ListExport.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tdm;

namespace ui {
class DateEdit;
}

namespace audit {

class HistoryModel;

// "İşlem Geçmişi": who changed, deleted, added or read what, newest first, with the old and new
// value of each changed column side by side. Filtered by customer (everything that touched the
// customer's rows), by user, by table and by a range of days; read in pages ("Daha Fazla" reads the
// next one), printed through the report engine and exported as XLSX or CSV.
class Tfrmislemgecmisi : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmislemgecmisi(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmislemgecmisi() override;

    static constexpr int kPageEntries = 200;
    // The most entries a print takes; a wider filter is to be narrowed first.
    static constexpr int kPrintEntries = 10000;

    // Opens on one customer's history (the customer card's report menu).
    void setCustomer(int customer);
    // "Müşteri Seç": the customer lookup, returning KART.SIRA or 0 (the main window hands it).
    void setCustomerChooser(std::function<int()> chooser);
    using Previewer = reports::Previewer;
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }

    // The panel as typed; false (warning shown) when a field holds what it cannot mean.
    bool filter(HistoryFilter* out) const;
    bool list();     // "Listele": the first page under the filter
    bool readMore(); // "Daha Fazla"
    bool print();    // "Yazdır"
    bool exportTo(ui::ExportFormat format);

    HistoryModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* customerEdit() const { return m_customer; }
    QLineEdit* userEdit() const { return m_user; }
    QComboBox* tableCombo() const { return m_table; }
    ui::DateEdit* fromEdit() const { return m_from; }
    ui::DateEdit* toEdit() const { return m_to; }
    QPushButton* moreButton() const { return m_more; }
    QLabel* noteLabel() const { return m_note; }
    QLabel* customerNameLabel() const { return m_customerName; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadTables();
    void showNote();
    QString filterText(const HistoryFilter& f) const;
    QString customerText(int customer) const; // the card's name beside its number

    Tdm& m_dm;
    HistoryModel* m_model;
    QTableView* m_grid;
    QLineEdit* m_customer;
    QPushButton* m_choose;
    QLabel* m_customerName;
    QLineEdit* m_user;
    QComboBox* m_table;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QPushButton* m_more;
    QLabel* m_note;
    HistoryFilter m_shown; // the filter of the lines shown
    qint64 m_oldest = 0;   // the oldest entry read
    int m_entries = 0;
    bool m_listed = false;
    std::function<int()> m_chooser;
    Previewer m_previewer;
};

} // namespace audit
