/*
 * Lays a report out once into a temporary PDF and shows that file in a modal dialog with commands
 * for zoom, paging, printing and saving. preview() turns away empty data, wraps the report in a
 * ReportDocument and hands it to the messages; its show() builds the dialog, calls prepare() and
 * runs the dialog if that succeeded. prepare() sets m_pages, and until then showPage() does
 * nothing. Saving and printing do not reuse the temporary file: they lay the dialog's own copy of
 * the report out again. Long runs share LaterProgress, which shows the progress and carries a
 * cancel back to the layout.
 */
#include "reports/ReportPreview.h"

#include "reports/ReportRenderer.h"
#include "ui/BoxMessages.h"
#include "ui/Progress.h"
#include "ui/TextRules.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace reports {

namespace {

constexpr int kProgressDelayMs = 300; // short work shows no progress window
constexpr int kProgressStepMs = 50;   // how often the progress window is brought up to date
// Zooming out divides by the same step, so one step in and one step out give the old factor again
// unless zoomBy() hit a limit.
constexpr qreal kZoomStep = 1.25;

// Progress of work that may be short: the window with "İptal" comes up only once the work has run
// for a moment, and is brought up to date a few times a second (each time the events run).
class LaterProgress {
public:
    // The delay counts from here, so the object is made right before the work starts.
    LaterProgress(QString label, QWidget* parent, int delay)
        : m_label(std::move(label)), m_parent(parent), m_delay(delay) {
        m_clock.start();
    }
    // The answer tells the work whether to go on. With a delay of 300 ms, calls at 120 and 280 ms
    // return true without a window, and a call at 310 ms creates it and advances it at once. After
    // that a call 20 ms after the last update is skipped, unless done has reached total: the end
    // is always passed on.
    bool operator()(int done, int total) {
        if (!m_progress) {
            if (m_clock.elapsed() < m_delay)
                return true;
            m_progress.emplace(m_label, total, m_parent);
        } else if (m_step.isValid() && m_step.elapsed() < kProgressStepMs && done < total) {
            return true;
        }
        // Restarted before advance(), so the time spent in there counts towards the next step.
        m_step.start();
        return m_progress->advance(done);
    }
    // Catches a press that no callback answer has passed on, for instance after the last call.
    // False as long as the window has not come up.
    bool cancelled() const { return m_progress && m_progress->wasCanceled(); }
    // The function holds a pointer to this object, so it must not outlive or be used after a move
    // of it; the callers keep the object as a local for the whole run.
    RenderProgress callback() {
        return [this](int done, int total) { return (*this)(done, total); };
    }

private:
    QString m_label;
    QWidget* m_parent;
    int m_delay;
    QElapsedTimer m_clock, m_step;
    // Empty until the delay has passed; operator() takes its being set as the sign that the window
    // is up.
    std::optional<ui::Progress> m_progress;
};

// Names the window, the print job and the proposed file alike, so a change here shows in all
// three.
QString reportTitle(const ReportTemplate& tpl) {
    return tpl.name.isEmpty() ? tpl.titleLines.join(QLatin1Char(' ')) : tpl.name;
}

} // namespace

QString pdfFileName(const QString& title) {
    return ui::fileNameFor(title, QStringLiteral("rapor"), QStringLiteral(".pdf"));
}

// m_messages can point into m_ownMessages because the header declares it after it, and members are
// initialised in that order. The arguments are moved from, so the body reads m_template and not
// tpl.
ReportPreviewDialog::ReportPreviewDialog(ReportTemplate tpl, ReportData data, ReportContext context,
                                         QWidget* parent)
    : QDialog(parent), m_template(std::move(tpl)), m_data(std::move(data)), m_context(std::move(context)),
      m_ownMessages(std::make_unique<ui::BoxMessages>(this)), m_messages(m_ownMessages.get()),
      m_document(new QPdfDocument(this)), m_view(new QPdfView(this)), m_progressDelay(kProgressDelayMs) {
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    // The report's name, never its header: the title bar and the window list show it, and a
    // header may name a customer (identity number, phone, complaint).
    setWindowTitle(reportTitle(m_template));
    m_view->setObjectName(QStringLiteral("pages"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    m_view->setDocumentMargins(QMargins(12, 12, 12, 12));
    m_view->setBackgroundRole(QPalette::Dark);
    m_view->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout to exist, as it adds the bar to it, and comes before the view is added so
    // that the bar sits above the pages.
    buildToolBar();
    layout->addWidget(m_view, 1);
    // A page's width and as tall as the screen allows, its frame included.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 900, 1000);
    // On a free area of 1920 x 1080 the dialog gets 900 x 1000, on 1366 x 728 it gets 900 x 668.
    resize(std::min(900, area.width() - 40), std::min(1000, area.height() - 60));
}

// The view and the document are child objects, which Qt deletes in the base class destructor,
// after m_dir has already removed its folder. Closing the document here lets go of the PDF while
// the folder still exists; the view is detached first so that it does not show a closed document.
ReportPreviewDialog::~ReportPreviewDialog() {
    m_view->setDocument(nullptr);
    m_document->close();
}

// The pointer is moved to the new object before the old one is deleted, so it never dangles. The
// dialog does not own what it is given: messages must outlive it.
void ReportPreviewDialog::setMessages(Messages& messages) {
    m_messages = &messages;
    m_ownMessages.reset();
}

// Builds the commands from left to right through add(). The object names given there are also how
// the code below and fitToolBar() find some actions again.
void ReportPreviewDialog::buildToolBar() {
    auto* bar = m_bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
    const auto add = [&](const char* name, const QString& text, QStyle::StandardPixmap icon,
                         const QKeySequence& key, auto slot) {
        // SP_CustomBase stands for "no picture" here.
        QAction* a =
            bar->addAction(icon == QStyle::SP_CustomBase ? QIcon() : style()->standardIcon(icon), text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        // Set explicitly because the text may be shortened or blanked later, while the tip keeps
        // the full words and the key.
        a->setToolTip(key.isEmpty() ? text
                                    : text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                                          QLatin1Char(')'));
        connect(a, &QAction::triggered, this, slot);
        // Also added to the dialog itself, so the shortcut does not depend on the bar alone.
        addAction(a);
        return a;
    };
    // The zoom commands are words: the style has no pictures for them.
    const auto textOnly = [bar](QAction* a, const QString& label = {}) {
        if (!label.isEmpty())
            a->setText(label);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    };
    textOnly(add("fitWidth", QStringLiteral("Genişliğe Sığdır"), QStyle::SP_CustomBase,
                 QKeySequence(Qt::CTRL | Qt::Key_2),
                 [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); }));
    textOnly(add("fitPage", QStringLiteral("Sayfaya Sığdır"), QStyle::SP_CustomBase,
                 QKeySequence(Qt::CTRL | Qt::Key_1),
                 [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitInView); }));
    textOnly(add("zoomIn", QStringLiteral("Yakınlaştır"), QStyle::SP_CustomBase, QKeySequence::ZoomIn,
                 [this] { zoomBy(kZoomStep); }),
             QStringLiteral(" + "));
    textOnly(add("zoomOut", QStringLiteral("Uzaklaştır"), QStyle::SP_CustomBase, QKeySequence::ZoomOut,
                 [this] { zoomBy(1 / kZoomStep); }),
             QStringLiteral(" \u2212 "));
    bar->addSeparator();
    add("firstPage", QStringLiteral("İlk Sayfa"), QStyle::SP_MediaSkipBackward,
        QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    // No bounds are checked here: on the first page this asks for page -1 and showPage() turns it
    // into 0.
    add("previousPage", QStringLiteral("Önceki Sayfa"), QStyle::SP_MediaSeekBackward,
        QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { showPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("page"));
    // A placeholder until prepare() knows the number of pages.
    m_pageBox->setRange(1, 1);
    // The value is reported once the number is complete, so typing 12 does not jump to page 1 on
    // the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAccessibleName(QStringLiteral("Sayfa"));
    bar->addWidget(m_pageBox);
    m_pageTotal = new QLabel(bar);
    m_pageTotal->setObjectName(QStringLiteral("pageTotal"));
    m_pageTotal->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pageTotal);
    // The box counts from 1, showPage() from 0. pageShown() blocks this signal when it writes the
    // box, so the two do not call each other in a circle.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    add("nextPage", QStringLiteral("Sonraki Sayfa"), QStyle::SP_MediaSeekForward,
        QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { showPage(currentPage() + 1); });
    add("lastPage", QStringLiteral("Son Sayfa"), QStyle::SP_MediaSkipForward,
        QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(m_pages - 1); });
    // These must stay the names given to add() above, since findChild() looks the actions up by
    // them.
    for (const char* name : {"firstPage", "previousPage", "nextPage", "lastPage"})
        findChild<QAction*>(QLatin1String(name))->setText(QString()); // icons with tooltips
    // On the pages themselves Home and End go to the first and the last page, as in a document
    // viewer; the page box keeps them for its own text.
    for (const auto& [key, last] : {std::pair{Qt::Key_Home, false}, std::pair{Qt::Key_End, true}}) {
        // Qt::WidgetShortcut limits the key to the time when the view itself has the focus, which
        // prepare() gives it.
        auto* shortcut = new QShortcut(QKeySequence(key), m_view, nullptr, nullptr, Qt::WidgetShortcut);
        // m_pages is read when the key is pressed; while the bar is being built it is still 0.
        connect(shortcut, &QShortcut::activated, this, [this, last] { showPage(last ? m_pages - 1 : 0); });
    }
    bar->addSeparator();
    m_print = add("print", QStringLiteral("Yazdır..."), QStyle::SP_FileDialogDetailedView,
                  QKeySequence::Print, [this] { askAndPrint(); });
    // The picture chosen by add() remains as the fallback for an icon theme without a printer.
    m_print->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), m_print->icon()));
    m_savePdf = add("savePdf", QStringLiteral("PDF olarak kaydet"), QStyle::SP_DialogSaveButton,
                    QKeySequence::Save, [this] { askAndSave(); });
    bar->addSeparator();
    add("closePreview", QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton, QKeySequence(),
        [this] { reject(); });
    // Scrolling changes the page too, and this keeps the page box in step with it.
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &ReportPreviewDialog::pageShown);
}

// The words beside the pictures of print, save and close go when the bar would not fit otherwise,
// and the dialog is never narrower than the bar without them, so no command ends up behind the
// bar's "more" button.
void ReportPreviewDialog::fitToolBar() {
    if (!m_bar)
        return;
    // Measuring changes the bar: the style is really applied to the three buttons, so the last
    // call decides how they look.
    const auto barWidth = [this](Qt::ToolButtonStyle style) {
        for (QAction* a : {m_print, m_savePdf, findChild<QAction*>(QStringLiteral("closePreview"))})
            if (auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(a)))
                button->setToolButtonStyle(style);
        // Without this the layout could answer with the size it remembers from the previous style.
        m_bar->layout()->invalidate();
        return m_bar->sizeHint().width();
    };
    // If the bar needs 500 with pictures alone and 700 with words, the dialog cannot go below 500;
    // at a width of 650 the second measurement is taken back to pictures, at 720 the words stay.
    setMinimumWidth(barWidth(Qt::ToolButtonIconOnly));
    if (barWidth(Qt::ToolButtonTextBesideIcon) > width())
        barWidth(Qt::ToolButtonIconOnly);
}

void ReportPreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitToolBar();
}

void ReportPreviewDialog::showEvent(QShowEvent* event) {
    fitToolBar(); // the sizes of the buttons are known once the style has polished them
    QDialog::showEvent(event);
}

bool ReportPreviewDialog::prepare() {
    // Empty data is refused without a message, unlike the failures further down.
    if (m_data.isEmpty())
        return false;
    m_file = m_dir.filePath(QStringLiteral("onizleme.pdf"));
    // ReportDocument::show() calls this before the dialog is on screen, so the progress window
    // then belongs to the parent.
    LaterProgress progress(QStringLiteral("Rapor hazırlanıyor..."), isVisible() ? this : parentWidget(),
                           m_progressDelay);
    const PdfResult result = writePdf(m_template, m_data, m_context, m_file, progress.callback(), 0);
    if (result.cancelled || progress.cancelled()) // also İptal pressed as the last page was written
        return false;
    // The order matters: the file is loaded only if it was written. When the writer gives no
    // reason, as when the loading fails, the message names the file instead.
    if (!m_dir.isValid() || !result.written || m_document->load(m_file) != QPdfDocument::Error::None) {
        m_messages->error(QStringLiteral("Rapor önizlemesi hazırlanamadı: %1")
                              .arg(result.error.isEmpty() ? m_file : result.error));
        return false;
    }
    m_pages = m_document->pageCount();
    // The view gets the document only after a successful load.
    m_view->setDocument(m_document);
    m_view->setFocus(); // the page keys scroll the pages
    // Widening 1..1 to 1..n leaves the value at 1, so no jump is set off.
    m_pageBox->setRange(1, std::max(1, m_pages));
    m_pageTotal->setText(QStringLiteral("/ %1").arg(m_pages));
    pageShown();
    return true;
}

int ReportPreviewDialog::currentPage() const {
    return m_view->pageNavigator()->currentPage();
}

// Any number is accepted: with 10 pages, 12 becomes 9 and -1 becomes 0. Without pages the clamp
// would have an upper limit below its lower one, hence the early return.
void ReportPreviewDialog::showPage(int page) {
    if (m_pages == 0)
        return;
    page = std::clamp(page, 0, m_pages - 1);
    // The empty point means the top of the page; the current zoom is passed along so that the jump
    // does not change it.
    m_view->pageNavigator()->jump(page, QPointF(), m_view->pageNavigator()->currentZoom());
    pageShown();
}

void ReportPreviewDialog::pageShown() {
    // Without the block, scrolling onto a page would set the box, the box would call showPage(),
    // and the view would snap to the top of that page under the user's hand.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage() + 1);
}

// The zoom factor of the pages as shown, also in the fitting modes (where the view does not keep
// one): the view draws a page at its size in points times the screen's dots per point times it.
qreal ReportPreviewDialog::shownZoom() const {
    if (m_view->zoomMode() == QPdfView::ZoomMode::Custom || m_pages == 0)
        return m_view->zoomFactor();
    // An A4 page is about 595 points wide, which at 96 dots per inch is 793 pixels. In a viewport
    // 1024 wide with margins of 12 on both sides there is room for 1000, so the zoom is about
    // 1.26.
    const QSizeF page = m_document->pagePointSize(std::max(0, currentPage())) * (logicalDpiX() / 72.0);
    const QMargins margins = m_view->documentMargins();
    const QSize room = m_view->viewport()->size() -
                       QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    qreal zoom = room.width() / page.width();
    // The whole page has to fit, so the tighter of the two directions decides.
    if (m_view->zoomMode() == QPdfView::ZoomMode::FitInView)
        zoom = std::min(zoom, room.height() / page.height());
    return zoom;
}

void ReportPreviewDialog::zoomBy(qreal factor) {
    // Read before the mode changes: in Custom mode shownZoom() returns the view's stored factor,
    // which need not match what a fitting mode was showing. The limits cut the result, so 7.0
    // enlarged by 1.25 gives 8.0 and not 8.75.
    const qreal zoom = std::clamp(shownZoom() * factor, 0.1, 8.0);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(zoom);
}

QString ReportPreviewDialog::suggestedPdfPath() const {
    // Empty when the system names no such folder; the home folder is proposed then.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(pdfFileName(reportTitle(m_template)));
}

bool ReportPreviewDialog::saveAs(const QString& path, QString* error) {
    // Written beside the target first, so that a failure or a cancel leaves what was there.
    const QString part = path + QStringLiteral(".part");
    LaterProgress progress(QStringLiteral("PDF dosyası yazılıyor..."), this, m_progressDelay);
    const PdfResult result = writePdf(m_template, m_data, m_context, part, progress.callback());
    const bool cancelled = result.cancelled || progress.cancelled();
    bool done = result.written && !cancelled;
    // QFile::rename() does not overwrite, so the old file has to go first, and this happens only
    // after the new one is complete. If it cannot be removed, the save fails and the old file
    // stays.
    if (done && QFile::exists(path))
        done = QFile::remove(path);
    done = done && QFile::rename(part, path);
    if (!done) {
        QFile::remove(part);
        // An empty error together with false means cancelled; askAndSave() relies on it to stay
        // silent.
        if (error)
            *error = cancelled ? QString() : QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
    }
    return done;
}

void ReportPreviewDialog::askAndSave() {
    QString path = m_messages->askFile({FileQuestion::Kind::Save, QStringLiteral("PDF olarak kaydet"),
                                        suggestedPdfPath(), QStringLiteral("PDF (*.pdf)")});
    if (path.isEmpty())
        return;
    // "liste" becomes "liste.pdf", while "liste.PDF" is left as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!saveAs(path, &error) && !error.isEmpty())
        m_messages->warning(error);
}

bool ReportPreviewDialog::print(QPrinter* printer) {
    // 0 to 0 stands for all pages. The printer counts from 1, so the current page, with index 4
    // for example, is printed as 5 to 5.
    int from = 0, to = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        from = printer->fromPage();
        to = printer->toPage();
    } else if (printer->printRange() == QPrinter::CurrentPage) {
        from = to = currentPage() + 1;
    }
    LaterProgress progress(QStringLiteral("Yazdırılıyor..."), this, m_progressDelay);
    return ReportRenderer(m_template, m_data, m_context).render(printer, progress.callback(), from, to) > 0;
}

void ReportPreviewDialog::askAndPrint() {
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog is made, so that it opens with the report's paper, orientation and
    // margins.
    ReportRenderer(m_template, m_data, m_context).preparePage(&printer);
    printer.setDocName(reportTitle(m_template));
    QPrintDialog dialog(&printer, this);
    // Limits the range that can be entered to the pages of the preview.
    dialog.setMinMax(1, std::max(1, m_pages));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

ReportDocument::ReportDocument(ReportTemplate tpl, ReportData data, ReportContext context)
    : m_template(std::move(tpl)), m_data(std::move(data)), m_context(std::move(context)) {}

QString ReportDocument::title() const {
    return reportTitle(m_template);
}

bool ReportDocument::show(Messages& messages, QWidget* parent) {
    if (m_data.isEmpty())
        return false;
    bool shown = false;
    {
        // The inner block destroys the dialog, with its document and its copy of the rows, before
        // the freed memory is handed back below.
        ReportPreviewDialog dialog(m_template, m_data, m_context, parent);
        dialog.setMessages(messages);
        shown = dialog.prepare();
        if (shown)
            dialog.exec();
    }
    returnFreedMemory();
    return shown;
}

bool preview(Messages& messages, const ReportTemplate& tpl, const ReportData& data,
             const ReportContext& context, QWidget* parent) {
    if (data.isEmpty())
        return false;
    // A local object: messages must be finished with it when its preview() returns.
    ReportDocument document(tpl, data, context);
    return messages.preview(document, parent);
}

Previewer previewThrough(Messages& messages) {
    // Holds a reference, so messages must outlive the returned function.
    return [&messages](const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
                       QWidget* parent) { return preview(messages, tpl, data, context, parent); };
}

} // namespace reports
