#pragma once
#include "session/Messages.h"
#include "ui/Scanner.h"

#include <QFrame>
#include <QImage>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace ui {

// Shows a picture stored as Windows bitmap bytes and offers the picture menu (right click):
// "Tarayıcı Seç", "Tarayıcıdan Resim Al", separator, "Resmi Panoya Gönder", "Panodaki Resmi Al",
// "Dosyadan Resim Al", "Resmi Sil". Every change by the user emits pictureChanged(); the screen's
// dataset takes the new bytes and writes them when the row is posted.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Command {
        SelectScanner,
        AcquireFromScanner,
        CopyToClipboard,
        PasteFromClipboard,
        LoadFromFile,
        Clear
    };

    explicit PictureBox(Messages& messages, QWidget* parent = nullptr);
    ~PictureBox() override;

    // The stored bytes (any format Qt reads); shown without a change signal.
    void setStoredBytes(const QByteArray& bytes);
    // The picture as BMP bytes; a null array when there is no picture.
    QByteArray storedBytes() const;
    QImage image() const { return m_image; }

    QMenu* menu() const { return m_menu; }
    QAction* action(Command command) const;
    // Commands outside the list stay in the menu without an effect (as some screens want).
    void setActiveCommands(const QList<Command>& commands);
    void setReadOnly(bool readOnly);

    // Flags: a picture was loaded (from a file, the clipboard or the scanner), a scanner source was
    // chosen, SANE listed a scanner at the last scanner command.
    bool changed() const { return m_changed; }
    bool sourceSelected() const { return m_sourceSelected; }
    bool scannerAvailable() const { return m_scannerAvailable; }
    QString selectedSource() const { return m_source; }

    // The scanner is replaceable, for other platforms and for tests (default: SANE). The file and
    // the scanner source are asked for through the messages.
    void setScanner(Scanner* scanner) { m_scanner = scanner; }

    // The menu's commands.
    bool selectScanner();
    void acquireFromScanner();
    void copyToClipboard();
    void pasteFromClipboard();
    void loadFromFileDialog();
    bool loadFile(const QString& path); // shows the loader's error and keeps the picture on failure
    void clearPicture();

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool refreshScanners();
    void setByUser(const QImage& image);
    Scanner& scanner();
    bool isActive(Command command) const;

    Messages& m_messages;
    QMenu* m_menu;
    QList<QAction*> m_actions;
    QList<Command> m_active;
    QImage m_image;
    bool m_readOnly = false;
    bool m_changed = false;
    bool m_sourceSelected = false;
    bool m_scannerAvailable = false;
    QString m_source;
    Scanner* m_scanner = nullptr;
    std::unique_ptr<Scanner> m_ownScanner;
};

} // namespace ui
