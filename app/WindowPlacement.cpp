/*
 * Watches the show and hide events of the whole application and keeps window geometry across runs.
 * A show leads, one turn of the event loop later, to place(), which takes the stored text through
 * remembered() or else only keeps the window on its screen; a hide leads to remember(), which
 * writes that text. The two sides share the settings group and a property set on the window
 * itself, which tells whether it has been placed yet.
 */
#include "app/WindowPlacement.h"

#include "session/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
const QString kGroup = QStringLiteral("pencereler/");
// Set on a window at its first placement. Before that a hide stores nothing; after it, a new show
// keeps the window's present position and only checks it against the screen.
constexpr char kPlacedOnce[] = "lavPlacedOnce";

// Windows of the program's own, not Qt's (menus, tooltips, the parts of a combo box).
bool isScreenWindow(const QWidget* w) {
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool isNamed(const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The centre decides the screen. When it lies on none, as after a monitor was unplugged, the
// primary screen takes the window.
QScreen* screenFor(const QRect& rect) {
    if (QScreen* s = QGuiApplication::screenAt(rect.center()))
        return s;
    return QGuiApplication::primaryScreen();
}

// rect moved and shrunk into area.
QRect within(QRect rect, const QRect& area) {
    // Size comes first, so that the moves below can succeed. In an area 1920 wide starting at 0, a
    // rectangle at x 1800 and 400 wide ends at 2199; its right edge moves to 1919 and its left
    // edge to 1520.
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    if (rect.right() > area.right())
        rect.moveRight(area.right());
    if (rect.bottom() > area.bottom())
        rect.moveBottom(area.bottom());
    if (rect.left() < area.left())
        rect.moveLeft(area.left());
    if (rect.top() < area.top())
        rect.moveTop(area.top());
    return rect;
}

// The window's frame around its client area (none before the window system tells it).
QMargins frameOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Client geometry g of w placed within area with its frame.
void setWithin(QWidget* w, const QRect& g, const QRect& area) {
    const QMargins m = frameOf(w);
    const QRect outer = within(g.marginsAdded(m), area);
    const QRect inner = outer.marginsRemoved(m);
    // The minimum size wins over the area, so a window that cannot shrink enough still reaches
    // past the edge.
    const QSize size = inner.size().expandedTo(w->minimumSize());
    if (size != w->size())
        w->resize(size);
    // move() takes the corner of the frame while resize() takes the client size, hence outer here
    // and inner above.
    w->move(outer.topLeft());
}
} // namespace

WindowPlacement::WindowPlacement(Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    qApp->installEventFilter(this);
}

WindowPlacement::~WindowPlacement() {
    qApp->removeEventFilter(this);
}

WindowPlacement::Remembered WindowPlacement::remembered(const Settings& settings, const QString& name) {
    // Five numbers are expected: "100,80,640,480,1" is a 640 by 480 window at 100,80, maximised. A
    // missing, malformed or non-positive size gives the empty result, which place() treats as
    // nothing remembered.
    const QStringList parts = settings.value(kGroup + name).split(QLatin1Char(','));
    if (parts.size() != 5)
        return {};
    int v[5] = {};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    if (v[2] <= 0 || v[3] <= 0)
        return {};
    return {QRect(v[0], v[1], v[2], v[3]), v[4] != 0};
}

void WindowPlacement::keepOnScreen(QWidget* window) {
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    setWithin(window, window->geometry(), s->availableGeometry());
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // Every path returns false, so the event still reaches the window.
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isScreenWindow(w))
        return false;
    if (event->type() == QEvent::Hide) {
        if (isNamed(w) && w->property(kPlacedOnce).toBool())
            remember(w);
        return false;
    }
    // After the window's own placement (its showEvent runs after this filter): the remembered
    // geometry wins over it, and the screen's edges win over both.
    QPointer<QWidget> guarded(w);
    QTimer::singleShot(0, w, [this, guarded] {
        if (guarded && guarded->isVisible())
            place(guarded);
    });
    return false;
}

void WindowPlacement::place(QWidget* w) {
    const bool first = !w->property(kPlacedOnce).toBool();
    w->setProperty(kPlacedOnce, true);
    if (first && isNamed(w)) {
        const Remembered r = remembered(m_settings, w->objectName());
        if (r.geometry.isValid()) {
            const QScreen* s = screenFor(r.geometry);
            setWithin(w, r.geometry, s->availableGeometry());
            // The normal geometry is set before maximising, so that restoring the window returns
            // to it.
            if (r.maximized)
                w->setWindowState(w->windowState() | Qt::WindowMaximized);
            return;
        }
    }
    keepOnScreen(w);
}

void WindowPlacement::remember(QWidget* w) {
    const bool maximized = w->isMaximized();
    // A maximised window stores the geometry it would return to, not the size of the screen.
    const QRect g = maximized ? w->normalGeometry() : w->geometry();
    if (!g.isValid())
        return;
    const QString text = QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(g.x())
                             .arg(g.y())
                             .arg(g.width())
                             .arg(g.height())
                             .arg(maximized ? 1 : 0);
    if (m_settings.value(kGroup + w->objectName()) != text)
        m_settings.setValue(kGroup + w->objectName(), text);
}
