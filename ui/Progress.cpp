#include "ui/Progress.h"

#include "ui/Texts.h"

#include <QProgressDialog>
#include <QPushButton>

namespace ui {

Progress::Progress(const QString& label, int maximum, QWidget* parent)
    : m_dialog(new QProgressDialog(label, texts::cancel(), 0, maximum, parent)) {
    // Enter does not cancel: a key meant for the screen that started the work, pressed as the
    // dialog appears, must not end it. "İptal" is clicked (or Space on it), or Escape pressed.
    if (auto* cancel = m_dialog->findChild<QPushButton*>())
        cancel->setAutoDefault(false);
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
