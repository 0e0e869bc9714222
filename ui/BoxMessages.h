#pragma once
#include "session/Messages.h"

class QWidget;

namespace ui {

// The desktop's message boxes: Turkish buttons ("Evet", "Hayır", "Vazgeç", "Tamam"), a carriage return in a
// text shown as a line break. parent (may be null) only places the box.
class BoxMessages : public Messages {
public:
    explicit BoxMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    Answer questionWithCancel(const QString& text) override;

private:
    QWidget* m_parent;
};

} // namespace ui
