#pragma once
#include <QString>

class QWidget;

namespace ui {

// Renders a widget (shown or not, also on the offscreen platform) into a PNG file; for screen
// tests and documentation. False when the file cannot be written.
bool saveScreenshot(QWidget* widget, const QString& path);

} // namespace ui
