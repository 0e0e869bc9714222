/*
 * Applies style, layout and queued events before grabbing the widget, and first enlarges a hidden
 * one to at least its size hint.
 */
#include "ui/Screenshot.h"

#include <QApplication>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

namespace ui {

bool saveScreenshot(QWidget* widget, const QString& path) {
    widget->ensurePolished();
    if (QLayout* layout = widget->layout())
        layout->activate();
    if (!widget->isVisible())
        widget->resize(widget->size().expandedTo(widget->sizeHint()));
    QApplication::processEvents();
    return widget->grab().save(path, "PNG");
}

} // namespace ui
