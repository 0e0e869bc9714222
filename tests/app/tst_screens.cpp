/*
 * Puts the shell's dialogs and its main window on display one after another over a fixture
 * database, and fails when one is not exposed, cannot be saved as a PNG, or comes out too small.
 * Qt Test runs initTestCase first, and save depends on the folder it sets. shellScreens keeps one
 * fixture for all screens, so an institution code set for one dialog stays set for those after it.
 * The pictures are not compared with stored ones.
 */
#include "app/TLogo.h"
#include "app/Tfrmclient.h"
#include "app/Tfrmkoopsec.h"
#include "app/Tfrmmain.h"
#include "app/Turkish.h"
#include "tests/support/DmFixture.h"
#include "ui/Screenshot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Opens every screen of the shell offscreen on a small database and saves a picture of each
// into the build folder (screenshots/), for looking at them.
class Screens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shellScreens();

private:
    QString dir;
    void save(QWidget* w, const QString& name);
};

void Screens::initTestCase() {
    dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(useTurkishLanguage());
}

// A failed QVERIFY returns from this method alone, so the caller goes on to the next screen while
// the test still counts as failed.
void Screens::save(QWidget* w, const QString& name) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    QVERIFY(ui::saveScreenshot(w, path));
    // Reading the file back from disk catches a picture that was written but cannot be decoded.
    QImage shot(path);
    QVERIFY(!shot.isNull());
    QVERIFY(shot.width() >= 200 && shot.height() >= 100);
}

void Screens::shellScreens() {
    DmFixture f;
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(QColor(0xf4, 0xe1, 0xea));
    {
        // The block ends the painter before the image is encoded below.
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
        // A command without a create function opens no dialog, so there is nothing to picture.
        if (!command.create)
            continue;
        if (command.prepare)
            command.prepare(*f.dm);
        std::unique_ptr<QDialog> screen = command.create(*f.dm, nullptr);
        QVERIFY2(screen, qPrintable(command.caption));
        QString name = command.caption;
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        // The caption keeps pictures apart when two commands open the same class.
        save(screen.get(), QString::fromLatin1(screen->metaObject()->className()) + QLatin1Char('-') + name);
        screen->hide();
    }

    Tfrmmain window(*f.dm);
    // Both runners are set before show(), so a login started by the window gets its code without
    // waiting for a user.
    window.setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = QStringLiteral("1"); });
    window.setScreenRunner([this](QDialog& screen) { save(&screen, screen.objectName()); });
    window.show();
    QTRY_VERIFY(window.windowTitle().startsWith(QStringLiteral("LAVINTA")));
    window.setOnBar(QStringLiteral("Müşteri Fihrist Listesi"), true);
    window.setOnBar(QStringLiteral("Çıkış"), true);
    save(&window, QStringLiteral("Tfrmmain"));
    window.customizeBar();
}

QTEST_MAIN(Screens)
#include "tst_screens.moc"
