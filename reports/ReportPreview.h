#pragma once
#include "reports/ReportTemplate.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

class QAction;
class QPrintPreviewWidget;

namespace reports {

// The print preview of one report: zoom, page navigation, page setup, print, and
// "PDF olarak kaydet". It keeps its own copy of the template and rows.
class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(ReportTemplate tpl, ReportData data, ReportContext context,
                        QWidget* parent = nullptr);

    QAction* savePdfAction() const { return m_savePdf; }
    QPrintPreviewWidget* previewWidget() const;
    int pageCount() const { return m_pages; } // pages of the last rendering

    // Writes the report to path; shows nothing.
    bool saveAs(const QString& path, QString* error = nullptr) const;

private:
    void paint(QPrinter* printer);
    void askAndSave();

    ReportTemplate m_template;
    ReportData m_data;
    ReportContext m_context;
    QAction* m_savePdf = nullptr;
    int m_pages = 0;
};

// What the screens call to show a report.
class ReportPreview {
public:
    // Shows the report modally; false, with no window, when the main dataset is empty.
    static bool show(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
                     QWidget* parent = nullptr);
};

} // namespace reports
