/*
 * Drives the institution screen Tfrmkoop against real database files and checks what it leaves
 * behind in the main database, on disk and in the recorded messages. A test typically builds a
 * DmFixture, fills it, triggers a command and then compares the main file through the fixture with
 * the new centre's copy through countIn. The filled data holds three institutions, so "Yeni" makes
 * code 4 and LavKoop4.GDB. The table-by-table rows share one fixture and one copy, and the
 * session-end rows share one large source file, because both are slow to make. The session-end
 * test runs the screen in a worker process, so that the signal hits that process and not the test.
 */
#include "InstitutionFixture.h"
#include "app/InstitutionStore.h"
#include "app/Tfrmkoop.h"
#include "schema/Schema.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>

using ui::Command;
using ui::Dataset;

namespace {
// Compared with the whole list of messages, so that a warning or error beside the success message
// fails the test too.
const QString kCreated = QStringLiteral("Yeni Database Yaratıldı.");
// Tables that the filled data gives five rows each in the main file and that must arrive empty in
// a new centre's file.
const QStringList kEmptied = {QStringLiteral("KART"), QStringLiteral("BORC"), QStringLiteral("ODEME"),
                              QStringLiteral("BANKAHAREKET")};

// Ends the run on a wrong column name or an editor that is no QLineEdit, so callers can use the
// result without a null check.
QLineEdit* line(Tfrmkoop& s, const char* column) {
    auto* e = qobject_cast<QLineEdit*>(s.editor(QLatin1String(column)));
    if (!e)
        qFatal("no line editor for %s", column);
    return e;
}

// Feeds the shared test data through the fixture's own exec; tests without a fixture pass the same
// data through a db::Work instead.
void fill(DmFixture& f) {
    fillInstitutionData([&](const QString& sql, const db::Params& p) { f.exec(sql, p); });
}

// One row in every table of the schema, with a value of its type in every column.
void fillEveryTable(DmFixture& f) {
    for (const auto* tables : {&schema::storedTables(), &schema::ownTables()})
        for (const schema::Table& t : *tables) {
            QStringList names, marks;
            db::Params values;
            for (const schema::Column& c : t.columns) {
                // Quoted, so the server takes the name exactly as the schema spells it, even where
                // it is a reserved word.
                names.append(QLatin1Char('"') + c.name + QLatin1Char('"'));
                marks.append(QStringLiteral("?"));
                switch (c.type) {
                case schema::Type::Varchar:
                    // Cut to the column's length, since Firebird refuses a longer string: a column
                    // of length 4 gets "Ayşe".
                    values.append(QStringLiteral("Ayşe Kaya 0532").left(c.length));
                    break;
                case schema::Type::TextBlob:
                    values.append(QStringLiteral("Ayşe Kaya, 0532 111 22 33"));
                    break;
                case schema::Type::Blob:
                    values.append(QByteArray("BM\x01\x02"));
                    break;
                case schema::Type::Date:
                    values.append(QDate(2025, 3, 14));
                    break;
                case schema::Type::Time:
                    values.append(QTime(10, 30));
                    break;
                case schema::Type::Timestamp:
                    values.append(QDateTime(QDate(2025, 3, 14), QTime(10, 30)));
                    break;
                case schema::Type::Double:
                case schema::Type::Float:
                    values.append(7.0);
                    break;
                default:
                    // The remaining types all take 7. The institution added here therefore has
                    // code 7 beside the filled 1 to 3, and the next "Yeni" makes code 8.
                    values.append(7);
                }
            }
            f.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                       .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
        }
}

// A file that cannot be opened reads as empty, so a comparison proves something only when the
// expected bytes are not empty.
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
    void newCentreFileTableByTable_data();
    void newCentreFileTableByTable();
    void newCentreFileIsPrivateAndComplete();
    void deleteRefusals_data();
    void deleteRefusals();
    void halfMadeCopyThatStaysIsNamed();
    void sessionEndCancelsTheCopy_data();
    void sessionEndCancelsTheCopy();
    void smtpPasswordIsSealedAndReadsBack();
    void legacyClearPasswordStillReadsAndIsSealedBySave();
    void periodAndLogo();
    void screenshots();

private:
    // The main database and its new centre's copy, made once for the table-by-table checks.
    std::unique_ptr<DmFixture> m_filled;
    // Path of the copy after it was moved into a subfolder, where init() does not look.
    QString m_copy;
    // The messages of the one "Yeni" run, kept so that each table's row can check that it
    // succeeded.
    QList<QString> m_messages;
};

// QtTest calls this before every test function and every data row. A copy left at the target path
// would turn the next "Yeni" into the existing-file refusal.
void Institution::init() {
    // Every fixture's main database lies in the same scratch folder: start without earlier copies.
    QDir scratch(testsupport::scratchDir());
    // Name filters ignore letter case unless QDir::CaseSensitive is given, so a file named
    // LAVKOOP.GDB in this folder would be removed as well. Subfolders are not searched.
    for (const QString& name : scratch.entryList({QStringLiteral("LavKoop*.GDB")}, QDir::Files))
        QVERIFY(scratch.remove(name));
}

// The path is what the program connects to, the room is the text stored in the ODA column. Codes
// are doubles, but 4.0 has to give LavKoop4.GDB without a decimal part.
void Institution::databasePaths_data() {
    QTest::addColumn<QString>("main");
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("room");
    QTest::newRow("local") << "/veri/LAVKOOP.GDB" << 4.0 << "/veri/LavKoop4.GDB"
                           << "/veri/LavKoop4.GDB";
    // The server prefix stays in the path, because the new file lies on the same server, but is
    // left out of the room text.
    QTest::newRow("server") << "sunucu/3051:/srv/lav/LAVKOOP.GDB" << 12.0
                            << "sunucu/3051:/srv/lav/LavKoop12.GDB"
                            << "/srv/lav/LavKoop12.GDB";
    // Here the path has 53 characters and the room text falls back to the bare file name.
    QTest::newRow("long folder") << "/home/kullanici/.local/share/LavGuzellik/LAVKOOP.GDB" << 2.0
                                 << "/home/kullanici/.local/share/LavGuzellik/LavKoop2.GDB"
                                 << "LavKoop2.GDB";
}

// Works on strings alone: neither the folders nor the server in the rows need to exist.
void Institution::databasePaths() {
    QFETCH(QString, main);
    QFETCH(double, code);
    QFETCH(QString, path);
    QFETCH(QString, room);
    QCOMPARE(institutionStore::databasePathFor(main, code), path);
    QCOMPARE(institutionStore::roomText(path), room);
}

// With no institution stored, opening the table goes straight into a new row with code 1, and the
// user has only to type and save. The code itself cannot be edited.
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
    // Compares the whole result, so a second row written by the save would fail here as well.
    QCOMPARE(f.rows(QStringLiteral("SELECT BLGLKODU, UNVANI FROM KOOPERATIF")),
             (QList<db::Row>{{1.0, QStringLiteral("Işıltı Güzellik")}}));
}

void Institution::newAfterCodeThreeCopiesTheDatabase() {
    DmFixture f;
    fill(f);
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    // Returns only after the copy is finished or given up, so the results can be checked on the
    // next line.
    screen.action(Command::New)->trigger();
    QCOMPARE(f.messages.texts(), QStringList{kCreated});
    // The new row is already stored when the copy is made, so the screen ends up editing it
    // instead of inserting.
    QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
    QCOMPARE(screen.dataset().key().toInt(), 4);
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    // Values the new row has before the user types anything; ODA names the copy in the form
    // roomText gives it.
    QCOMPARE(f.rows(QStringLiteral("SELECT FAIZTIPI, FAIZORANI, DONEM, OPSIYONGUN, ODA FROM KOOPERATIF "
                                   "WHERE BLGLKODU = 4")),
             (QList<db::Row>{{QStringLiteral("Aylık"), 5.0, 2011, 0, institutionStore::roomText(copy)}}));
    QVERIFY(QFileInfo::exists(copy));
    const db::ConnectionSpec copySpec = testsupport::specFor(copy);
    // Four rows, not three: the copy already contains the new institution's own row, so that row
    // must be stored before the copying starts.
    QCOMPARE(countIn(copySpec, QStringLiteral("KOOPERATIF")), 4);
    QCOMPARE(countIn(copySpec, QStringLiteral("TURTANIM")), 1);
    QCOMPARE(countIn(copySpec, QStringLiteral("STOKKART")), 1);
    QCOMPARE(countIn(copySpec, QStringLiteral("DOKTORTANIM")), 1);
    for (const QString& table : kEmptied) {
        // Checks both sides for each table: the emptying must reach the copy and leave the five
        // rows of the main file alone.
        QCOMPARE(countIn(copySpec, table), 0);
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 5); // main unchanged
    }
    // The user fills in the new row and saves it.
    typeText(line(screen, "UNVANI"), QStringLiteral("Dördüncü Şube"));
    QVERIFY(screen.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT UNVANI FROM KOOPERATIF WHERE BLGLKODU = 4")).toString(),
             QStringLiteral("Dördüncü Şube"));
}

// A file already at the new centre's path is never overwritten. The refusal concerns the file
// only: the new row is stored and selected all the same.
void Institution::existingFileIsLeftUntouched() {
    DmFixture f;
    fill(f);
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    {
        // The inner block closes the file, so its text is on disk before the bytes are read for
        // the comparison.
        QFile other(copy);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("başka bir merkezin dosyası");
    }
    const QByteArray before = fileBytes(copy);
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    screen.newInstitution();
    // Exactly one warning, and further down no success message: the user must not be told that a
    // database was created.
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
    // The screen is shown first, so that the progress dialog appears over a visible window as it
    // does in use.
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    bool pressed = false;
    QString title;
    bool labelWhole = false;
    // Has to be set up before newInstitution(), which does not return until the work ends; the
    // callback runs while that call is still waiting.
    whenShown<QProgressDialog>([&](QProgressDialog* d) {
        pressed = true;
        // The title names the work; the label wraps within the dialog instead of being cut.
        title = d->windowTitle();
        auto* label = d->findChild<QLabel*>();
        // The text counts as whole when the height it needs at the label's current width is no
        // more than the label has, and the dialog itself still fits on the screen.
        labelWhole = label && label->wordWrap() && label->heightForWidth(label->width()) <= label->height() &&
                     d->width() <= d->screen()->availableGeometry().width();
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        ui::saveScreenshot(d, QStringLiteral(SCREENSHOT_DIR "/Yeni-ilerleme.png"));
        d->cancel();
    });
    screen.newInstitution();
    // Without this a dialog that never appeared would leave the later checks to fail for a reason
    // hard to see.
    QVERIFY(pressed);
    QCOMPARE(title, QStringLiteral("Yeni güzellik merkezinin veritabanı hazırlanıyor"));
    QVERIFY(labelWhole);
    QVERIFY2(f.messages.last().startsWith(QStringLiteral("Veritabanı hazırlama iptal edildi")),
             qPrintable(f.messages.last()));
    // Cancelling removes the file but keeps the row with code 4, still open for editing, as after
    // a refused file.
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
    // "Yeni" leaves the row in edit state, so the edit is dropped before the row is looked up
    // again and deleted.
    screen.dataset().cancel();
    screen.dataset().locate(4.0);
    // The answer is queued beforehand, because the delete question is asked and answered inside
    // deleteRecord().
    f.messages.answerNext(true);
    QVERIFY(screen.deleteRecord());
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KOOPERATIF WHERE BLGLKODU = 4")).toInt(), 0);
    QVERIFY(QFileInfo::exists(copy));
    // The file is not merely present: it still opens and holds the four rows it was made with.
    QCOMPARE(countIn(testsupport::specFor(copy), QStringLiteral("KOOPERATIF")), 4);
}

// One row per table of the schema, with the expectation taken from keptTables(), so a table added
// to the schema is checked without a change here.
void Institution::newCentreFileTableByTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("kept");
    const QStringList kept = institutionStore::keptTables();
    for (const auto* tables : {&schema::storedTables(), &schema::ownTables()})
        for (const schema::Table& t : *tables)
            QTest::newRow(qPrintable(t.name)) << t.name << kept.contains(t.name);
}

void Institution::newCentreFileTableByTable() {
    QFETCH(QString, table);
    QFETCH(bool, kept);
    // The first data row does the slow work for all the others: it fills the main database, runs
    // "Yeni" once and puts the copy aside. Later rows only count.
    if (!m_filled) {
        m_filled = std::make_unique<DmFixture>();
        DmFixture& f = *m_filled;
        fill(f);
        // Must follow fill(): each table then holds at least one row, without which an empty table
        // in the copy would prove nothing.
        fillEveryTable(f);
        // What the kept tables carry of secrets, and the number claims of the customers.
        f.exec(QStringLiteral("UPDATE KOOPERATIF SET FAX = 'eskiparola'"));
        // Three claims with different fates: the KART and BORC scopes belong to customers and go,
        // the TURTANIM scope belongs to a definition table and stays.
        f.exec(QStringLiteral("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES ('KART.SIRA', 5)"));
        f.exec(QStringLiteral("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES ('BORC.SIRA|KARTID=0', 9)"));
        f.exec(QStringLiteral("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES ('TURTANIM.SIRA', 2)"));
        Tfrmkoop screen(*f.dm);
        QVERIFY(screen.openTable());
        screen.action(Command::New)->trigger();
        m_messages = f.messages.texts();
        // Kept aside: every test starts without the copies of the one before.
        const QString folder = testsupport::scratchDir() + QStringLiteral("/tables");
        QVERIFY(QDir().mkpath(folder));
        // Code 8 follows from the data: fill() stores codes 1 to 3, fillEveryTable() adds 7, and
        // "Yeni" takes the next one.
        m_copy = folder + QStringLiteral("/LavKoop8.GDB");
        QVERIFY(QFile::rename(besideMain(f.path, QStringLiteral("LavKoop8.GDB")), m_copy));
    }
    QCOMPARE(m_messages, QStringList{kCreated});
    DmFixture& f = *m_filled;
    // Counted after "Yeni", so for KOOPERATIF it includes the new row, which the copy has too.
    const int inMain = f.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    QVERIFY2(inMain > 0, "every table holds a row in the main file");
    // The number claims of the customers and their lines go with them (below).
    const int claimsGone = table == QLatin1String("LAV_NUMARA") ? 2 : 0;
    // countIn takes whatever follows FROM, which is why the quotes are added here and why other
    // calls can append a WHERE. For LAV_NUMARA the copy must hold two rows fewer than the main
    // file.
    QCOMPARE(countIn(testsupport::specFor(m_copy), QLatin1Char('"') + table + QLatin1Char('"')),
             kept ? inMain - claimsGone : 0);
    if (table == QLatin1String("KOOPERATIF")) {
        QCOMPARE(countIn(testsupport::specFor(m_copy), QStringLiteral("KOOPERATIF WHERE FAX IS NOT NULL")),
                 0);
        // In numbers: the main file has the codes 1, 2, 3, 7 and 8. The first four got a FAX value
        // before "Yeni" and keep it, so 5 - 1 = 4 rows match, while the copy has none.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KOOPERATIF WHERE FAX IS NOT NULL")).toInt(),
                 inMain - 1); // the main file keeps its own (all but the new row)
    } else if (table == QLatin1String("DOKTORTANIM")) {
        // Every column was given a value in the main file, so an empty PAROLA in the copy shows
        // that it was cleared; the next check shows that the doctors themselves came along.
        QCOMPARE(
            countIn(testsupport::specFor(m_copy), QStringLiteral("DOKTORTANIM WHERE PAROLA IS NOT NULL")), 0);
        QCOMPARE(countIn(testsupport::specFor(m_copy), QStringLiteral("DOKTORTANIM WHERE AD = 'Elif'")), 1);
    } else if (table == QLatin1String("LAV_NUMARA")) {
        // The customers' numbers start again; the definitions keep theirs.
        QCOMPARE(countIn(testsupport::specFor(m_copy),
                         QStringLiteral("LAV_NUMARA WHERE KAPSAM STARTING WITH 'KART.' OR KAPSAM "
                                        "STARTING WITH 'BORC.'")),
                 0);
        QCOMPARE(countIn(testsupport::specFor(m_copy),
                         QStringLiteral("LAV_NUMARA WHERE KAPSAM = 'TURTANIM.SIRA'")),
                 1);
    }
}

void Institution::newCentreFileIsPrivateAndComplete() {
    DmFixture f;
    fill(f);
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    screen.action(Command::New)->trigger();
    QCOMPARE(f.messages.texts(), QStringList{kCreated});
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
    // The mask drops the file type bits. The comparison is exact: read and write for the owner,
    // and any right for the group or others fails.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // Nothing half made beside it: the file was built under a hidden name and renamed.
    QCOMPARE(QDir(QFileInfo(copy).absolutePath())
                 .entryList({QStringLiteral(".LavKoop*")}, QDir::Files | QDir::Hidden),
             QStringList());
    // The new centre opens its file with the first-use login: no user of the first centre is in it.
    QCOMPARE(countIn(testsupport::specFor(copy), QStringLiteral("PERSONEL")), 0);
}

void Institution::deleteRefusals_data() {
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("refusal"); // the warning's start; empty: the delete question follows
    QTest::newRow("first row, installation settings")
        << 1.0 << "2"
        << "Bu güzellik merkezi silinemez: ilk güzellik merkezinin kaydı";
    // Both reasons apply to this row; the refusal for the first institution has to win over the
    // one for the institution in use.
    QTest::newRow("first row, also in use") << 1.0 << "1"
                                            << "Bu güzellik merkezi silinemez: ilk";
    QTest::newRow("the one the session works on")
        << 2.0 << "2"
        << "Bu güzellik merkezi şu anda üzerinde çalışılan merkez olduğu için silinemez.";
    QTest::newRow("another one") << 3.0 << "2"
                                 << "";
}

void Institution::deleteRefusals() {
    QFETCH(double, code);
    QFETCH(QString, session);
    QFETCH(QString, refusal);
    DmFixture f;
    fill(f);
    // Gives row 1 installation settings whose loss would show; the end of the test checks that
    // REGISTER is still there.
    f.exec(QStringLiteral("UPDATE KOOPERATIF SET REGISTER = 'sunucu', TEL1 = 'ONLİNE' WHERE BLGLKODU = 1"));
    // The code of the institution the session works on is text here, while the row's key is a
    // number, so the screen has to match "2" with 2.0.
    f.dm->InstitutionCode = session;
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    QVERIFY(screen.dataset().locate(code));
    // Yes is queued for the refused rows as well: if the question were asked by mistake, the row
    // would really go and the count below would be 0.
    f.messages.answerNext(true);
    screen.action(Command::Delete)->trigger();
    const int left =
        f.scalar(QStringLiteral("SELECT COUNT(*) FROM KOOPERATIF WHERE BLGLKODU = ?"), {code}).toInt();
    // An empty refusal marks the row that may be deleted: one question, then the row is gone.
    if (refusal.isEmpty()) {
        QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question).size(), 1);
        QCOMPARE(left, 0);
        return;
    }
    // Refused before the question, with the reason; nothing is deleted.
    QVERIFY(f.messages.texts(testsupport::RecordingMessages::Kind::Question).isEmpty());
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
    QVERIFY2(f.messages.last().startsWith(refusal), qPrintable(f.messages.last()));
    QCOMPARE(left, 1);
    QCOMPARE(f.scalar(QStringLiteral("SELECT REGISTER FROM KOOPERATIF WHERE BLGLKODU = 1")).toString(),
             QStringLiteral("sunucu"));
}

void Institution::halfMadeCopyThatStaysIsNamed() {
    // A folder where files can be made but not removed or renamed (append-only, root's chattr):
    // the copy is made under its hidden name, cannot be put in place, and cannot be removed.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("chattr")).isEmpty())
        QSKIP("only root can make a folder whose files cannot be removed (chattr +a)");
    // DmFixture puts its database into the shared scratch folder, so this test builds its own
    // Settings and Tdm around a file in a folder that can be locked.
    const QString folder = testsupport::scratchDir() + QStringLiteral("/kalici");
    QVERIFY(QDir().mkpath(folder));
    const QString main = folder + QStringLiteral("/LAVKOOP.GDB");
    QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), main));
    // The settings stay outside that folder: the screen writes this workstation's key into them,
    // which an append-only folder would refuse (a settings folder is never one).
    Settings settings(testsupport::scratchDir() + QStringLiteral("/kalici-lavinta.ini"));
    settings.setDatabasePath(main);
    testsupport::RecordingMessages messages;
    Tdm dm(settings, messages);
    QString error;
    QVERIFY2(dm.open(&error), qPrintable(error));
    // The data is filled in before the folder is locked, and the whole set is stored as one unit
    // of work.
    QVERIFY(db::runUnit(dm.database(), [](db::Work& w) {
        fillInstitutionData([&](const QString& sql, const db::Params& p) { w.exec(sql, p); });
    }));
    // True only when chattr ran and ended with exit code 0; a file system without the attribute
    // gives false.
    const auto chattr = [&](const char* flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), folder}) == 0;
    };
    // The attribute binds the folder's entries only: the main file in it can still be written, so
    // the new row is stored and the failure comes at the rename.
    if (!chattr("+a"))
        QSKIP("the file system of the scratch folder has no append-only folders");
    {
        Tfrmkoop screen(dm);
        QVERIFY(screen.openTable());
        screen.action(Command::New)->trigger();
    }
    // Taken off before the checks, so that a failing one does not leave a folder behind that
    // cannot be cleaned up.
    QVERIFY(chattr("-a"));
    // The half-made file has a leading dot and an extra ending after .GDB, so QDir::Hidden is
    // needed to see it.
    const QStringList left =
        QDir(folder).entryList({QStringLiteral(".LavKoop4.GDB.*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), 1);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/LavKoop4.GDB")));
    QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
    // The message must give the full path of the leftover, since a hidden file would otherwise be
    // hard for the user to find.
    QVERIFY2(messages.last().contains(QStringLiteral("Yarım kalan veritabanı dosyası silinemedi")),
             qPrintable(messages.last()));
    QVERIFY2(messages.last().contains(folder + QStringLiteral("/") + left.first()),
             qPrintable(messages.last()));
    QVERIFY(QFile::remove(folder + QStringLiteral("/") + left.first()));
}

// The three signals must end the program in the same orderly way, each in a worker of its own.
void Institution::sessionEndCancelsTheCopy_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("kill (SIGTERM)") << SIGTERM;
    QTest::newRow("Ctrl+C (SIGINT)") << SIGINT;
    QTest::newRow("session ends (SIGHUP)") << SIGHUP;
}

void Institution::sessionEndCancelsTheCopy() {
    QFETCH(int, signal);
    // A main file whose copy takes a while: many services.
    static const QString filled = [] {
        const QString path = testsupport::freshDatabaseFile();
        QString error;
        if (!db::openConnection(QStringLiteral("filling"), testsupport::specFor(path), &error))
            qFatal("%s", qPrintable(error));
        const db::Outcome o = db::runUnit(
            QSqlDatabase::database(QStringLiteral("filling"), false),
            [](db::Work& w) {
                fillInstitutionData([&](const QString& sql, const db::Params& p) { w.exec(sql, p); });
                // Starts at 2 because the filled data already has one service; 299,999 inserts
                // bring the table to 300,000 rows. The loop runs inside the server, which saves a
                // round trip per row.
                w.exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 2; BEGIN WHILE (i <= 300000) DO BEGIN "
                    "INSERT INTO TURTANIM (SIRA, TURAD, ACIKLAMA, GRUPAD, FIYATI) VALUES (:i, "
                    "'HZM-' || :i, 'Hizmet ' || :i, 'Lazer Epilasyon', 100); i = i + 1; END END"));
            },
            {.lockWaitSeconds = 0}); // one long statement on a file nobody else has open
        // Closed before the file is copied below, so that the copy does not catch the database in
        // the middle of its use.
        db::closeConnection(QStringLiteral("filling"));
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return path;
    }();
    // Gives each signal a folder of its own, so that files left by one worker cannot be taken for
    // those of the next.
    static int n = 0;
    const QString folder = testsupport::scratchDir() + QStringLiteral("/signal%1").arg(++n);
    QVERIFY(QDir().mkpath(folder));
    const QString main = folder + QStringLiteral("/LAVKOOP.GDB");
    QVERIFY(QFile::copy(filled, main));
    const QString settings = folder + QStringLiteral("/lavinta.ini");
    // The worker is given only the settings file and finds the database through the path stored
    // here.
    Settings(settings).setDatabasePath(main);

    QProcess worker;
    // Errors of the worker go straight to the test's own output, while its standard output stays
    // apart to be searched for the agreed words.
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(INSTITUTION_WORKER), {settings});
    QVERIFY(worker.waitForStarted());
    QByteArray said;
    // The output is collected, since a word may arrive in pieces. The loop ends with "copying",
    // with the worker's exit or after 30 seconds of silence.
    while (!said.contains("copying") && worker.state() == QProcess::Running && worker.waitForReadyRead(30000))
        said += worker.readAllStandardOutput();
    QVERIFY2(said.contains("copying"), said.constData());
    QTest::qWait(300); // well into the copy
    QCOMPARE(::kill(pid_t(worker.processId()), signal), 0);
    QVERIFY2(worker.waitForFinished(20000), "the program kept running after the signal");
    said += worker.readAllStandardOutput();
    // A signal left to its default action would be reported as a crash, so a normal exit with code
    // 0 shows that the program handled it and left its event loop.
    QCOMPARE(worker.exitStatus(), QProcess::NormalExit);
    QCOMPARE(worker.exitCode(), 0);
    QVERIFY2(said.contains("ended"), said.constData());
    // The copy stopped where it was: no file at the path, nothing half made beside it.
    QVERIFY2(said.contains("Veritabanı hazırlama iptal edildi; yarım kalan dosya silindi."),
             said.constData());
    // Case matters here: LAVKOOP.GDB lies in the same folder and would match otherwise. The
    // leading star also catches the hidden name used during the copy.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*LavKoop*")},
                                    QDir::Files | QDir::Hidden | QDir::CaseSensitive),
             QStringList());
    // The new institution's row stays in the main file, just as when the user presses cancel.
    QCOMPARE(countIn(testsupport::specFor(main), QStringLiteral("KOOPERATIF WHERE BLGLKODU = 4")), 1);
}

void Institution::smtpPasswordIsSealedAndReadsBack() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Merkez')"));
    const QString secret = QStringLiteral("Smtp.Şifre-9");
    {
        Tfrmkoop screen(*f.dm);
        screen.show();
        // The focus checks below need an active window; without one QApplication::focusWidget()
        // returns null.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The mail page has to be in front, because a widget on a hidden page cannot take the
        // focus.
        screen.pages()->setCurrentIndex(Tfrmkoop::MailPage);
        QCOMPARE(screen.passwordEdit()->echoMode(), QLineEdit::Password);
        // The old password column is kept out of the dataset, so the password does not travel with
        // the ordinary fields of the row.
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
        // After saving the field is empty again, so an empty field has to mean "unchanged" and not
        // "delete the password", as the second save shows.
        QVERIFY(screen.passwordEdit()->text().isEmpty());
        // Saving again without typing keeps it.
        typeText(line(screen, "DOGYER"), QStringLiteral("muhasebe@example.com"));
        QVERIFY(screen.save());
    }
    QVERIFY(f.scalar(QStringLiteral("SELECT FAX FROM KOOPERATIF")).isNull());
    // The scope carries the institution's code, so each institution has its own entry: code 1
    // gives "SMTP 1".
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
    // The variable still held the password from the successful read, so a failed read has to clear
    // it.
    QVERIFY(read.isEmpty());
    // Deleting the institution takes its password along.
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    f.messages.answerNext(true);
    QVERIFY(screen.deleteRecord());
    // Counts the whole table: the institution's sealed password was its only entry.
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI")).toInt(), 0);
}

void Institution::legacyClearPasswordStillReadsAndIsSealedBySave() {
    DmFixture f;
    f.exec(
        QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, FAX) VALUES (1, 'Merkez', 'eskiparola')"));
    QString read;
    // A password that still stands in clear text in FAX is readable before any save has moved it.
    QVERIFY(smtpPassword::read(f.other(), f.dm->secrets(), 1, &read));
    QCOMPARE(read, QStringLiteral("eskiparola"));
    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    QVERIFY(screen.passwordEdit()->text().isEmpty());
    // Any change will do: the password field is left alone, yet the save moves the old value into
    // the sealed store and empties FAX.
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
    // The first entry is blank and stands for no period; the years after it end with 2020.
    QCOMPARE(period->itemText(0), QString());
    QCOMPARE(period->itemText(period->count() - 1), QStringLiteral("2020"));
    period->setCurrentIndex(period->findText(QStringLiteral("2015")));
    // Qt sends activated() only when a user picks an entry, not on setCurrentIndex(), so the test
    // sends it by hand.
    emit period->activated(period->currentIndex());
    // The file choice is queued first, because the click asks for a file and uses the answer at
    // once.
    f.messages.answerFile(file);
    screen.logoButton()->click();
    QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
    QVERIFY(screen.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT DONEM FROM KOOPERATIF")).toInt(), 2015);
    const QByteArray stored = f.scalar(QStringLiteral("SELECT LOGO FROM KOOPERATIF")).toByteArray();
    // The chosen file is a PNG, but the column holds a bitmap, which begins with "BM"; the pixel
    // check shows that the colour survived the conversion.
    QVERIFY(stored.startsWith("BM"));
    QCOMPARE(QImage::fromData(stored).pixelColor(3, 3), QColor(20, 120, 200));
    // Picking the blank entry must store NULL, not 0 or the earlier 2015.
    period->setCurrentIndex(0);
    emit period->activated(0);
    QVERIFY(screen.save());
    QVERIFY(f.scalar(QStringLiteral("SELECT DONEM FROM KOOPERATIF")).isNull());
}

// Fills the fields with long, realistic Turkish text so that cut-off labels would show. Only the
// saving is checked; the pictures are for a person to look at.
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
