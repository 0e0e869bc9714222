#pragma once
#include <QObject>

class QWidget;

namespace ui {

// The one Enter-to-next-field mechanism of the program (Tdm::FocusNextOnEnter is its shared
// operation). Enter (Return or keypad Enter) in a watched widget of the form moves the focus to the
// next widget of the form's tab order that can take it (see takesEnterFocus), wrapping from the
// last to the first. The key is consumed, so it never also presses a dialog's default button; on a
// push button Enter presses that button. In a multi-line editor Enter makes a new line there, in a
// list or grid it picks the row.
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    explicit EnterMovesFocus(QWidget* form);
    // Watches every widget of the form as it is now: dialogs call it once their fields exist.
    static EnterMovesFocus* install(QWidget* form);
    // Watches one editor and the widgets inside it (a picker's line, a date field's line).
    void add(QWidget* editor);
    // The widget whose tab order Enter follows: the form itself unless widened, as a card does so
    // that Enter on the last field of one group goes on to the first field of the next.
    void setScope(QWidget* scope) { m_form = scope; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
};

// Whether Enter stops at the widget: enabled, shown, taking the Tab focus, not read-only, not a
// multi-line editor (Enter could never leave it again), and a field: not a list or grid (Enter
// picks its row there) nor the tab bar of a set of pages; Tab still reaches those.
bool takesEnterFocus(const QWidget* widget);

} // namespace ui
