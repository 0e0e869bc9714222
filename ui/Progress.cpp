#include "ui/Progress.h"

#include "ui/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace ui {

namespace {
// The work's name for the title bar: the label without its trailing dots.
QString titleOf(const QString& label) {
    QString title = label.section(QLatin1Char('\n'), 0, 0).trimmed();
    title.remove(QRegularExpression(QStringLiteral("[.…\\s]+$")));
    return title;
}
} // namespace

Progress::Progress(const QString& label, int maximum, QWidget* parent)
    : m_dialog(new QProgressDialog(label, texts::cancel(), 0, maximum, parent)) {
    // Enter does not cancel: a key meant for the screen that started the work, pressed as the
    // dialog appears, must not end it. "İptal" is clicked (or Space on it), or Escape pressed.
    if (auto* cancel = m_dialog->findChild<QPushButton*>())
        cancel->setAutoDefault(false);
    // A long label wraps inside the dialog instead of widening it past the screen, and the dialog
    // is wide enough for its title beside the title bar's buttons.
    auto* text = new QLabel(label, m_dialog);
    text->setWordWrap(true);
    m_dialog->setLabel(text);
    const QString title = titleOf(label);
    m_dialog->setWindowTitle(title);
    const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : 800;
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    const int buttons = 4 * m_dialog->style()->pixelMetric(QStyle::PM_TitleBarButtonSize) + 48;
    m_dialog->setMinimumWidth(std::min(room, std::max(420, titleFont.horizontalAdvance(title) + buttons)));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
}

Progress::~Progress() {
    delete m_dialog;
}

bool Progress::advance(int value, const QString& label) {
    if (!label.isEmpty())
        m_dialog->setLabelText(label);
    m_dialog->setValue(value);
    return !m_dialog->wasCanceled();
}

bool Progress::wasCanceled() const {
    return m_dialog->wasCanceled();
}

void Progress::finish() {
    m_dialog->setValue(m_dialog->maximum());
    m_dialog->hide();
}

} // namespace ui
