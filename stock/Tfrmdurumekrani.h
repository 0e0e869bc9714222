#pragma once
#include "reports/ReportPreview.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QToolBar;
class Tdm;

namespace ui {
class DataGrid;
class Dataset;
} // namespace ui

// "Stok Durum Ekranı": every product's bought, sold and remaining quantity. On showing it rebuilds
// this workstation's TEMPSTOK rows (off the window's thread, with progress and "İptal") and shows
// them by product name, a page at a time; "Filtre" narrows them, "Hepsi" shows all again, "Rapor"
// prints the rows shown.
class Tfrmdurumekrani : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmdurumekrani(Tdm& dm, QWidget* parent = nullptr);

    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    // Rebuilds the rows and shows them (as the first showing does); false when it did not run.
    bool rebuild();
    void filter();
    void showAll();
    void report();

    ui::Dataset& rows() const { return *m_rows; }
    ui::DataGrid* grid() const { return m_grid; }
    QLineEdit* codeEdit() const { return m_code; }
    QLineEdit* barcodeEdit() const { return m_barcode; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* brandEdit() const { return m_brand; }
    QLineEdit* modelEdit() const { return m_model; }
    QLineEdit* remainingFromEdit() const { return m_from; }
    QLineEdit* remainingToEdit() const { return m_to; }
    QCheckBox* byNameBox() const { return m_byName; }
    QToolBar* commands() const { return m_bar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool apply(bool filtered);

    Tdm& m_dm;
    QString m_workstation;
    reports::Previewer m_previewer;
    ui::Dataset* m_rows;
    ui::DataGrid* m_grid;
    QLineEdit* m_code;
    QLineEdit* m_barcode;
    QLineEdit* m_name;
    QLineEdit* m_brand;
    QLineEdit* m_model;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QCheckBox* m_byName;
    QToolBar* m_bar;
    bool m_shown = false;
};
