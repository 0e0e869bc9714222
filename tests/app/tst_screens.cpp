#include "app/TLogo.h"
#include "app/Tfrmclient.h"
#include "app/Tfrmkoopsec.h"
#include "app/Tfrmmain.h"
#include "app/Turkish.h"
#include "app/WindowPlacement.h"
#include "tests/support/DmFixture.h"
#include "tools/DemoData.h"
#include "ui/Screenshot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtTest>

// Opens every screen of the shell offscreen on a small database and saves a picture of each
// into the build folder (screenshots/), for looking at them.
class Screens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void turkishLettersKeepTheirDots_data();
    void turkishLettersKeepTheirDots();
    void shellScreens();
    void screensWithDemoData();

private:
    QString dir;
    void save(QWidget* w, const QString& name);
};

void Screens::initTestCase() {
    // One folder per screen size: the test runs on the default offscreen screen and at the sizes
    // of the centres' monitors.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    dir = QDir(QCoreApplication::applicationDirPath())
              .filePath(QStringLiteral("screenshots/%1x%2").arg(screen.width()).arg(screen.height()));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(useTurkishLanguage());
}

void Screens::turkishLettersKeepTheirDots_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("widget");
    for (const char* widget : {"QLabel", "QMessageBox", "QAbstractItemView", "QMenu"})
        for (const char* letter : {"Ö", "Ü", "İ", "ö", "ü"})
            QTest::addRow("%s %s", widget, letter)
                << QString::fromUtf8(letter) << QString::fromLatin1(widget);
}

// A letter after a word, as a label draws it in the font its widgets get, at every vertical
// position a layout may give it: the dots above it are ink, not a faint shade (hinting at the
// usual sizes draws them in light grey, and "Toplam Ödenen" reads "Toplam Odenen").
void Screens::turkishLettersKeepTheirDots() {
    QFETCH(QString, letter);
    QFETCH(QString, widget);
    const QFont font = QApplication::font(widget.toLatin1().constData());
    QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
    int faintest = 0; // the lightest the dots get; 0 is black
    for (int offset = 0; offset < 8; ++offset) {
        QWidget box;
        auto* layout = new QHBoxLayout(&box);
        layout->setContentsMargins(0, offset, 0, 0);
        auto* label = new QLabel(QStringLiteral("Toplam ") + letter);
        label->setFont(font);
        layout->addWidget(label);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const int from = label->fontMetrics().horizontalAdvance(QStringLiteral("Toplam "));
        const QImage image = label->grab().toImage();
        // The rows of the letter from its top down to the first blank row: its dots.
        int darkest = 255;
        bool started = false;
        for (int y = 0; y < image.height(); ++y) {
            int row = 255;
            for (int x = from; x < image.width(); ++x)
                row = std::min(row, qGray(image.pixel(x, y)));
            if (row < 225)
                started = true;
            else if (started)
                break;
            if (started)
                darkest = std::min(darkest, row);
        }
        QVERIFY(started);
        faintest = std::max(faintest, darkest);
    }
    QVERIFY2(faintest < 128,
             qPrintable(QStringLiteral("the dots of %1 come out light grey (%2)").arg(letter).arg(faintest)));
}

void Screens::save(QWidget* w, const QString& name) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(10); // the placement follows the window's own
    // Every window as the program shows it: within the available screen, and on the screens the
    // centres have (1366x768 and more) its layout fits, so nothing lies beyond the screen's edge.
    const QRect area = w->screen()->availableGeometry();
    if (area.width() >= 1366 && area.height() >= 768) {
        const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(), qPrintable(name));
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(name));
    }
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    QVERIFY(ui::saveScreenshot(w, path));
    QImage shot(path);
    QVERIFY(!shot.isNull());
    QVERIFY(shot.width() >= 200 && shot.height() >= 100);
}

void Screens::shellScreens() {
    DmFixture f;
    WindowPlacement placement(*f.settings);
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(QColor(0xf4, 0xe1, 0xea));
    {
        QPainter p(&picture);
        p.setPen(QColor(0x7a, 0x1f, 0x4f));
        QFont font = p.font();
        font.setPointSize(28);
        p.setFont(font);
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Lale Güzellik"));
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, ODA, RESIM) VALUES (1, ?, ?, ?)"),
           {QStringLiteral("Lale Güzellik ve Estetik Merkezi"), QStringLiteral("/srv/LavKoop1.GDB"), bmp});
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (2, 'Şebboy Estetik Çankaya')"));
    // Names with the letters that lose their dots under hinting.
    f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, CEPTEL, HESAPNO) VALUES (1, 'Lazer - "
                          "Epilasyon Personeli', 'Öznur Ünlü', '0532 418 22 30', 'True')"));
    f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, CEPTEL, HESAPNO) VALUES (2, 'Müdür', "
                          "'Gülşen Öztürk', '0542 771 40 12', 'True')"));
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Bilgi"),
                        QStringLiteral("Toplam Ödenen : 1.234,56 TL\nÜye: Öznur Ünlü, İstanbul"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(ui::saveScreenshot(&box, dir + QStringLiteral("/QMessageBox-Toplam_Odenen.png")));
    }

    TLogo login(*f.dm);
    save(&login, QStringLiteral("TLogo"));
    login.hide();

    Tfrmkoopsec chooser(*f.dm);
    f.dm->InstitutionCode = QStringLiteral("1");
    save(&chooser, QStringLiteral("Tfrmkoopsec"));
    chooser.hide();

    Tfrmclient client(*f.dm);
    save(&client, QStringLiteral("Tfrmclient"));
    client.hide();

    // Every screen the main window offers, opened as its command opens it.
    for (const ScreenCommand& command : CommandTable::standard().commands()) {
        if (!command.create)
            continue;
        if (command.prepare)
            command.prepare(*f.dm);
        std::unique_ptr<QDialog> screen = command.create(*f.dm, nullptr);
        QVERIFY2(screen, qPrintable(command.caption));
        QString name = command.caption;
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        save(screen.get(), QString::fromLatin1(screen->metaObject()->className()) + QLatin1Char('-') + name);
        screen->hide();
    }

    Tfrmmain window(*f.dm);
    window.setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = QStringLiteral("1"); });
    window.setScreenRunner([this](QDialog& screen) { save(&screen, screen.objectName()); });
    window.show();
    QTRY_VERIFY(window.windowTitle().startsWith(QStringLiteral("LAVINTA")));
    window.setOnBar(QStringLiteral("Müşteri Fihrist Listesi"), true);
    window.setOnBar(QStringLiteral("Çıkış"), true);
    save(&window, QStringLiteral("Tfrmmain"));
    window.customizeBar();
}

// Every screen the main window offers once more over the demo data (a few hundred customers with
// their lines, sales, appointments and staff), so that the pictures show full grids and forms.
void Screens::screensWithDemoData() {
    const QString path = testsupport::scratchDir() + QStringLiteral("/demo.gdb");
    tools::DemoOptions options;
    options.customers = 200;
    const db::Outcome seeded = tools::seedDatabaseFile(testsupport::specFor(path), options, nullptr);
    QVERIFY2(seeded, qPrintable(seeded.serverError));
    Settings settings(testsupport::scratchDir() + QStringLiteral("/demo.ini"));
    settings.setDatabasePath(path);
    testsupport::RecordingMessages messages;
    Tdm dm(settings, messages);
    QString error;
    QVERIFY2(dm.open(&error), qPrintable(error));
    WindowPlacement placement(settings);
    dm.InstitutionCode = QStringLiteral("1");
    dm.refreshInstitution();
    dm.CustomerId = QStringLiteral("1");
    const QString plain = dir;
    dir += QStringLiteral("/demo");
    QVERIFY(QDir().mkpath(dir));
    for (const ScreenCommand& command : CommandTable::standard().commands()) {
        if (!command.create || command.choose) // the treatment screens lay themselves out
            continue;
        if (command.prepare)
            command.prepare(dm);
        std::unique_ptr<QDialog> screen = command.create(dm, nullptr);
        QVERIFY2(screen, qPrintable(command.caption));
        QString name = command.caption;
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        save(screen.get(), QString::fromLatin1(screen->metaObject()->className()) + QLatin1Char('-') + name);
        screen->hide();
    }
    dir = plain;
}

QTEST_MAIN(Screens)
#include "tst_screens.moc"
