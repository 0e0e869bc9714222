/*
 * Starts the program's database layer in many conditions and checks what is on disk and what the
 * user is told afterwards. Where a test only needs a result or a message, it builds Settings and
 * Tdm in this process; where a start has to be killed, signalled or run under another user id, it
 * launches a worker program and follows its output. A settings file in the test's own folder
 * carries the database path to either of them. Results are read back through short connections of
 * their own, opened by scalar(), so a Tdm is usually ended in an inner block before the file is
 * examined.
 */
#include "db/NextNumber.h"
#include "db/UnitOfWork.h"
#include "schema/Schema.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using Kind = testsupport::RecordingMessages::Kind;

namespace {
// The program's own indexes: those on stored tables and those of its own tables.
int ownIndexCount() {
    // Both lists are needed: the indexes in ownIndexes() stand on stored tables and can be dropped
    // one by one, as olderFile() does, while those listed in ownTables() disappear with their
    // table.
    int n = int(schema::ownIndexes().size());
    for (const schema::Table& t : schema::ownTables())
        n += int(t.indexes.size());
    return n;
}

// A folder of its own per test case.
QString caseDir(const QString& name) {
    // The counter runs on over all calls in the process, so two data rows that pass the same name
    // still get different folders, for example start3-missing and start4-missing.
    static int n = 0;
    QString dir = testsupport::scratchDir() + QStringLiteral("/start%1-%2").arg(++n).arg(name);
    QDir().mkpath(dir);
    return dir;
}

// A settings file that names the database, as a later start finds it.
QString writeSettings(const QString& folder, const QString& databasePath) {
    QString file = folder + QStringLiteral("/lavinta.ini");
    // This object ends with the function. The callers go on with the path alone and read the file
    // again, either through a Settings of their own or in the worker process.
    Settings s(file);
    s.setDatabasePath(databasePath);
    return file;
}

// Runs one statement as a unit of work of its own, so a failure does not touch the statements run
// before it. It only warns and returns false; a caller that depends on the statement has to check
// the result.
bool run(QSqlDatabase db, const QString& sql, const db::Params& params = {}) {
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) { w.exec(sql, params); });
    if (!o)
        qWarning("%s: %s", qPrintable(sql), qPrintable(o.serverError));
    return o.ok;
}

// Reads one value over a separate connection that is closed again before returning, so the test
// does not hold the file afterwards. Errors end the run with qFatal because QVERIFY returns
// nothing and therefore cannot be used in a function that returns a value.
QVariant scalar(const QString& path, const QString& sql) {
    QVariant v;
    QString error;
    if (!db::openConnection(QStringLiteral("peek"), testsupport::specFor(path), &error))
        qFatal("%s", qPrintable(error));
    // The QSqlDatabase handle is a temporary that is gone at the end of this statement, so no copy
    // of it is left when the connection is closed below. The argument false keeps Qt from opening
    // the connection by itself.
    const db::Outcome o = db::runUnit(QSqlDatabase::database(QStringLiteral("peek"), false),
                                      [&](db::Work& w) { v = w.scalar(sql); });
    db::closeConnection(QStringLiteral("peek"));
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
    return v;
}

// RDB$RELATIONS lists the engine's system tables as well; flag 0 leaves the ones that were created
// in the file, which can then be compared with expectedTables().
int tableCount(const QString& path) {
    return scalar(path, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"))
        .toInt();
}

// A complete file holds both groups of tables, so a creation that stopped between them gives a
// smaller count.
int expectedTables() {
    return int(schema::storedTables().size() + schema::ownTables().size());
}

// Reads the worker's output until it says text, ends, or the time is up.
bool waitFor(QProcess& p, QByteArray& said, const QByteArray& text, int ms = 30000) {
    // The output is gathered in the caller's buffer, so a word that arrives in two reads, "rea"
    // and then "dy", is still found. Text read here cannot be read from the process again; the
    // caller has to keep the same buffer for later checks.
    if (!p.waitForStarted())
        return false;
    QElapsedTimer t;
    t.start();
    while (!said.contains(text) && t.elapsed() < ms) {
        // An ended worker says nothing more. What is left in the pipe is taken once and decides
        // the answer, so the loop does not run on until the time is up.
        if (p.state() != QProcess::Running && !p.waitForReadyRead(0)) {
            said += p.readAllStandardOutput();
            return said.contains(text);
        }
        // Waiting in slices of 50 ms lets the loop look at the clock and at the process state
        // again even when the worker stays silent.
        p.waitForReadyRead(50);
        said += p.readAllStandardOutput();
    }
    return said.contains(text);
}
} // namespace

// QtTest runs the slots in the order declared here. A slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row and fetches the columns by name.
class Start : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordinaryUserStartsWithUnwritableDefaultLockFolder();
    void signalEndsTheProgramCleanly_data();
    void signalEndsTheProgramCleanly();
    void startKilledDuringCreationLeavesNoFileAtThePath();
    void missingDatabase_data();
    void missingDatabase();
    void unreadableSettingsFile_data();
    void unreadableSettingsFile();
    void relativeDatabasePathIsTakenFromTheSettingsFolder();
    void openErrorsAreTurkishWithThePath_data();
    void openErrorsAreTurkishWithThePath();
    void olderFile_data();
    void olderFile();
};

void Start::ordinaryUserStartsWithUnwritableDefaultLockFolder() {
    // An ordinary user cannot write the engine's default lock folder (/tmp/firebird, root or
    // firebird:firebird 0770). Run as root, the start drops to "nobody" to be such a user.
    uid_t uid = ::getuid();
    // These stay the ids of this process unless it is root. The comparison with getuid() in asUser
    // relies on that to decide whether the child has to change its user at all.
    gid_t gid = ::getgid();
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("no ordinary user to start as");
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    const QString dir = caseDir(QStringLiteral("user"));
    const QString tmp = dir + QStringLiteral("/tmp");
    // The worker gets this empty folder as its TMPDIR, so a lock folder found in it later can only
    // come from this start.
    QDir().mkpath(tmp);
    const QString path = dir + QStringLiteral("/LAVKOOP.GDB");
    QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), path));
    const QString settings = writeSettings(dir, path);
    // The files were made by this process and must belong to the user who opens them. Without root
    // this is a change to the ids they already have, which the system allows to the owner.
    for (const QString& f : {dir, tmp, path, settings})
        QCOMPARE(::chown(QFile::encodeName(f).constData(), uid, gid), 0);
    // The scratch folder above is the test's own; the worker must pass through it.
    ::chmod(QFile::encodeName(testsupport::scratchDir()).constData(), 0711);
    // The build folder may lie where that user cannot reach (a clone in root's home or under
    // mktemp -d, mode 0700): the user starts a copy of the worker from the scratch folder.
    const QString worker = testsupport::scratchDir() + QStringLiteral("/lav-start-worker");
    // QFile::copy does not overwrite, so copying again over a worker that is already there would
    // fail the check.
    if (!QFileInfo::exists(worker)) {
        QVERIFY(QFile::copy(QStringLiteral(START_WORKER), worker));
        // This is mode 0755. The copy belongs to the user running the tests, so after a drop from
        // root it is the read and execute right for others that lets the worker start.
        QVERIFY(QFile::setPermissions(worker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
    }
    // The modifier runs in the child between fork and exec, so the test process itself keeps its
    // rights and can still examine the files afterwards.
    const auto asUser = [uid, gid](QProcess& p) {
        if (uid != ::getuid())
            p.setChildProcessModifier([uid, gid] {
                // The group has to change first, since after setuid the process no longer has the
                // right to do it. On failure _exit leaves the child without running the exit
                // handlers copied from the parent, and 97 is not taken for success by the checks
                // of the exit code.
                if (::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(97);
            });
    };
    {
        // The question is put to the system as that user. Asked by root, the same check would not
        // show that a folder on the way is closed to others.
        QProcess reach;
        asUser(reach);
        reach.start(QStringLiteral("/usr/bin/test"), {QStringLiteral("-x"), worker});
        QVERIFY(reach.waitForFinished(10000));
        if (reach.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("the temporary folder %1 is closed to user %2, so there is no "
                                            "place the ordinary user can start the program from")
                                 .arg(QDir::tempPath())
                                 .arg(uid)));
    }

    QProcess start;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these two variables inherited, the surroundings of the test run could decide where the
    // lock files go. They are removed so that TMPDIR is what counts for the folder looked up
    // below.
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    // Otherwise the worker would inherit the home of the user running the tests, which it may not
    // be allowed to enter after the drop.
    env.insert(QStringLiteral("HOME"), dir);
    start.setProcessEnvironment(env);
    asUser(start);
    start.start(worker, {QStringLiteral("start"), settings});
    QVERIFY(start.waitForFinished(60000));
    QVERIFY2(start.exitCode() == 0, start.readAllStandardError().constData());
    QVERIFY(start.readAllStandardOutput().contains("opened"));
    // The engine's lock files went to a private folder of that user.
    const QString lock = tmp + QStringLiteral("/lavinta-firebird-%1").arg(uid);
    struct stat st = {};
    // lstat looks at the name itself and does not follow a link, so a symbolic link to some folder
    // fails the S_ISDIR check.
    QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, uid);
    // The mask keeps the rights of group and others, which must all be off: 0700 gives 0 and
    // passes, 0750 gives 050 and fails.
    QCOMPARE(st.st_mode & 077, 0u);
    // An empty folder would mean that the engine put its files elsewhere. QDir::System is needed
    // to count special files such as pipes and sockets too.
    QVERIFY(!QDir(lock).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
}

void Start::signalEndsTheProgramCleanly_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("kill (SIGTERM)") << SIGTERM;
    QTest::newRow("Ctrl+C (SIGINT)") << SIGINT;
    QTest::newRow("session ends (SIGHUP)") << SIGHUP;
}

// The worker is stopped with one change saved and another one pending. Row 1 starts as ESKİ and
// eski; the worker's saved change goes to GRUPAD and the other column shows whether anything
// unsaved got through.
void Start::signalEndsTheProgramCleanly() {
    QFETCH(int, signal);
    const QString dir = caseDir(QStringLiteral("signal"));
    const QString path = testsupport::freshDatabaseFile();
    QString error;
    QVERIFY(db::openConnection(QStringLiteral("seed"), testsupport::specFor(path), &error));
    QVERIFY(run(QSqlDatabase::database(QStringLiteral("seed"), false),
                QStringLiteral("INSERT INTO GRUPTANIM (SIRA, GRUPAD, ACIKLAMA) VALUES (1, 'ESKİ', 'eski')")));
    // The seed connection is closed before the worker starts, so the test holds no connection of
    // its own while the signal is handled.
    db::closeConnection(QStringLiteral("seed"));

    QProcess card;
    card.start(QStringLiteral(START_WORKER), {QStringLiteral("card"), writeSettings(dir, path)});
    QByteArray said;
    // The signal may only be sent once the worker reports that it is ready; sent earlier, it would
    // meet a program that is still starting.
    QVERIFY2(waitFor(card, said, "ready"), card.readAllStandardError().constData());
    QCOMPARE(::kill(pid_t(card.processId()), signal), 0);
    QVERIFY2(card.waitForFinished(20000), "the program kept running after the signal");
    // waitFor() has already taken the first part of the output, so the rest is added to it before
    // the words are looked for.
    said += card.readAllStandardOutput();
    // A process that dies from an unhandled signal is reported as CrashExit. NormalExit with code
    // 0 shows that the worker caught the signal and went through its own ending.
    QCOMPARE(card.exitStatus(), QProcess::NormalExit);
    QCOMPARE(card.exitCode(), 0);
    QVERIFY2(said.contains("closed"), said.constData());
    QVERIFY2(said.contains("attached"), said.constData());
    // The saved change is there, the pending one is not, not even in part; the file is free.
    QCOMPARE(scalar(path, QStringLiteral("SELECT GRUPAD FROM GRUPTANIM WHERE SIRA = 1")).toString(),
             QStringLiteral("KAYDEDİLDİ"));
    QCOMPARE(scalar(path, QStringLiteral("SELECT ACIKLAMA FROM GRUPTANIM WHERE SIRA = 1")).toString(),
             QStringLiteral("eski"));
}

// Interrupts the creation of a database with SIGKILL, which no program can catch, so no clean-up
// code of the worker runs. The path must then still be free, and the next start must both finish
// the job and remove the remains.
void Start::startKilledDuringCreationLeavesNoFileAtThePath() {
    const QString dir = caseDir(QStringLiteral("killed"));
    // The folder veri is not made here; the start has to make it. Until then the search below sees
    // an empty list, because QDir lists nothing for a folder that does not exist.
    const QString path = dir + QStringLiteral("/veri/LAVKOOP.GDB");
    const QString settings = writeSettings(dir, path);
    QProcess start;
    // A process killed in the middle of its work may leave the engine's shared lock files of its
    // lock folder in use; the other tests of this user must not wait behind them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/lock")));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir + QStringLiteral("/lock"));
    start.setProcessEnvironment(env);
    start.start(QStringLiteral(START_WORKER), {QStringLiteral("start"), settings});
    QVERIFY(start.waitForStarted());
    // Kill it as soon as the file being built appears.
    QElapsedTimer t;
    t.start();
    QStringList building;
    // The loop also ends when the time is up or the worker has finished by itself. Only a file
    // name in the list means that the kill came during the creation, which is checked after the
    // process is gone.
    while (building.isEmpty() && t.elapsed() < 30000 && start.state() == QProcess::Running) {
        // The file being built carries a leading dot and a changing ending, so it is found by
        // pattern and only with QDir::Hidden. The short sleep keeps the delay between its
        // appearance and the kill small.
        building = QDir(dir + QStringLiteral("/veri"))
                       .entryList({QStringLiteral(".LAVKOOP.GDB.*")}, QDir::Files | QDir::Hidden);
        QThread::msleep(5);
    }
    ::kill(pid_t(start.processId()), SIGKILL);
    start.waitForFinished(10000);
    QVERIFY2(!building.isEmpty(), "the creation ended before it could be interrupted");
    // If the worker already reported the database as open, the kill came too late and the checks
    // that follow would prove nothing.
    QVERIFY2(!start.readAllStandardOutput().contains("opened"), "the creation ended before the kill");
    QVERIFY(!QFileInfo::exists(path));

    // The next start makes a complete file at the path.
    Settings again(settings);
    testsupport::RecordingMessages messages;
    // The settings file exists but the database does not, so this start asks before it creates
    // one. The answer has to be queued before open().
    messages.answerNext(true);
    {
        // The inner block closes this Tdm before the tables are counted and the folder is listed,
        // so nothing the open connection holds can disturb the exact comparison.
        Tdm dm(again, messages);
        QString error;
        bool created = false;
        QVERIFY2(dm.open(&error, &created), qPrintable(error));
        QVERIFY(created);
    }
    QCOMPARE(tableCount(path), expectedTables());
    // The half-built file of the killed start is gone too.
    QCOMPARE(QDir(dir + QStringLiteral("/veri")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"LAVKOOP.GDB"});
}

void Start::missingDatabase_data() {
    QTest::addColumn<bool>("settingsBefore"); // a settings file from an earlier start
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("created");
    // The answer in this row is no, although a file is expected. A question asked by mistake would
    // be refused and the row would fail.
    QTest::newRow("first start: created without a question") << false << false << true;
    QTest::newRow("configured file gone, user says yes") << true << true << true;
    QTest::newRow("configured file gone, user says no") << true << false << false;
}

void Start::missingDatabase() {
    QFETCH(bool, settingsBefore);
    QFETCH(bool, answer);
    QFETCH(bool, created);
    const QString dir = caseDir(QStringLiteral("missing"));
    const QString path = dir + QStringLiteral("/disk/LAVKOOP.GDB");
    const QString file = dir + QStringLiteral("/lavinta.ini");
    if (settingsBefore)
        writeSettings(dir, path);
    Settings settings(file);
    QCOMPARE(settings.firstStart(), !settingsBefore);
    // On a first start there is no file to read the path from, so it is set by hand. This comes
    // after the check of firstStart(), and open() must still create the file without asking.
    if (!settingsBefore)
        settings.setDatabasePath(path);
    testsupport::RecordingMessages messages;
    messages.answerNext(answer);
    Tdm dm(settings, messages);
    // The text starts as "x" so that the empty text expected after a refusal proves that open()
    // cleared it, not that it was never touched.
    QString error = QStringLiteral("x");
    bool made = false;
    QCOMPARE(dm.open(&error, &made), created);
    QCOMPARE(made, created);
    QCOMPARE(QFileInfo::exists(path), created);
    const QStringList questions = messages.texts(Kind::Question);
    if (settingsBefore) {
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().contains(path));
        QVERIFY(questions.first().contains(QStringLiteral("bulunamadı")));
        QVERIFY(questions.first().contains(QStringLiteral("yeni ve BOŞ bir veritabanı")));
    } else {
        QVERIFY(questions.isEmpty());
    }
    // A no from the user is not an error: open() returns false with an empty text, so the caller
    // can tell it from a failure that has to be shown.
    if (!created)
        QVERIFY(error.isEmpty());
    else
        QCOMPARE(tableCount(path), expectedTables());
}

void Start::unreadableSettingsFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("no read permission") << QStringLiteral("unreadable");
}

// Settings that exist but cannot be read must stop the start. Treating them as missing would look
// like a first start and create an empty database while the configured one still exists.
void Start::unreadableSettingsFile() {
    QFETCH(QString, kind);
    const QString dir = caseDir(QStringLiteral("settings"));
    const QString file = dir + QStringLiteral("/lavinta.ini");
    const QString path = dir + QStringLiteral("/LAVKOOP.GDB");
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else {
        if (::getuid() == 0)
            QSKIP("root reads every file");
        // The file is written first and closed to reading afterwards, since the empty permission
        // set, mode 0000, would also keep this process from writing it.
        writeSettings(dir, path);
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
    }
    const QFileInfo before(file);
    // The user's data folder is moved into the test folder, so a database made from default
    // settings would show up there, where the test can find it, and not in the real home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/data")));
    {
        Settings settings(file);
        QVERIFY(!settings.firstStart());
        QVERIFY(settings.error().contains(file));
        QVERIFY(settings.error().contains(QStringLiteral("okunamıyor")));
        testsupport::RecordingMessages messages;
        // A yes is queued on purpose. If open() did ask, it would be allowed to create a file and
        // the checks below would notice both.
        messages.answerNext(true);
        Tdm dm(settings, messages);
        QString error;
        QVERIFY(!dm.open(&error));
        QCOMPARE(error, settings.error());
        QVERIFY(messages.entries().isEmpty());
    }
    // The environment belongs to the whole process, and the tests that follow must not inherit
    // this data folder.
    qunsetenv("XDG_DATA_HOME");
    // Nothing was made from the defaults, and the file is as it was.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/data")));
    const QFileInfo after(file);
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.permissions(), before.permissions());
}

void Start::relativeDatabasePathIsTakenFromTheSettingsFolder() {
    const QString dir = caseDir(QStringLiteral("relative"));
    const QString file = writeSettings(dir, QStringLiteral("veri/LAVKOOP.GDB"));
    const QString elsewhere = caseDir(QStringLiteral("cwd"));
    const QString cwd = QDir::currentPath();
    // The current folder is moved away from the settings folder. A path resolved against the wrong
    // one would then create a folder veri in elsewhere, which the last check would find.
    QVERIFY(QDir::setCurrent(elsewhere));
    Settings settings(file);
    QCOMPARE(settings.databasePath(), dir + QStringLiteral("/veri/LAVKOOP.GDB"));
    testsupport::RecordingMessages messages;
    messages.answerNext(true);
    {
        Tdm dm(settings, messages);
        QString error;
        QVERIFY2(dm.open(&error), qPrintable(error));
    }
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(cwd);
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("/veri/LAVKOOP.GDB")));
    QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("/veri")));
}

void Start::openErrorsAreTurkishWithThePath_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("bir klasör");
    QTest::newRow("not a database") << QStringLiteral("text")
                                    << QStringLiteral("bir veritabanı dosyası değil");
    QTest::newRow("truncated file") << QStringLiteral("truncated") << QStringLiteral("eksik veya bozuk");
    QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("eksik veya bozuk");
    QTest::newRow("no permission") << QStringLiteral("noperm") << QStringLiteral("açma izniniz yok");
    QTest::newRow("read-only file") << QStringLiteral("readonly") << QStringLiteral("salt okunur");
}

// Puts something unusable at the configured path, one kind for each row, and checks the text that
// open() returns. The text must name the cause and the path in the user's language, without
// remains of the engine's English message.
void Start::openErrorsAreTurkishWithThePath() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    const QString dir = caseDir(QStringLiteral("bad"));
    const QString path = dir + QStringLiteral("/LAVKOOP.GDB");
    if (kind == QLatin1String("noperm") && ::getuid() == 0)
        QSKIP("root opens every file");
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The line has 30 bytes in UTF-8, so the file gets 600000 bytes. It is larger than the
        // truncated one and differs from a database by its content, not by being short.
        for (int i = 0; i < 20000; ++i)
            f.write("Müşteri listesi, düz metin\n");
    } else {
        QFile good(testsupport::freshDatabaseFile());
        QVERIFY(good.open(QIODevice::ReadOnly));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The cut keeps the first 20 * 8192 = 163840 bytes, so the file still begins like a
        // database and only its end is missing. The two permission cases get the whole content,
        // which leaves the file mode as their only defect.
        f.write(kind == QLatin1String("truncated") ? good.read(qint64(20) * 8192) : good.readAll());
        // Closing writes out what is still buffered before the permissions are taken away.
        f.close();
        if (kind == QLatin1String("noperm"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        if (kind == QLatin1String("readonly"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    }
    const QString settingsFile = writeSettings(dir, path);
    Settings settings(settingsFile);
    testsupport::RecordingMessages messages;
    Tdm dm(settings, messages);
    QString error;
    QVERIFY(!dm.open(&error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
    // The path is part of the text searched, so the folder and file names used by this test must
    // not contain one of these words in any case.
    for (const char* english : {"I/O error", "operation", "database", "file"})
        QVERIFY2(!error.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(error));
    // An existing file is never taken for a missing one.
    QVERIFY(messages.texts(Kind::Question).isEmpty());
}

void Start::olderFile_data() {
    QTest::addColumn<bool>("olderLayout"); // KART.WEBPAROLA and HESAPTANIM missing as well
    QTest::addColumn<bool>("answer");
    // No question is expected here, so the answer is not used. The program adds its own objects
    // without asking; it asks only where tables or columns of the stored layout are missing.
    QTest::newRow("current layout without own tables: silent") << false << false;
    QTest::newRow("older layout, upgrade now") << true << true;
    QTest::newRow("older layout, not now") << true << false;
}

// Takes a current database back to an earlier state by dropping objects, opens it through Tdm and
// compares the system tables with the schema lists. The program's own objects must return in each
// of the three rows, the older layout's missing parts only after a yes.
void Start::olderFile() {
    QFETCH(bool, olderLayout);
    QFETCH(bool, answer);
    const QString dir = caseDir(QStringLiteral("older"));
    const QString path = dir + QStringLiteral("/LAVKOOP.GDB");
    QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), path));
    QString error;
    QVERIFY(db::openConnection(QStringLiteral("old"), testsupport::specFor(path), &error));
    {
        // The handle lives in this inner block only, because Qt wants no copies of a connection
        // left when it is removed.
        QSqlDatabase old = QSqlDatabase::database(QStringLiteral("old"), false);
        // A file that an earlier installation made: none of the program's own objects.
        for (const schema::OwnIndex& oi : schema::ownIndexes())
            QVERIFY(run(old, QStringLiteral("DROP INDEX ") + oi.index.name));
        for (const schema::Table& t : schema::ownTables())
            QVERIFY(run(old, QStringLiteral("DROP TABLE ") + t.name));
        for (const schema::OwnTrigger& ot : schema::ownTriggers())
            QVERIFY(run(old, QStringLiteral("DROP TRIGGER ") + ot.name));
        // The columns come last: Firebird refuses to drop a column that an index or a trigger
        // still uses.
        for (const schema::OwnColumn& oc : schema::ownColumns())
            QVERIFY(run(old, QStringLiteral("ALTER TABLE %1 DROP %2").arg(oc.table, oc.column)));
        if (olderLayout) {
            QVERIFY(run(old, QStringLiteral("ALTER TABLE KART DROP WEBPAROLA")));
            QVERIFY(run(old, QStringLiteral("DROP TABLE HESAPTANIM")));
        }
    }
    db::closeConnection(QStringLiteral("old"));

    Settings settings(writeSettings(dir, path));
    testsupport::RecordingMessages messages;
    messages.answerNext(answer);
    {
        Tdm dm(settings, messages);
        QVERIFY2(dm.open(&error), qPrintable(error));
        // New rows can be numbered at once.
        const db::Outcome o = db::runUnit(dm.database(), [](db::Work& w) {
            // The number is taken in the same unit of work as the row that uses it. This must work
            // even after "not now", since the program's own tables are made whatever the answer
            // is.
            const qint64 n = db::NextNumber(w, {QStringLiteral("KART"), QStringLiteral("SIRA")});
            w.exec(QStringLiteral("INSERT INTO KART (SIRA, ADI) VALUES (?, 'Yeni')"), {n});
        });
        QVERIFY2(o, qPrintable(o.serverError));
    }
    const QStringList questions = messages.texts(Kind::Question);
    QCOMPARE(questions.size(), olderLayout ? 1 : 0);
    if (olderLayout) {
        QVERIFY(questions.first().contains(QStringLiteral("eski bir yapıda")));
        QVERIFY(questions.first().contains(path));
    }
    const QStringList told = messages.texts(Kind::Information);
    // True only for the second row. With "not now" HESAPTANIM stays missing and the one trigger
    // that belongs to it cannot be made, so the trigger count below is one lower in that case.
    const bool upgraded = olderLayout && answer;
    QCOMPARE(told.contains(QStringLiteral("Daire Kayıta web parola adlı Yeni Alanı Eklenecektir.")),
             upgraded);
    if (!upgraded)
        QVERIFY(told.isEmpty());
    QCOMPARE(scalar(path, QStringLiteral(
                              "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LAV_NUMARA'"))
                 .toInt(),
             1);
    // STARTING WITH compares the prefix literally. In a LIKE pattern the underscore would stand
    // for any character and the count could take in other names.
    QCOMPARE(scalar(path, QStringLiteral(
                              "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'LAV_'"))
                 .toInt(),
             ownIndexCount());
    // The change events of other workstations and the work lists' own column came back too.
    QCOMPARE(
        scalar(path, QStringLiteral(
                         "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'LAV_EV_'"))
            .toInt(),
        int(schema::ownTriggers().size()) - (olderLayout && !upgraded ? 1 : 0)); // no HESAPTANIM
    QCOMPARE(scalar(path, QStringLiteral(
                              "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME IN ('LAV_MASA', "
                              "'LAV_SIRA')"))
                 .toInt(),
             int(schema::ownColumns().size()));
    // WEBPAROLA was never dropped in the first row and is added again in the second, giving 1 for
    // both; only the refused upgrade gives 0.
    QCOMPARE(scalar(path, QStringLiteral(
                              "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KART' "
                              "AND RDB$FIELD_NAME = 'WEBPAROLA'"))
                 .toInt(),
             olderLayout && !answer ? 0 : 1);
}

// The class is declared in a source file, so the code moc generates for its slots has to be
// included here, after the class.
QTEST_MAIN(Start)
#include "tst_start.moc"
