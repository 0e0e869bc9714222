#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// Enter (Return or keypad Enter) in one of the given editors moves the focus to the next of them
// that can take it (enabled, shown, not read-only), wrapping from the last to the first. The key
// is consumed, so it never also presses a dialog's default button. Multi-line editors are not
// added: Enter makes a new line there.
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    explicit EnterMovesFocus(QObject* parent = nullptr) : QObject(parent) {}
    void add(QWidget* editor); // in tab order
    const QList<QPointer<QWidget>>& order() const { return m_order; }
    // Moves from the editor that holds from (or contains it); false when from is none of them.
    bool moveFrom(QObject* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_order;
};

} // namespace ui
