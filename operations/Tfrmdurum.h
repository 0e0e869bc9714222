#pragma once
#include "operations/OperationReports.h"
#include "reports/ReportPreview.h"
#include "ui/FilterScreen.h"

class Tdm;

// "İşlem Arama Ekranı": the customers' service lines of every kind by any combination of the
// boxes, in one grid with the total of "Tutar", and the five printed layouts of "  Rapor  ". It
// opens on the current month's lines. "Filtrele" reads the lines of the filled boxes in the chosen
// order; "Hepsi" every customer line in customer and date order, the boxes keeping what they hold.
// Either reads a page at a time by key, so a list of a million lines opens at once.
class Tfrmdurum : public ui::FilterScreen {
    Q_OBJECT
public:
    explicit Tfrmdurum(Tdm& dm, QWidget* parent = nullptr);

    // The preview the screen opens; tests put a recorder here.
    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    // A customer chooser in place of the customer lookup (tests); returns KART.SIRA or 0.
    void setCustomerChooser(std::function<int()> choose) { m_choose = std::move(choose); }

    bool Filtrele();
    bool Hepsi();
    // A layout of the menu over the filled boxes; false when nothing was shown.
    bool printLayout(operations::SearchLayout layout);
    // "Müşteri Seç": the customer lookup fills the customer's boxes.
    bool chooseCustomer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
    std::function<int()> m_choose;
    bool m_opened = false;
};
