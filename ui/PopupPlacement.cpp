/*
 * Converts the editor's lower left corner to screen coordinates, adjusts it to the available area
 * and shows the popup, which must already have its size.
 */
#include "ui/PopupPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

void showPopupAt(QWidget* editor, QWidget* popup) {
    QPoint at = editor->mapToGlobal(QPoint(0, editor->height()));
    if (const QScreen* s = editor->screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(editor->mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // The inner max keeps std::clamp's upper bound from falling below the lower one when the
        // popup is wider than the screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
}

} // namespace ui
