#include "appointments/TimeTyping.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>

namespace appointments {

namespace {
class FromTheHours : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = qobject_cast<QTimeEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!edit || key->text().isEmpty() || !key->text().front().isDigit())
            return false;
        const QLineEdit* line = edit->findChild<QLineEdit*>();
        if (!line)
            return false;
        // A selection over more than one part of the time (the whole field, as a click and
        // Ctrl+A or a double click leave it), or the cursor before the hours: start from them.
        const bool acrossParts = line->selectedText().contains(QLatin1Char(':'));
        const bool beforeHours = !line->hasSelectedText() && line->cursorPosition() == 0;
        if (acrossParts || beforeHours) {
            edit->setCurrentSection(QDateTimeEdit::HourSection);
            edit->setSelectedSection(QDateTimeEdit::HourSection);
        }
        return false;
    }
};
} // namespace

void typeTimesFromTheHours(QTimeEdit* edit) {
    edit->installEventFilter(new FromTheHours(edit));
}

} // namespace appointments
