#include "app/Tfrmmain.h"
#include "app/WindowPlacement.h"
#include "customers/Tfrmkart.h"
#include "tests/support/DmFixture.h"

#include <QScreen>
#include <QSettings>
#include <QtTest>

namespace {
QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Whether the whole window, frame included, lies on the screen.
bool onScreen(const QWidget& w) {
    return available().contains(w.frameGeometry());
}

// A window whose layout needs more than the screen cannot fit on it: the screens are laid out for
// 1366x768 and more, the default offscreen screen is 800x600.
bool fits(const QWidget& w) {
    const QSize needed = w.minimumSizeHint().expandedTo(w.minimumSize());
    return needed.width() <= available().width() && needed.height() <= available().height();
}

// Shows a window and lets the placement, which follows the window's own, run.
void showPlaced(QWidget& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(20);
}
} // namespace

// Where the windows open: within the available screen whatever they ask for, and back where this
// workstation left them (size, position, maximised), from the settings file. Runs on the default
// offscreen screen and at 1366x768 and 1600x1000.
class Placement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void windowsOpenWithinTheScreen_data();
    void windowsOpenWithinTheScreen();
    void mainWindowOpensInTheCornerThenWhereItWasLeft();
    void cardKeepsItsSizePositionAndMaximisedState();
    void rememberedPlaceOffTheScreenComesBack();

private:
    std::unique_ptr<DmFixture> f;
    std::unique_ptr<WindowPlacement> placement;
};

void Placement::init() {
    f = std::make_unique<DmFixture>();
    f->exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Lale Güzellik Merkezi')"));
    f->dm->InstitutionCode = QStringLiteral("1");
    placement = std::make_unique<WindowPlacement>(*f->settings);
}

void Placement::cleanup() {
    placement.reset();
    f.reset();
}

void Placement::windowsOpenWithinTheScreen_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "main";
    QTest::newRow("customer card") << "card";
    QTest::newRow("a dialog larger than the screen") << "large";
    QTest::newRow("a dialog placed above and left of the screen") << "outside";
}

void Placement::windowsOpenWithinTheScreen() {
    QFETCH(QString, window);
    std::unique_ptr<QWidget> w;
    if (window == QLatin1String("main")) {
        auto* main = new Tfrmmain(*f->dm);
        main->setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = QStringLiteral("1"); });
        w.reset(main);
    } else if (window == QLatin1String("card")) {
        w = std::make_unique<Tfrmkart>(*f->dm);
    } else {
        w = std::make_unique<QDialog>();
        if (window == QLatin1String("large"))
            w->resize(available().size() + QSize(600, 400));
        else {
            w->resize(500, 300);
            w->move(available().topLeft() - QPoint(400, 200));
        }
    }
    if (!fits(*w))
        QSKIP("the screen is smaller than the window's layout; see the runs at 1366x768 and 1600x1000");
    showPlaced(*w);
    QTRY_VERIFY2(onScreen(*w), qPrintable(QStringLiteral("%1 on %2")
                                              .arg(QVariant(w->frameGeometry()).toString(),
                                                   QVariant(available()).toString())));
}

void Placement::mainWindowOpensInTheCornerThenWhereItWasLeft() {
    const QRect left(available().topLeft() + QPoint(30, 20), QSize(700, 500));
    {
        Tfrmmain main(*f->dm);
        main.setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = QStringLiteral("1"); });
        showPlaced(main);
        QTRY_VERIFY(main.windowTitle().startsWith(QStringLiteral("LAVINTA")));
        QVERIFY(onScreen(main));
        // The bottom-right corner of the screen, frame included.
        QTRY_COMPARE(main.frameGeometry().bottomRight(), available().bottomRight());
        main.setGeometry(left);
        main.close();
    }
    Tfrmmain again(*f->dm);
    again.setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = QStringLiteral("1"); });
    showPlaced(again);
    QTRY_VERIFY(again.windowTitle().startsWith(QStringLiteral("LAVINTA")));
    QTRY_COMPARE(again.geometry(), left);
}

void Placement::cardKeepsItsSizePositionAndMaximisedState() {
    QRect normal;
    {
        Tfrmkart card(*f->dm);
        if (!fits(card))
            QSKIP("the screen is smaller than the card's layout; see the runs at 1366x768 and 1600x1000");
        showPlaced(card);
        QTRY_VERIFY(onScreen(card));
        card.setGeometry(QRect(available().topLeft() + QPoint(40, 30),
                               card.minimumSizeHint()
                                   .expandedTo(QSize(900, 600))
                                   .boundedTo(available().size() - QSize(80, 60))));
        normal = card.geometry();
        card.showMaximized();
        QTRY_VERIFY(card.isMaximized());
        card.close();
    }
    // Kept in this workstation's settings file.
    QSettings file(f->settings->file(), QSettings::IniFormat);
    QVERIFY(file.value(QStringLiteral("pencereler/Tfrmkart")).toString().endsWith(QStringLiteral(",1")));
    {
        Tfrmkart card(*f->dm);
        showPlaced(card);
        QTRY_VERIFY(card.isMaximized());
        card.showNormal();
        QTRY_COMPARE(card.geometry(), normal);
        card.close();
    }
    QVERIFY(file.value(QStringLiteral("pencereler/Tfrmkart")).toString().endsWith(QStringLiteral(",0")));
    Tfrmkart card(*f->dm);
    showPlaced(card);
    QTRY_VERIFY(!card.isMaximized());
    QTRY_COMPARE(card.geometry(), normal);
}

void Placement::rememberedPlaceOffTheScreenComesBack() {
    // Left on a larger monitor, or on one that is no longer there.
    f->settings->setValue(QStringLiteral("pencereler/Tfrmkart"), QStringLiteral("5000,4000,3000,2500,0"));
    Tfrmkart card(*f->dm);
    if (!fits(card))
        QSKIP("the screen is smaller than the card's layout; see the runs at 1366x768 and 1600x1000");
    showPlaced(card);
    QTRY_VERIFY2(onScreen(card), qPrintable(QVariant(card.frameGeometry()).toString()));
}

QTEST_MAIN(Placement)
#include "tst_placement.moc"
