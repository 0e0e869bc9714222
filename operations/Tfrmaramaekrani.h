#pragma once
#include "operations/OperationReports.h"
#include "reports/ReportPreview.h"

#include <QDialog>

class QPushButton;
class Tdm;

namespace operations {
class FilterBoxes;
}

// "Arama Ekranı": the filter of the transaction lists and the list of the session's ReportMode
// (1 to 8). The dates start on 01.01.2011 and the last day of the current month. "Rapor Al" reads
// the list's lines off the window's thread, previews the list and closes the screen; "Çıkış"
// closes it. Beside the monthly and practitioner lists, "Ciro Grafiği" shows the turnover chart.
class Tfrmaramaekrani : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmaramaekrani(Tdm& dm, QWidget* parent = nullptr);

    // The preview the screen opens; tests put a recorder here.
    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }

    operations::FilterBoxes* boxes() const { return m_boxes; }
    QPushButton* chartButton() const { return m_chart; }
    void RaporAl();
    // The list of the mode over the boxes as they stand, read; nothing when the boxes were refused
    // or reading failed (said through the messages).
    std::optional<std::pair<operations::OperationList, reports::ReportData>> prepareList();
    void openChart();

private:
    Tdm& m_dm;
    int m_mode;
    reports::Previewer m_previewer;
    operations::FilterBoxes* m_boxes;
    QPushButton* m_chart;
};
