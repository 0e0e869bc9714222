#pragma once
#include "reports/ReportCanvas.h"
#include "reports/ReportTemplate.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace reports {

// Told while the rows are laid out: rows done of all rows. Returning false stops the work.
using RenderProgress = std::function<bool(int done, int total)>;

// Lays a template's blocks out on pages. The one layout goes to a canvas: a paint device through
// QPainter (a printer, the preview's printer) or a PDF file written directly, so every output gets
// the same pages. The page header (logo, institution title, title lines, date) and the page number
// repeat on every page; a table repeats its captions on every page it runs onto. data is the main
// dataset: the blocks without rows of their own print it.
class ReportRenderer {
public:
    ReportRenderer(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context);

    // A4, the template's orientation and the report margins.
    QPageLayout pageLayout() const;
    // Sets pageLayout() on the device.
    void preparePage(QPagedPaintDevice* device) const;

    // Paints every page onto the device (whose page layout the caller has set) and returns the
    // number of pages. An empty main dataset paints nothing and returns 0, as does a progress
    // callback that stops the work. fromPage..toPage (1-based, 0: no limit) limits the pages painted;
    // the count is of all pages.
    int render(QPagedPaintDevice* device, const RenderProgress& progress = {}, int fromPage = 0,
               int toPage = 0) const;
    // The same on any canvas; the canvas is finished but not closed.
    int render(ReportCanvas& canvas, const RenderProgress& progress = {}) const;

private:
    const ReportTemplate& m_template;
    const ReportData& m_data;
    const ReportContext& m_context;
};

struct PdfResult {
    bool written = false;
    bool cancelled = false; // the progress callback stopped the work; no file is left
    int pages = 0;
    QString error; // why nothing was written, unless cancelled
};

// Writes the report to a PDF file at path; on failure or cancel no file is left. compression: the
// zlib level of the page contents (0: none, the fastest to write; 1: a third of the size).
PdfResult writePdf(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
                   const QString& path, const RenderProgress& progress = {}, int compression = 1);

// Writes the report to a PDF file; false (and no file) for an empty report or when the file
// cannot be written (*error says which). *pages receives the page count.
bool exportPdf(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
               const QString& path, int* pages = nullptr, QString* error = nullptr);

} // namespace reports
