#include "reports/ReportPreview.h"

#include "reports/ReportRenderer.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <QToolBar>

namespace reports {

ReportPreviewDialog::ReportPreviewDialog(ReportTemplate tpl, ReportData data, ReportContext context,
                                         QWidget* parent)
    : QPrintPreviewDialog(parent), m_template(std::move(tpl)), m_data(std::move(data)),
      m_context(std::move(context)) {
    setWindowTitle(m_template.titleLines.isEmpty() ? m_template.name
                                                   : m_template.titleLines.join(QLatin1Char(' ')));
    ReportRenderer(m_template, m_data, m_context).preparePage(printer());
    printer()->setDocName(m_template.name);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paint);

    m_savePdf = new QAction(QStringLiteral("PDF olarak kaydet"), this);
    m_savePdf->setObjectName(QStringLiteral("savePdf"));
    connect(m_savePdf, &QAction::triggered, this, &ReportPreviewDialog::askAndSave);
    if (auto* bar = findChild<QToolBar*>())
        bar->addAction(m_savePdf);
    else
        addAction(m_savePdf);
    resize(900, 1000);
}

QPrintPreviewWidget* ReportPreviewDialog::previewWidget() const {
    return findChild<QPrintPreviewWidget*>();
}

void ReportPreviewDialog::paint(QPrinter* printer) {
    m_pages = ReportRenderer(m_template, m_data, m_context).render(printer);
}

bool ReportPreviewDialog::saveAs(const QString& path, QString* error) const {
    return exportPdf(m_template, m_data, m_context, path, nullptr, error);
}

void ReportPreviewDialog::askAndSave() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name =
        (m_template.name.isEmpty() ? QStringLiteral("rapor") : m_template.name) + QStringLiteral(".pdf");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF olarak kaydet"),
                                                QDir(folder).filePath(name), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!saveAs(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

bool ReportPreview::show(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
                         QWidget* parent) {
    if (data.isEmpty())
        return false;
    ReportPreviewDialog dialog(tpl, data, context, parent);
    dialog.exec();
    return true;
}

} // namespace reports
