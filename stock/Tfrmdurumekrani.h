#pragma once
#include "reports/ReportPreview.h"
#include "ui/FilterScreen.h"

class QLineEdit;
class Tdm;

// "Stok Durum Ekranı": every product's bought, sold and remaining quantity, on the kit's filter
// screen. On showing it rebuilds this workstation's TEMPSTOK rows (off the window's thread, with
// progress and "İptal") and lists them by product name, a page at a time; "Filtre" narrows them
// (the product code equal, the texts as LIKE patterns as typed, the remaining quantity between
// both ends), "Hepsi" lists all again, "Rapor" prints the rows listed.
class Tfrmdurumekrani : public ui::FilterScreen {
    Q_OBJECT
public:
    explicit Tfrmdurumekrani(Tdm& dm, QWidget* parent = nullptr);

    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    // Rebuilds the rows and lists them (as the first showing does); false when it did not run.
    bool rebuild();
    bool filter() { return apply(); }
    bool showAll();
    void report();

    ui::Dataset& rows() const { return *resultList(); }
    ui::DataGrid* grid() const { return resultGrid(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm& m_dm;
    QString m_workstation;
    reports::Previewer m_previewer;
    bool m_shown = false;
    bool m_rebuilding = false;
};
