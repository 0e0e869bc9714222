/*
 * Exercises the SQL console screen and the rules behind it. The rule tests call plain functions
 * with tables of inputs. The screen tests fill a DmFixture, build a Tfrmsql on its data module,
 * put text in the editor and run it, then look at the outcome from outside: the database through
 * the fixture's queries, the recorded messages, and the statementCommitted signal. The fixture is
 * declared before the screen, so it outlives it. Answers to questions are queued in the fixture's
 * messages before the call that asks.
 */
#include "console/ConsoleRules.h"
#include "console/Tfrmsql.h"
#include "tests/support/DmFixture.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using testsupport::RecordingMessages;

namespace {
// Numbers run from 1 to count and names from "Uzman 1", and later checks rely on that: with three
// rows SIRA adds up to 6, and the prefix "Uzman" marks a row no statement has renamed. The inserts
// share one unit, also for the 1100 rows of the paging test.
void addPractitioners(DmFixture& f, int count) {
    f.inOneUnit([&] {
        for (int i = 1; i <= count; ++i)
            f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (?, ?)"),
                   {i, QStringLiteral("Uzman %1").arg(i)});
    });
}

// setPlainText replaces the whole text, so several calls on one screen do not add up. The result
// is that of run(): true for a statement that went through, false for one that was refused or
// failed.
bool runTyped(Tfrmsql& screen, const QString& text) {
    screen.editor()->setPlainText(text);
    return screen.run();
}
} // namespace

// QtTest runs the private slots in the order declared here. A slot whose name ends in _data only
// supplies rows, and its partner then runs once for each row.
class Console : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transactionControl_data();
    void transactionControl();
    void passwords_data();
    void passwords();
    void admit_data();
    void admit();
    void updateIsCommittedAtOnce();
    void failingStatementChangesNothing_data();
    void failingStatementChangesNothing();
    void typedCommitIsRefused();
    void queryRowsAreShownInPages();
    void queryRowsExportToCsv();
    void upgradeOnOldLayoutAndAgain();
};

// The decision rests on the leading words after comments, not on a word found somewhere in the
// text. SET alone is not enough to refuse: SET TRANSACTION is refused, SET GENERATOR passes.
// COMMIT inside a quoted value passes too. Empty text is not refused here; running it fails later
// with an error of its own.
void Console::transactionControl_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("commit") << "commit" << true;
    QTest::newRow("commit work after a comment") << "/* bitti */\n  COMMIT WORK" << true;
    QTest::newRow("rollback after a line comment") << "-- geri al\nrollback" << true;
    QTest::newRow("set transaction") << "SET TRANSACTION READ ONLY" << true;
    QTest::newRow("savepoint") << "savepoint a" << true;
    QTest::newRow("set generator") << "SET GENERATOR G TO 1" << false;
    QTest::newRow("update naming commit") << "UPDATE KART SET ADI = 'COMMIT'" << false;
    QTest::newRow("select") << "select * from KART" << false;
    QTest::newRow("empty") << "" << false;
}

void Console::transactionControl() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QCOMPARE(console::controlsTransaction(text), refused);
}

// Equality is exact in length, case and non-ASCII letters. The "prefix" and "longer" rows differ
// from the stored text only by length, so a comparison that stopped at the end of the shorter one
// would fail them.
void Console::passwords_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << "masterkey"
                           << "masterkey" << true;
    QTest::newRow("Turkish letters") << "Şifre.İğ"
                                     << "Şifre.İğ" << true;
    QTest::newRow("prefix") << "master"
                            << "masterkey" << false;
    QTest::newRow("longer") << "masterkeys"
                            << "masterkey" << false;
    QTest::newRow("case") << "MASTERKEY"
                          << "masterkey" << false;
    QTest::newRow("empty typed") << ""
                                 << "masterkey" << false;
}

void Console::passwords() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, same);
    QCOMPARE(console::samePassword(typed, stored), same);
}

// The variants carry three cases. A default-constructed QVariant is invalid, while
// QVariant(QString()) is valid and holds an empty text. That keeps "called off" apart from "typed
// nothing", and "not configured" apart from "configured as empty".
void Console::admit_data() {
    QTest::addColumn<QVariant>("configured"); // invalid: the default
    QTest::addColumn<QVariant>("typed");      // invalid: the question was called off
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<bool>("warned");
    const QVariant byDefault;
    QTest::newRow("default password") << byDefault << QVariant("masterkey") << true << false;
    QTest::newRow("wrong password") << byDefault << QVariant("masterkex") << false << true;
    // Calling the question off is refused without a warning; only a wrong answer or an empty
    // configured password brings one.
    QTest::newRow("called off") << byDefault << QVariant() << false << false;
    QTest::newRow("password of the settings")
        << QVariant("Gizli.2026") << QVariant("Gizli.2026") << true << false;
    QTest::newRow("default no longer valid")
        << QVariant("Gizli.2026") << QVariant("masterkey") << false << true;
    // No password in the settings: the console does not open on an empty one, and asks for none.
    QTest::newRow("empty in the settings") << QVariant(QString()) << QVariant(QString()) << false << true;
}

// Settings and answer are both in place before admit runs, because it reads the password and asks
// within the one call.
void Console::admit() {
    QFETCH(QVariant, configured);
    QFETCH(QVariant, typed);
    QFETCH(bool, admitted);
    QFETCH(bool, warned);
    DmFixture f;
    if (configured.isValid())
        f.settings->setValue(QStringLiteral("sunucu/parola"), configured.toString());
    // nullopt plays the part of a closed question; an empty string would be an answer.
    f.messages.answerText(typed.isValid() ? std::optional<QString>(typed.toString()) : std::nullopt);
    QCOMPARE(Tfrmsql::admit(*f.dm, nullptr), admitted);
    // Whether a question is expected follows from the password in force and not from a data
    // column: with an empty one there must be no question at all, even though an answer is queued.
    const bool asked = !f.settings->adminPassword().isEmpty();
    QCOMPARE(f.messages.textQuestions().size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(f.messages.textQuestions().first().masked);
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Warning).size(), warned ? 1 : 0);
    // The password is never shown back, whatever was typed.
    const QString stored = f.settings->adminPassword();
    // The isEmpty test is needed because contains() with an empty string is true for any text, so
    // the warning of the empty-settings row would otherwise fail here.
    for (const QString& text : f.messages.texts())
        QVERIFY2(stored.isEmpty() || !text.contains(stored), qPrintable(text));
}

// Runs two statements on one screen: the update checks the commit, the message and the signal, the
// delete adds a second entry to the trail. The trail is looked up by METIN, so the two texts have
// to differ.
void Console::updateIsCommittedAtOnce() {
    DmFixture f;
    addPractitioners(f, 3);
    Tfrmsql screen(*f.dm);
    QSignalSpy committed(&screen, &Tfrmsql::statementCommitted);
    // SIRA >= 2 hits rows 2 and 3 of the three, which is where the expected 2 comes from in the
    // table, the status text, the signal and the trail.
    const QString text = QStringLiteral("UPDATE DOKTORTANIM SET AD = 'Şule Yıldırım' WHERE SIRA >= 2");
    QVERIFY(runTyped(screen, text));
    // Another workstation sees the change at once: nothing waits for a later commit.
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOKTORTANIM WHERE AD = 'Şule Yıldırım'")).toInt(),
             2);
    QVERIFY(screen.status()->text().contains(QStringLiteral("2 satır etkilendi")));
    QCOMPARE(committed.size(), 1);
    QCOMPARE(committed.first().at(0).toString(), text);
    QCOMPARE(committed.first().at(1).toLongLong(), 2);
    QVERIFY(f.messages.texts(RecordingMessages::Kind::Error).isEmpty());
    // The statement is in the trail of changes, by the session's user, with the rows it touched.
    f.dm->UserFullName = QStringLiteral("Derya Aksoy");
    const QString second = QStringLiteral("DELETE FROM DOKTORTANIM WHERE SIRA = 3");
    QVERIFY(runTyped(screen, second));
    QCOMPARE(
        f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI WHERE ISLEM = 'konsol'")).toInt(), 2);
    QCOMPARE(f.scalar(QStringLiteral("SELECT SATIR FROM LAV_ISLEM_GECMISI WHERE METIN = ?"), {text}).toInt(),
             2);
    QCOMPARE(f.scalar(QStringLiteral("SELECT KULLANICI FROM LAV_ISLEM_GECMISI WHERE METIN = ?"), {second})
                 .toString(),
             QStringLiteral("Derya Aksoy"));
}

void Console::failingStatementChangesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("serverSays");
    // Two statements are one text, which the server refuses as a whole.
    QTest::newRow("two statements") << "UPDATE DOKTORTANIM SET AD = 'X'; DELETE FROM DOKTORTANIM"
                                    << "Token unknown";
    // The first row is updated before the second fails: the unit takes the first back too.
    QTest::newRow("fails halfway") << "UPDATE DOKTORTANIM SET AD = 'X', SIRA = 1 / (SIRA - 2)"
                                   << "divide by zero";
    QTest::newRow("unknown table") << "DELETE FROM YOKTABLO"
                                   << "YOKTABLO";
    // A text of comments only counts as empty, so this row and the next expect the same word.
    QTest::newRow("empty text") << ""
                                << "boş";
    QTest::newRow("only a comment") << "/* yok */ -- yok"
                                    << "boş";
}

// Shared check for texts that must fail: run() returns false, exactly one error is shown, and
// table, signal and trail look as if nothing had been typed.
void Console::failingStatementChangesNothing() {
    QFETCH(QString, text);
    QFETCH(QString, serverSays);
    DmFixture f;
    addPractitioners(f, 3);
    Tfrmsql screen(*f.dm);
    QSignalSpy committed(&screen, &Tfrmsql::statementCommitted);
    QVERIFY(!runTyped(screen, text));
    const QStringList errors = f.messages.texts(RecordingMessages::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(serverSays, Qt::CaseInsensitive), qPrintable(errors.first()));
    QCOMPARE(
        f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOKTORTANIM WHERE AD STARTING WITH 'Uzman'")).toInt(),
        3);
    // 1 + 2 + 3 = 6. Had the halfway statement kept row 1, with 1 / (1 - 2) = -1, the sum would be
    // 4.
    QCOMPARE(f.scalar(QStringLiteral("SELECT SUM(SIRA) FROM DOKTORTANIM")).toInt(), 6);
    QVERIFY(committed.isEmpty());
    // A statement that changed nothing leaves no entry in the trail either.
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI")).toInt(), 0);
    // The connection goes on working after the failure.
    QVERIFY(runTyped(screen, QStringLiteral("DELETE FROM DOKTORTANIM WHERE SIRA = 3")));
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOKTORTANIM")).toInt(), 2);
}

// A typed COMMIT is stopped with a warning, not with a server error. The query afterwards succeeds
// even on an empty table, since COUNT(*) still gives one row.
void Console::typedCommitIsRefused() {
    DmFixture f;
    Tfrmsql screen(*f.dm);
    QVERIFY(!runTyped(screen, QStringLiteral("COMMIT")));
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Warning).size(), 1);
    // The session's connection still works.
    QVERIFY(runTyped(screen, QStringLiteral("SELECT COUNT(*) FROM KART")));
}

// The 1100 rows in descending order make pages that can be told apart by their first row: 1100 to
// 601, 600 to 101, then 100 to 1. The literal numbers below hold only for a page of 500 rows, so
// changing console::kPageRows means changing them too.
void Console::queryRowsAreShownInPages() {
    DmFixture f;
    addPractitioners(f, 1100);
    Tfrmsql screen(*f.dm);
    QSignalSpy committed(&screen, &Tfrmsql::statementCommitted);
    QVERIFY(runTyped(screen, QStringLiteral("select SIRA, AD from DOKTORTANIM order by SIRA desc")));
    // Fetched once and read after page changes and after a second query, so the screen has to
    // refill this model and not replace it.
    QAbstractItemModel* rows = screen.rows();
    QCOMPARE(rows->columnCount(), 2);
    QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("SIRA"));
    QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("AD"));
    QCOMPARE(rows->rowCount(), console::kPageRows);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("1100"));
    QCOMPARE(rows->index(0, 1).data().toString(), QStringLiteral("Uzman 1100"));
    // For a query the signal carries the rows of the first page, not the 1100 of the whole result.
    QCOMPARE(committed.first().at(1).toLongLong(), console::kPageRows);

    QVERIFY(screen.nextPage());
    QCOMPARE(rows->rowCount(), console::kPageRows);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("600"));
    // Row captions count through the whole result, so the second page starts at 501.
    QCOMPARE(rows->headerData(0, Qt::Vertical).toString(), QStringLiteral("501"));
    QVERIFY(screen.nextPage());
    QCOMPARE(rows->rowCount(), 100);
    QCOMPARE(rows->index(99, 0).data().toString(), QStringLiteral("1"));
    // A refused nextPage must not move the position: going back from page 3 then lands on page 2,
    // which starts at 600.
    QVERIFY(!screen.nextPage());
    QVERIFY(screen.previousPage());
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("600"));

    // A query without rows empties the grid and says so.
    QVERIFY(runTyped(screen, QStringLiteral("select AD from DOKTORTANIM where SIRA = 0")));
    QCOMPARE(rows->rowCount(), 0);
    QCOMPARE(screen.status()->text(), QStringLiteral("Sorgu hiç satır döndürmedi."));
}

// 700 rows are more than one page, so the export has to go past what the grid holds.
void Console::queryRowsExportToCsv() {
    DmFixture f;
    addPractitioners(f, 700);
    Tfrmsql screen(*f.dm);
    QVERIFY(runTyped(screen, QStringLiteral("SELECT SIRA, AD FROM DOKTORTANIM ORDER BY SIRA")));
    const QString path = testsupport::scratchDir() + QStringLiteral("/sorgu.csv");
    f.messages.answerFile(path);
    QVERIFY(screen.exportRows(ui::ExportFormat::Csv));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 701); // every row, not only the page shown, under the captions
    // Only the end of the caption line is compared, so characters ahead of the first caption would
    // not fail the test.
    QVERIFY(lines.first().endsWith(QStringLiteral("SIRA;AD")));
    // Index 0 holds the captions, so line n holds the row with SIRA n.
    QCOMPARE(lines.at(700), QStringLiteral("700;Uzman 700"));
}

// Dropping the column recreates an older table layout. The column count in the system tables is 0
// before the upgrade and 1 after it, independent of what the messages claim.
void Console::upgradeOnOldLayoutAndAgain() {
    DmFixture f;
    // Compared as a whole string, so it has to match the message letter for letter, spelling
    // included.
    const QString added = QStringLiteral("Daire Kayıta Kiracı Meslek adlı Yeni Alanı Eklenecektir.");
    const QString columnCount =
        QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KART' AND "
                       "RDB$FIELD_NAME = 'KIRACIMESLEK'");
    f.exec(QStringLiteral("ALTER TABLE KART DROP KIRACIMESLEK"));
    QCOMPARE(f.scalar(columnCount).toInt(), 0);
    Tfrmsql screen(*f.dm);
    QVERIFY(screen.upgrade());
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Information).count(added), 1);
    QCOMPARE(f.scalar(columnCount).toInt(), 1);
    QVERIFY(f.messages.texts(RecordingMessages::Kind::Error).isEmpty());

    // A second press finds nothing left to add and stops at nothing.
    f.messages.clear();
    QVERIFY(screen.upgrade());
    QVERIFY(!f.messages.texts().contains(added));
    QVERIFY(f.messages.texts(RecordingMessages::Kind::Error).isEmpty());
    // Naming the column is the point: the statement would fail if the column were missing, even
    // where it matches no row.
    QVERIFY(runTyped(screen, QStringLiteral("UPDATE KART SET KIRACIMESLEK = 'Öğretmen'")));
}

QTEST_MAIN(Console)
#include "tst_console.moc"
