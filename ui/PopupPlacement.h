#pragma once

class QWidget;

namespace ui {

// Shows a popup right under its editor, or above it when the screen has no room below, kept
// inside the screen's width.
void showPopupAt(QWidget* editor, QWidget* popup);

} // namespace ui
