/*
 * Holds one picture in memory, paints it scaled into the frame and lets the user replace it from a
 * scanner, the clipboard or a file. Scanned, pasted and loaded images meet in setByUser(), which
 * stores the image and emits pictureChanged(), while setStoredBytes() puts a picture in without
 * the signal. The menu runs the same public methods that a screen can call; isActive() is asked
 * only on the menu's way. The scanner commands list the devices first and then work with the
 * source name kept from the last choice.
 */
#include "ui/PictureBox.h"

#include "ui/SaneScanner.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace ui {

PictureBox::PictureBox(Messages& messages, QWidget* parent)
    : QFrame(parent), m_messages(messages), m_menu(new QMenu(this)),
      m_active({Command::SelectScanner, Command::AcquireFromScanner, Command::CopyToClipboard,
                Command::PasteFromClipboard, Command::LoadFromFile, Command::Clear}) {
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Kept in the order of Command: the loop below turns the position into the enum value, so
    // entry 4 is LoadFromFile, and action() finds its entry by the same number. The separator is
    // not put into m_actions, so it shifts nothing.
    const QList<std::pair<QString, std::function<void()>>> entries = {
        {texts::selectScanner(), [this] { selectScanner(); }},
        {texts::acquireFromScanner(), [this] { acquireFromScanner(); }},
        {texts::copyPicture(), [this] { copyToClipboard(); }},
        {texts::pastePicture(), [this] { pasteFromClipboard(); }},
        {texts::loadPicture(), [this] { loadFromFileDialog(); }},
        {texts::clearPicture(), [this] { clearPicture(); }},
    };
    for (int i = 0; i < entries.size(); ++i) {
        if (i == 2)
            m_menu->addSeparator();
        QAction* a = m_menu->addAction(entries.at(i).first);
        const Command command = Command(i);
        auto run = entries.at(i).second;
        // The command is tested when it is triggered, so a later setReadOnly() or
        // setActiveCommands() counts without touching the menu.
        connect(a, &QAction::triggered, this, [this, command, run] {
            if (isActive(command))
                run();
        });
        m_actions.append(a);
    }
}

PictureBox::~PictureBox() = default;

QAction* PictureBox::action(Command command) const {
    return m_actions.value(int(command));
}

void PictureBox::setActiveCommands(const QList<Command>& commands) {
    m_active = commands;
}

bool PictureBox::isActive(Command command) const {
    // Copying leaves the picture as it is, so it is the one command that read-only does not block.
    const bool changesPicture = command != Command::CopyToClipboard;
    return m_active.contains(command) && !(m_readOnly && changesPicture);
}

void PictureBox::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
}

void PictureBox::setStoredBytes(const QByteArray& bytes) {
    // Bytes that Qt cannot decode give a null image, as empty ones do: the box is then blank and
    // storedBytes() returns a null array.
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    m_changed = false;
    update();
}

QByteArray PictureBox::storedBytes() const {
    if (m_image.isNull())
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Written as BMP even when the picture was read from another format.
    m_image.save(&buffer, "BMP");
    return out;
}

void PictureBox::setByUser(const QImage& image) {
    m_image = image;
    m_changed = !image.isNull();
    update();
    emit pictureChanged();
}

Scanner& PictureBox::scanner() {
    // A scanner given by setScanner() goes first and is not owned here; the SANE one is made when
    // first needed and then kept.
    if (!m_scanner) {
        if (!m_ownScanner)
            m_ownScanner = std::make_unique<SaneScanner>();
        return *m_ownScanner;
    }
    return *m_scanner;
}

bool PictureBox::refreshScanners() {
    QString error;
    m_scannerAvailable = !scanner().devices(&error).isEmpty();
    if (!m_scannerAvailable)
        m_messages.information(texts::noScanner());
    return m_scannerAvailable;
}

bool PictureBox::selectScanner() {
    if (!refreshScanners())
        return false;
    QString error;
    const QList<Scanner::Device> devices = scanner().devices(&error);
    QStringList names;
    for (const Scanner::Device& d : devices)
        names.append(d.description.trimmed().isEmpty()
                         ? d.name
                         : d.description + QStringLiteral(" (") + d.name + QLatin1Char(')'));
    const std::optional<int> chosen =
        m_messages.askChoice(texts::selectScanner(), QStringLiteral("Tarayıcı:"), names);
    // A cancelled choice also drops the source chosen before, so the next acquire asks again.
    m_sourceSelected = chosen && *chosen >= 0 && *chosen < devices.size();
    m_source = m_sourceSelected ? devices.at(*chosen).name : QString();
    return m_sourceSelected;
}

void PictureBox::acquireFromScanner() {
    if (!refreshScanners())
        return;
    if (!m_sourceSelected) {
        m_messages.warning(texts::selectScannerFirst());
        if (!selectScanner())
            return;
    }
    QString error;
    const QImage scanned = scanner().acquire(m_source, &error);
    if (scanned.isNull()) {
        m_messages.error(error);
        return;
    }
    setByUser(scanned);
}

void PictureBox::copyToClipboard() {
    if (!m_image.isNull())
        QApplication::clipboard()->setImage(m_image);
}

void PictureBox::pasteFromClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QImage pasted = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (pasted.isNull()) {
        m_messages.warning(texts::noClipboardImage());
        return;
    }
    setByUser(pasted);
}

void PictureBox::loadFromFileDialog() {
    const QString path = m_messages.askFile(
        {FileQuestion::Kind::Open,
         texts::loadPicture(),
         {},
         QStringLiteral("Bitmaps (*.bmp);;Resimler (*.bmp *.png *.jpg *.jpeg *.gif *.tif *.tiff)")});
    if (!path.isEmpty())
        loadFile(path);
}

bool PictureBox::loadFile(const QString& path) {
    QImageReader reader(path);
    // Turns the picture by the orientation stored in the file, as cameras write it.
    reader.setAutoTransform(true);
    const QImage loaded = reader.read();
    if (loaded.isNull()) {
        m_messages.error(QStringLiteral("Resim yüklenemedi: %1").arg(reader.errorString()));
        return false;
    }
    setByUser(loaded);
    return true;
}

void PictureBox::clearPicture() {
    m_image = QImage();
    // The flag stands for a loaded picture, so it is false after clearing; pictureChanged() alone
    // tells a listener that the picture went.
    m_changed = false;
    update();
    emit pictureChanged();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    QSize size = m_image.size();
    // A 400x400 picture in a 200x100 area becomes 100x100 and is drawn 50 pixels from the area's
    // left edge; a small picture is enlarged the same way.
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - size.width()) / 2,
                       area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->exec(event->globalPos());
}

} // namespace ui
