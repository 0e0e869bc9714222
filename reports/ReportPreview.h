#pragma once
#include "reports/ReportTemplate.h"
#include "session/Messages.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class Messages;
class QAction;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace reports {

// A file name for a report's PDF: the title with what a path must not hold (slashes, control
// characters, the characters other desktops refuse) replaced by blanks, ending in ".pdf";
// "rapor.pdf" for an empty title.
QString pdfFileName(const QString& title);

// The print preview of one report. The report is laid out once into a PDF file (with progress and
// "İptal" while it runs), and the view shows that file, drawing only the pages on screen, so a
// list of thousands of pages opens quickly and holds little memory. Zoom, page navigation, print
// (through the same layout, page by page) and "PDF olarak kaydet" (the same layout written again,
// compressed: the view's own file is written uncompressed, which is faster). The dialog keeps its
// own copy of the template and rows; the file goes when the dialog does.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(ReportTemplate tpl, ReportData data, ReportContext context,
                        QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    // Where the dialog's messages and its question for the file "PDF olarak kaydet" writes go; the
    // desktop's boxes and dialogs until set.
    void setMessages(Messages& messages);

    // How long the work runs before its progress window comes up (300 ms unless set).
    void setProgressDelay(int ms) { m_progressDelay = ms; }

    // Lays the report out and writes the file the view shows. False when the user cancelled it or
    // the file could not be written (said through the messages); the dialog then shows nothing.
    bool prepare();

    QPdfView* view() const { return m_view; }
    QPdfDocument* document() const { return m_document; }
    QAction* savePdfAction() const { return m_savePdf; }
    QAction* printAction() const { return m_print; }
    int pageCount() const { return m_pages; }
    QString previewFile() const { return m_file; } // the file the view shows
    int currentPage() const;                       // 0-based, the page at the top of the view
    void showPage(int page);                       // 0-based

    // The proposal of "PDF olarak kaydet": the user's documents folder and the report's title.
    QString suggestedPdfPath() const;
    // Writes the report's PDF to path, with progress; shows no message. False when it cannot be
    // written (*error says why) or the user cancelled (no error); a file already there is replaced
    // only by a complete one.
    bool saveAs(const QString& path, QString* error = nullptr);
    // Prints the pages of the printer's range (all when it has none) with progress; false when
    // cancelled or the printer could not start.
    bool print(QPrinter* printer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void fitToolBar();
    void askAndSave();
    void askAndPrint();
    void zoomBy(qreal factor);
    qreal shownZoom() const;
    void pageShown();

    ReportTemplate m_template;
    ReportData m_data;
    ReportContext m_context;
    std::unique_ptr<Messages> m_ownMessages;
    Messages* m_messages;
    QTemporaryDir m_dir; // before the document, which holds its file open
    QString m_file;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QToolBar* m_bar = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageTotal = nullptr;
    QAction* m_savePdf = nullptr;
    QAction* m_print = nullptr;
    int m_pages = 0;
    int m_progressDelay;
};

// Gives the memory the allocator keeps from freed blocks back to the system (where the C library
// can), so that a closed preview of a long report does not leave the process large.
void returnFreedMemory();

// A report ready for the preview: what the screens hand to Messages::preview (through preview()).
// It keeps its own copy of the template and the rows.
class ReportDocument : public PrintPreview {
public:
    ReportDocument(ReportTemplate tpl, ReportData data, ReportContext context);

    QString title() const override; // the report's name, else its title lines
    // The preview dialog, modal; once it is gone the memory the allocator kept from the report's
    // pages goes back to the system.
    bool show(Messages& messages, QWidget* parent) override;

    const ReportTemplate& report() const { return m_template; }
    const ReportData& data() const { return m_data; }
    const ReportContext& context() const { return m_context; }

private:
    ReportTemplate m_template;
    ReportData m_data;
    ReportContext m_context;
};

// Shows a report through the session's messages: the one way a screen previews. False, with no
// window, when the main dataset is empty; else what the messages say (false when the preparation
// was cancelled or failed).
bool preview(Messages& messages, const ReportTemplate& tpl, const ReportData& data,
             const ReportContext& context, QWidget* parent = nullptr);

// A screen's preview hook (tests put a recorder there), and the one that goes through messages.
using Previewer =
    std::function<bool(const ReportTemplate&, const ReportData&, const ReportContext&, QWidget*)>;
Previewer previewThrough(Messages& messages);

} // namespace reports
