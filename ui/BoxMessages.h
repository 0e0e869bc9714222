#pragma once
#include "session/Messages.h"

class QWidget;

namespace ui {

// The desktop's message boxes, input boxes and file dialogs: Turkish buttons ("Evet", "Hayır",
// "Vazgeç", "Tamam"), a carriage return in a text shown as a line break. parent (may be null) only
// places the box.
class BoxMessages : public Messages {
public:
    explicit BoxMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    Answer questionWithCancel(const QString& text) override;
    std::optional<QString> askText(const TextQuestion& question) override;
    std::optional<int> askChoice(const QString& title, const QString& label,
                                 const QStringList& choices) override;
    QStringList askFiles(const FileQuestion& question) override;

private:
    QWidget* m_parent;
};

} // namespace ui
