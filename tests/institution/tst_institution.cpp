#include "InstitutionFixture.h"
#include "app/InstitutionStore.h"
#include "app/Tfrmkoop.h"
#include "session/SecretStore.h"
#include "session/SmtpPassword.h"
#include "tests/support/WhenShown.h"
#include "tests/ui/Typing.h"
#include "ui/PictureBox.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using ui::Command;
using ui::Dataset;

namespace {
const QString kCreated = QStringLiteral("Yeni Database Yaratıldı.");
const QStringList kEmptied = {QStringLiteral("KART"), QStringLiteral("BORC"), QStringLiteral("ODEME"),
                              QStringLiteral("BANKAHAREKET")};

QLineEdit* line(Tfrmkoop& s, const char* column) {
    auto* e = qobject_cast<QLineEdit*>(s.editor(QLatin1String(column)));
    if (!e)
        qFatal("no line editor for %s", column);
    return e;
}

void fill(DmFixture& f) {
    fillInstitutionData([&](const QString& sql, const db::Params& p) { f.exec(sql, p); });
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The institution screen: first use, "Yeni" and its database file, the existing-file refusal,
// deleting, the SMTP password, the pictures.
class Institution : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void databasePaths_data();
    void databasePaths();
    void firstUseStartsCodeOne();
    void newAfterCodeThreeCopiesTheDatabase();
    void existingFileIsLeftUntouched();
    void cancelLeavesTheRowAndNoFile();
    void deletingKeepsTheFile();
    void smtpPasswordIsSealedAndReadsBack();
    void legacyClearPasswordStillReadsAndIsSealedBySave();
    void periodAndLogo();
    void screenshots();
};

void Institution::init() {
    // Every fixture's main database lies in the same scratch folder: start without earlier copies.
    QDir scratch(testsupport::scratchDir());
    for (const QString& name : scratch.entryList({QStringLiteral("LavKoop*.GDB")}, QDir::Files))
        QVERIFY(scratch.remove(name));
}

void Institution::databasePaths_data() {
    QTest::addColumn<QString>("main");
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("room");
    QTest::newRow("local") << "/veri/LAVKOOP.GDB" << 4.0 << "/veri/LavKoop4.GDB"
                           << "/veri/LavKoop4.GDB";
    QTest::newRow("server") << "sunucu/3051:/srv/lav/LAVKOOP.GDB" << 12.0
                            << "sunucu/3051:/srv/lav/LavKoop12.GDB"
                            << "/srv/lav/LavKoop12.GDB";
    QTest::newRow("long folder") << "/home/kullanici/.local/share/LavGuzellik/LAVKOOP.GDB" << 2.0
                                 << "/home/kullanici/.local/share/LavGuzellik/LavKoop2.GDB"
                                 << "LavKoop2.GDB";
}

void Institution::databasePaths() {
    QFETCH(QString, main);
    QFETCH(double, code);
    QFETCH(QString, path);
    QFETCH(QString, room);
    QCOMPARE(institutionStore::databasePathFor(main, code), path);
    QCOMPARE(institutionStore::roomText(path), room);
}

void Institution::firstUseStartsCodeOne() {
    DmFixture f;
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    QCOMPARE(screen.dataset().state(), Dataset::State::Insert);
    QCOMPARE(line(screen, "BLGLKODU")->text(), QStringLiteral("1"));
    QVERIFY(line(screen, "BLGLKODU")->isReadOnly());
    typeText(line(screen, "UNVANI"), QStringLiteral("Işıltı Güzellik"));
    QVERIFY(screen.save());
    QCOMPARE(f.messages.last(), ui::texts::saved());
    QCOMPARE(f.rows(QStringLiteral("SELECT BLGLKODU, UNVANI FROM KOOPERATIF")),
             (QList<db::Row>{{1.0, QStringLiteral("Işıltı Güzellik")}}));
}

void Institution::newAfterCodeThreeCopiesTheDatabase() {
    DmFixture f;
    fill(f);
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    screen.action(Command::New)->trigger();
    QCOMPARE(f.messages.texts(), QStringList{kCreated});
    QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
    QCOMPARE(screen.dataset().key().toInt(), 4);
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    QCOMPARE(f.rows(QStringLiteral("SELECT FAIZTIPI, FAIZORANI, DONEM, OPSIYONGUN, ODA FROM KOOPERATIF "
                                   "WHERE BLGLKODU = 4")),
             (QList<db::Row>{{QStringLiteral("Aylık"), 5.0, 2011, 0, institutionStore::roomText(copy)}}));
    QVERIFY(QFileInfo::exists(copy));
    const db::ConnectionSpec copySpec = testsupport::specFor(copy);
    QCOMPARE(countIn(copySpec, QStringLiteral("KOOPERATIF")), 4);
    QCOMPARE(countIn(copySpec, QStringLiteral("TURTANIM")), 1);
    QCOMPARE(countIn(copySpec, QStringLiteral("STOKKART")), 1);
    QCOMPARE(countIn(copySpec, QStringLiteral("DOKTORTANIM")), 1);
    for (const QString& table : kEmptied) {
        QCOMPARE(countIn(copySpec, table), 0);
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 5); // main unchanged
    }
    // The user fills in the new row and saves it.
    typeText(line(screen, "UNVANI"), QStringLiteral("Dördüncü Şube"));
    QVERIFY(screen.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT UNVANI FROM KOOPERATIF WHERE BLGLKODU = 4")).toString(),
             QStringLiteral("Dördüncü Şube"));
}

void Institution::existingFileIsLeftUntouched() {
    DmFixture f;
    fill(f);
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    {
        QFile other(copy);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("başka bir merkezin dosyası");
    }
    const QByteArray before = fileBytes(copy);
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    screen.newInstitution();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
    QVERIFY(f.messages.last().startsWith(copy + QStringLiteral(" dosyası zaten var")));
    QVERIFY(!f.messages.texts().contains(kCreated));
    QCOMPARE(fileBytes(copy), before);
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KOOPERATIF WHERE BLGLKODU = 4")).toInt(), 1);
    QCOMPARE(screen.dataset().key().toInt(), 4);
}

void Institution::cancelLeavesTheRowAndNoFile() {
    DmFixture f;
    fill(f);
    Tfrmkoop screen(*f.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    bool pressed = false;
    whenShown<QProgressDialog>([&](QProgressDialog* d) {
        pressed = true;
        d->cancel();
    });
    screen.newInstitution();
    QVERIFY(pressed);
    QVERIFY2(f.messages.last().startsWith(QStringLiteral("Veritabanı hazırlama iptal edildi")),
             qPrintable(f.messages.last()));
    QVERIFY(!QFileInfo::exists(besideMain(f.path, QStringLiteral("LavKoop4.GDB"))));
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KOOPERATIF WHERE BLGLKODU = 4")).toInt(), 1);
    QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
}

void Institution::deletingKeepsTheFile() {
    DmFixture f;
    fill(f);
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    screen.newInstitution();
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    QVERIFY(QFileInfo::exists(copy));
    screen.dataset().cancel();
    screen.dataset().locate(4.0);
    f.messages.answerNext(true);
    QVERIFY(screen.deleteRecord());
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KOOPERATIF WHERE BLGLKODU = 4")).toInt(), 0);
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(countIn(testsupport::specFor(copy), QStringLiteral("KOOPERATIF")), 4);
}

void Institution::smtpPasswordIsSealedAndReadsBack() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Merkez')"));
    const QString secret = QStringLiteral("Smtp.Şifre-9");
    {
        Tfrmkoop screen(*f.dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.pages()->setCurrentIndex(Tfrmkoop::MailPage);
        QCOMPARE(screen.passwordEdit()->echoMode(), QLineEdit::Password);
        QVERIFY(!screen.dataset().columns().contains(QStringLiteral("FAX")));
        typeText(line(screen, "EMAIL"), QStringLiteral("merkez@example.com"));
        // Enter moves from "Kullanıcı" to "Parola" and on to "Gönderilecek Adres 1".
        line(screen, "EMAIL")->setFocus();
        QTest::keyClick(line(screen, "EMAIL"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.passwordEdit());
        typeText(screen.passwordEdit(), secret);
        QTest::keyClick(screen.passwordEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.editor(QStringLiteral("DOGYER")));
        QVERIFY(screen.save());
        QVERIFY(screen.passwordEdit()->text().isEmpty());
        // Saving again without typing keeps it.
        typeText(line(screen, "DOGYER"), QStringLiteral("muhasebe@example.com"));
        QVERIFY(screen.save());
    }
    QVERIFY(f.scalar(QStringLiteral("SELECT FAX FROM KOOPERATIF")).isNull());
    const QString sealed =
        f.scalar(QStringLiteral("SELECT DEGER FROM LAV_GIZLI WHERE KAPSAM = 'SMTP 1'")).toString();
    QVERIFY(SodiumSecretStore::isSealedForDesk(sealed));
    QVERIFY(!sealed.contains(secret));
    QString read;
    QVERIFY(smtpPassword::read(f.other(), f.dm->secrets(), 1, &read));
    QCOMPARE(read, secret);
    // Another installation's key cannot open it, and says so.
    Settings elsewhere(testsupport::scratchDir() + QStringLiteral("/elsewhere.ini"));
    SodiumSecretStore foreign(elsewhere);
    const db::Outcome o = smtpPassword::read(f.other(), foreign, 1, &read);
    QVERIFY(!o);
    QVERIFY(read.isEmpty());
    // Deleting the institution takes its password along.
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    f.messages.answerNext(true);
    QVERIFY(screen.deleteRecord());
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI")).toInt(), 0);
}

void Institution::legacyClearPasswordStillReadsAndIsSealedBySave() {
    DmFixture f;
    f.exec(
        QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, FAX) VALUES (1, 'Merkez', 'eskiparola')"));
    QString read;
    QVERIFY(smtpPassword::read(f.other(), f.dm->secrets(), 1, &read));
    QCOMPARE(read, QStringLiteral("eskiparola"));
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    QVERIFY(screen.passwordEdit()->text().isEmpty());
    typeText(line(screen, "CEP"), QStringLiteral("0532 000 00 00"));
    QVERIFY(screen.save());
    QVERIFY(f.scalar(QStringLiteral("SELECT FAX FROM KOOPERATIF")).isNull());
    QVERIFY(smtpPassword::read(f.other(), f.dm->secrets(), 1, &read));
    QCOMPARE(read, QStringLiteral("eskiparola"));
}

void Institution::periodAndLogo() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, DONEM) VALUES (1, 'Merkez', 2011)"));
    const QString file = testsupport::scratchDir() + QStringLiteral("/logo.png");
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(QColor(20, 120, 200));
    QVERIFY(logo.save(file));
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    auto* period = qobject_cast<QComboBox*>(screen.editor(QStringLiteral("DONEM")));
    QCOMPARE(period->currentText(), QStringLiteral("2011"));
    QCOMPARE(period->itemText(0), QString());
    QCOMPARE(period->itemText(period->count() - 1), QStringLiteral("2020"));
    period->setCurrentIndex(period->findText(QStringLiteral("2015")));
    emit period->activated(period->currentIndex());
    screen.logo()->setFileChooser([file] { return file; });
    screen.logoButton()->click();
    QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
    QVERIFY(screen.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT DONEM FROM KOOPERATIF")).toInt(), 2015);
    const QByteArray stored = f.scalar(QStringLiteral("SELECT LOGO FROM KOOPERATIF")).toByteArray();
    QVERIFY(stored.startsWith("BM"));
    QCOMPARE(QImage::fromData(stored).pixelColor(3, 3), QColor(20, 120, 200));
    period->setCurrentIndex(0);
    emit period->activated(0);
    QVERIFY(screen.save());
    QVERIFY(f.scalar(QStringLiteral("SELECT DONEM FROM KOOPERATIF")).isNull());
}

void Institution::screenshots() {
    DmFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, ADI_SOYADI, TEL, CEP, ADRESI, ODA, DONEM, "
        "EMAIL, DOGYER) VALUES (1, 'Işıltı Güzellik ve Estetik Merkezi', 'Gülşen Ağaoğlu', "
        "'0312 418 22 30', '0532 418 22 30', 'Kızılay Mah. Atatürk Bulvarı No:12 Çankaya / Ankara', "
        "'/veri/LavKoop1.GDB', 2020, 'merkez@isilti.example.com', 'muhasebe@isilti.example.com')"));
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(ui::saveScreenshot(&screen, QDir(dir).filePath(QStringLiteral("Tfrmkoop.png"))));
    screen.pages()->setCurrentIndex(Tfrmkoop::MailPage);
    QVERIFY(ui::saveScreenshot(&screen, QDir(dir).filePath(QStringLiteral("Tfrmkoop-mail.png"))));
}

QTEST_MAIN(Institution)
#include "tst_institution.moc"
