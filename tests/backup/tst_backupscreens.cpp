/*
 * Checks the workstation's side of backups, from the clicked button to the message, the file on
 * disk and the logged entry. Each case builds its own Desk, a filled database with a separate
 * backup folder, so the cases do not depend on one another. Questions are answered from a queue in
 * the recording messages, which means an answer has to be queued before the click that asks for
 * it; the texts shown are then read back from the same object. Automatic backups get a clock held
 * in a local variable, so that days and hours pass by assignment, and waitForEnd has to come
 * before their results are read.
 */
#include "BackupFixture.h"
#include "ZipEntries.h"
#include "app/AutoBackup.h"
#include "app/BackupScreen.h"
#include "app/CloseAllScreens.h"
#include "app/DataExport.h"
#include "app/Tfrmmain.h"
#include "tests/support/DmFixture.h"
#include "tests/support/WhenShown.h"
#include "ui/Job.h"
#include "ui/Screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace backupfixture;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
// A data module whose backups go to a folder of the test's own.
struct Desk {
    // The numbers here are relied on further down: 120 cards, of which 12 have a picture, and one
    // member of staff whose PAROLA begins with "$2b$", the text the export case looks for.
    Desk() {
        fill(f.dm->database(), 120);
        f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Lale Güzellik')"));
        f.exec(QStringLiteral(
                   "INSERT INTO PERSONEL (SIRA, AD, KULLANICI, PAROLA) VALUES (1, 'Ayşe', 'ayse', ?)"),
               {QStringLiteral("$2b$10$abcdefghijklmnopqrstuuZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ")});
        folder = newFolder(QStringLiteral("desk"));
        // Set before a case builds its screen or AutoBackup, so the first backup already goes to
        // this folder.
        f.settings->setBackupFolder(folder);
    }
    DmFixture f;
    QString folder;
};

// The lines of a CSV without its byte order mark. Empty pieces are skipped, so the final line
// break adds nothing and the size is the header plus the rows: 121 for 120 cards. A CR LF inside a
// field would count as a further line.
QStringList csvLines(const QString& path) {
    QString text = QString::fromUtf8(readAll(path));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Sheet name -> rows (header included) of an .xlsx, read from its parts.
QMap<QString, int> sheetRows(const QString& xlsx) {
    const QMap<QString, QByteArray> parts = zipentries::read(readAll(xlsx));
    QMap<QString, int> rows;
    // Sheets are paired with their parts by position: the first name in workbook.xml belongs to
    // sheet1.xml, the second to sheet2.xml. The exporter has to number its parts in that order for
    // the counts to fit.
    static const QRegularExpression sheet(QStringLiteral("<sheet name=\"([^\"]+)\""));
    int n = 0;
    for (auto it = sheet.globalMatch(QString::fromUtf8(parts.value(QStringLiteral("xl/workbook.xml"))));
         it.hasNext();) {
        const QString name = it.next().captured(1);
        const QByteArray xml = parts.value(QStringLiteral("xl/worksheets/sheet%1.xml").arg(++n));
        // The space after "<row" keeps tags that merely begin alike, such as rowBreaks, out of the
        // count. A missing part counts 0, which fails the caller's comparison once the header is
        // taken off.
        rows.insert(name, int(xml.count("<row ")));
    }
    return rows;
}
} // namespace

// The backup screens offscreen, driven through their widgets: the list and its commands, the
// settings, the full export, the main window's status and the automatic backups.
class BackupScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupFromTheScreen();
    void progressDialogStopsTheWork_data();
    void progressDialogStopsTheWork();
    void restoreIntoANewFileAndSwitch();
    void restoreRefusesADamagedBackup();
    void verifyShowsAlteredFile();
    void settingsAreSaved();
    void exportHoldsEveryRow();
    void interruptedExportSaysSo();
    void mainWindowShowsTheLastSoundBackup();
    void automaticBackupOncePerDayAndAtTheHour();
    void automaticRotationKeepsExactlyN();
    void automaticBackupCanBeCancelled();
    void automaticBackupFailureStaysInSight();
};

// Follows one click through the places it must show up: a single message with path and verdict,
// one row in the list and one file in the folder.
void BackupScreens::backupFromTheScreen() {
    Desk d;
    BackupScreen screen(*d.f.dm);
    QCOMPARE(screen.entryCount(), 0);
    QVERIFY2(screen.whereLabel()->text().contains(d.folder), qPrintable(screen.whereLabel()->text()));
    // The click returns when backup and verification are over, so the results can be read at once.
    QTest::mouseClick(screen.button(QStringLiteral("Yedek Al")), Qt::LeftButton);
    QCOMPARE(d.f.messages.texts(Kind::Information).size(), 1);
    const QString said = d.f.messages.last();
    QVERIFY2(said.startsWith(QStringLiteral("Yedek alındı:\r") + d.folder + QStringLiteral("/LAVKOOP-")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("\rDoğrulandı: Sağlam")), qPrintable(said));
    QCOMPARE(screen.entryCount(), 1);
    QCOMPARE(screen.list()->item(0, 3)->text(), QStringLiteral("Sağlam"));
    QVERIFY(screen.list()->item(0, 2)->text().endsWith(QLatin1String(" KB")));
    QCOMPARE(screen.list()->item(0, 0)->text(),
             screen.entry(0).made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    QCOMPARE(db::backupsInFolder(d.folder).size(), 1);
    screen.show();
    QVERIFY(ui::saveScreenshot(&screen, QStringLiteral(SCREENSHOT_DIR "/BackupScreen.png")));
}

// One row for each way the work can be stopped; the case below runs once for each.
void BackupScreens::progressDialogStopsTheWork_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("İptal") << "click";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the session ends") << "session";
}

void BackupScreens::progressDialogStopsTheWork() {
    QFETCH(QString, how);
    Desk d;
    // Registered before runJob, which does not return until the job has ended; the dialog has to
    // be answered from within that call.
    whenShown<QProgressDialog>([how](QProgressDialog* dialog) {
        if (how == QLatin1String("click"))
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            closeAllScreens();
    });
    // The backup screens' work tells its progress through the same callback.
    int reports = 0;
    // The flags are set inside the job and read after runJob has returned.
    bool stopped = false;
    bool attached = false;
    const ui::JobEnd end = ui::runJob(nullptr, d.f.messages, d.f.dm->database(), {QStringLiteral("Deneme")},
                                      [&](db::Worker::Control& c) {
                                          attached = c.database().isOpen();
                                          const auto report = c.asReport();
                                          // The loop ends only when the report returns false, so
                                          // the case cannot finish unless the cancel reaches the
                                          // callback. The total of 0 is passed on with each
                                          // report.
                                          while (report(QStringLiteral("sürüyor"), ++reports, 0))
                                              QThread::msleep(5);
                                          stopped = true;
                                      });
    // A cancelled job still counts as one that ran.
    QVERIFY(end.ran && end.cancelled);
    QVERIFY(attached);
    QVERIFY(stopped);
    QVERIFY(reports > 0);
    // The user asked for the stop, so no message follows it.
    QVERIFY(d.f.messages.entries().isEmpty());
}

// Restoring goes into a new file beside the database in use, and a second question then decides
// whether the settings switch to it. The old file has to stay as it was, and the same target must
// not be written twice.
void BackupScreens::restoreIntoANewFileAndSwitch() {
    Desk d;
    BackupScreen screen(*d.f.dm);
    screen.backupNow();
    QCOMPARE(screen.entryCount(), 1);
    // Taken before the restore, to compare with the path named in the question and later in the
    // settings.
    const QString target = backupJob::restoreTarget(screen.place(), screen.entry(0));
    QCOMPARE(QFileInfo(target).absolutePath(), QFileInfo(d.f.path).absolutePath());
    QVERIFY(QFileInfo(target).fileName().startsWith(QLatin1String("LAVKOOP-yedekten-")));
    // Twenty cards go after the backup, so the two files can be told apart: 120 rows in the
    // restored one, 100 in the one in use.
    d.f.exec(QStringLiteral("DELETE FROM KART WHERE SIRA > 100"));

    d.f.messages.clear();
    d.f.messages.answerNext(true); // restore
    d.f.messages.answerNext(true); // work with the restored file from the next start
    screen.list()->selectRow(0);
    QTest::mouseClick(screen.button(QStringLiteral("Yedekten Dön")), Qt::LeftButton);
    QCOMPARE(d.f.messages.texts(Kind::Question).size(), 2);
    QVERIFY(d.f.messages.texts(Kind::Question).first().contains(target));
    QVERIFY(d.f.messages.texts(Kind::Question).last().contains(QStringLiteral("Eski dosya yerinde kalır")));
    // Only the setting changes; the open connection still works on the old file, as the count of
    // 100 below shows.
    QCOMPARE(d.f.settings->databasePath(), target);
    QCOMPARE(scalarIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")), 120);
    QCOMPARE(d.f.scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 100); // the old file stays

    // Again onto the same name: refused, the restored file untouched.
    d.f.messages.clear();
    // One answer is enough this time: after the confirmation comes the refusal, and no question
    // about switching.
    d.f.messages.answerNext(true);
    const qint64 size = QFileInfo(target).size();
    screen.restoreSelected();
    QCOMPARE(d.f.messages.texts(Kind::Warning).size(), 1);
    QVERIFY(d.f.messages.last().contains(QStringLiteral("zaten var; üzerine yazılmaz")));
    QCOMPARE(QFileInfo(target).size(), size);
}

void BackupScreens::restoreRefusesADamagedBackup() {
    Desk d;
    BackupScreen screen(*d.f.dm);
    screen.backupNow();
    const QString whole = screen.entry(0).file;
    // The date in the name is older than the whole backup's, which puts the cut file second in a
    // list that starts with the newest.
    const QString cut = d.folder + QStringLiteral("/LAVKOOP-2020-01-01-0900.fbk.gz");
    const QByteArray bytes = readAll(whole);
    QVERIFY(writeAll(cut, bytes.left(bytes.size() / 2)));
    // The file was written behind the screen's back, so the list has to be read again. It shows
    // files found in the folder as well as logged ones, and says when the log has no record of
    // one.
    screen.refresh();
    QCOMPARE(screen.entryCount(), 2);
    QCOMPARE(screen.entry(1).file, cut);
    QCOMPARE(screen.list()->item(1, 4)->text(), QStringLiteral("Klasörde bulundu; yedek kaydı yok."));
    d.f.messages.clear();
    d.f.messages.answerNext(true);
    screen.list()->selectRow(1);
    screen.restoreSelected();
    QCOMPARE(d.f.messages.texts(Kind::Error).size(), 1);
    QVERIFY2(d.f.messages.last().startsWith(
                 QStringLiteral("Yedek dosyası bozuk ya da eksik, geri yüklenemedi:\r") + cut),
             qPrintable(d.f.messages.last()));
    // A failed restore leaves nothing under the target's name that could be taken for a database.
    QVERIFY(!QFileInfo::exists(backupJob::restoreTarget(screen.place(), screen.entry(1))));
}

void BackupScreens::verifyShowsAlteredFile() {
    Desk d;
    BackupScreen screen(*d.f.dm);
    screen.backupNow();
    QByteArray bytes = readAll(screen.entry(0).file);
    // Flips a single bit in the middle. The length stays the same, so only a comparison of the
    // content can notice it.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
    QVERIFY(writeAll(screen.entry(0).file, bytes));
    d.f.messages.clear();
    screen.list()->selectRow(0);
    // The entry was sound after backupNow; verifying again must replace that verdict in the list
    // and in the log.
    QTest::mouseClick(screen.button(QStringLiteral("Doğrula")), Qt::LeftButton);
    QCOMPARE(d.f.messages.texts(Kind::Warning).size(), 1);
    QVERIFY2(d.f.messages.last().contains(QStringLiteral("parmak izi tutmuyor")),
             qPrintable(d.f.messages.last()));
    QCOMPARE(screen.list()->item(0, 3)->text(), QStringLiteral("Hatalı"));
    QCOMPARE(screen.list()->item(0, 3)->foreground().color(), QColor(Qt::red));
    // The log keeps the verdict: no sound backup is left.
    QDateTime last;
    // The call itself succeeds; that no sound backup exists is told by the invalid date, so
    // callers have to look at both.
    QVERIFY(backupStore::lastSoundBackup(d.f.dm->database(), &last));
    QVERIFY(!last.isValid());
}

// Goes through the settings twice, first with valid values, then with a folder that is refused.
// Saving is all or nothing: the refused folder also keeps the unticked hour from being stored.
void BackupScreens::settingsAreSaved() {
    Desk d;
    BackupScreen screen(*d.f.dm);
    const QString other = newFolder(QStringLiteral("chosen"));
    // The folder the chooser will return; it must be queued before the button opens it.
    d.f.messages.answerFile(other);
    QTest::mouseClick(screen.button(QStringLiteral("Seç...")), Qt::LeftButton);
    QCOMPARE(d.f.messages.fileQuestions().size(), 1);
    QCOMPARE(d.f.messages.fileQuestions().first().kind, FileQuestion::Kind::Folder);
    QCOMPARE(d.f.messages.fileQuestions().first().proposed, d.folder);
    // The chosen folder lands in the edit field first; the settings are checked only after the
    // save button.
    QCOMPARE(screen.folderEdit()->text(), other);
    screen.keepEdit()->setValue(5);
    screen.warnEdit()->setValue(7);
    screen.hourCheck()->setChecked(true);
    screen.hourEdit()->setTime(QTime(18, 30));
    QTest::mouseClick(screen.button(QStringLiteral("Ayarları Kaydet")), Qt::LeftButton);
    QCOMPARE(d.f.messages.last(), QStringLiteral("Bilgiler Kayıt Edildi"));
    QCOMPARE(d.f.settings->backupFolder(), other);
    QCOMPARE(d.f.settings->backupKeep(), 5);
    QCOMPARE(d.f.settings->backupWarnDays(), 7);
    QCOMPARE(d.f.settings->backupHour(), QTime(18, 30));
    QVERIFY(screen.whereLabel()->text().contains(other));

    // No hour, and a folder that is not a full path: refused with its reason, nothing saved.
    screen.hourCheck()->setChecked(false);
    // A relative name, which would mean a different folder depending on where the program is
    // started.
    screen.folderEdit()->setText(QStringLiteral("Yedekler"));
    screen.saveSettings();
    QCOMPARE(d.f.messages.texts(Kind::Error).size(), 1);
    QVERIFY(d.f.messages.last().contains(QStringLiteral("tam yol")));
    QCOMPARE(d.f.settings->backupFolder(), other);
    QCOMPARE(d.f.settings->backupHour(), QTime(18, 30));
    screen.folderEdit()->setText(other);
    screen.saveSettings();
    // An unticked hour is stored as an invalid time, the sign for no backup at a fixed hour.
    QVERIFY(!d.f.settings->backupHour().isValid());
}

// Compares the export with the database itself, table by table, instead of with a fixed list, so a
// table added to the schema is covered without a change here.
void BackupScreens::exportHoldsEveryRow() {
    Desk d;
    const QString parent = newFolder(QStringLiteral("export"));
    d.f.messages.answerFile(parent);
    QVERIFY(runExportCommand(*d.f.dm, nullptr));
    const QStringList made = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one new folder: no temporary folder may be left beside the finished one.
    QCOMPARE(made.size(), 1);
    QVERIFY2(made.first().startsWith(QLatin1String("LAVKOOP-Tum-Veriler-")) &&
                 !made.first().contains(QLatin1String("TAMAMLANMADI")),
             qPrintable(made.first()));
    const QDir folder(QDir(parent).filePath(made.first()));
    QVERIFY(d.f.messages.last().startsWith(QStringLiteral("Tüm veriler dışa aktarıldı:\r") +
                                           folder.absolutePath()));
    QVERIFY(!folder.exists(QStringLiteral("TAMAMLANMADI.txt")));
    // Masks the permissions to reading by group and others; none of these bits may remain, as the
    // export holds the whole of the data.
    QCOMPARE(QFileInfo(folder.absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    const QString readme = QString::fromUtf8(readAll(folder.filePath(QStringLiteral("README.txt"))));
    QVERIFY(readme.contains(QStringLiteral("KART: 120 kayıt (csv/KART.csv, Excel'de \"KART\" sayfası)")));

    // Every table, as many rows as the table holds, in the CSV and on its sheet.
    const QMap<QString, int> sheets = sheetRows(folder.filePath(QStringLiteral("LAVKOOP.xlsx")));
    // Asks the system catalog for user tables and leaves out views, which have a view definition.
    // TRIM is needed because the names are padded with spaces.
    const QList<db::Row> tables =
        d.f.rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    // Guards the loop below: with an empty list of tables it would pass without having compared
    // anything.
    QVERIFY(tables.size() > 40);
    QCOMPARE(sheets.size(), tables.size());
    for (const db::Row& t : tables) {
        const QString table = t.value(0).toString();
        const int rows = d.f.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
        // The header is taken off on both sides, so an empty table needs a CSV with one line and a
        // sheet with one row.
        QCOMPARE(csvLines(folder.filePath(QStringLiteral("csv/%1.csv").arg(table))).size() - 1, rows);
        QCOMPARE(sheets.value(table) - 1, rows);
        QVERIFY2(readme.contains(table + QStringLiteral(": ")), qPrintable(table));
    }

    // One customer's line as the CSV holds it; the pictures are files named by table and key.
    const QStringList customers = csvLines(folder.filePath(QStringLiteral("csv/KART.csv")));
    const QStringList header = customers.first().split(QLatin1Char(';'));
    // The header is at index 0, so index 10 is the tenth card, provided the rows come in order of
    // SIRA. Splitting at semicolons works as long as no field before the ones looked up contains
    // one.
    const QStringList tenth = customers.at(10).split(QLatin1Char(';'));
    // Numbers stand bare while texts and column names are quoted, which is why the quotes belong
    // to the expected values.
    QCOMPARE(tenth.at(header.indexOf(QStringLiteral("\"SIRA\""))), QStringLiteral("10"));
    QCOMPARE(tenth.at(header.indexOf(QStringLiteral("\"ADI\""))), QStringLiteral("\"Çağla 10\""));
    QCOMPARE(tenth.at(header.indexOf(QStringLiteral("\"RESIM\""))),
             QStringLiteral("\"resimler/KART-RESIM-10.bmp\""));
    // The CSV holds the relative path of the picture, and the file under it must have the same
    // bytes as the column.
    QCOMPARE(readAll(folder.filePath(QStringLiteral("resimler/KART-RESIM-10.bmp"))),
             QByteArray("BM") + QByteArray(600, 'x'));
    QCOMPARE(QDir(folder.filePath(QStringLiteral("resimler"))).entryList(QDir::Files).size(), 12);
    const QStringList lines = csvLines(folder.filePath(QStringLiteral("csv/BORC.csv")));
    // Amounts are written with a decimal comma; the semicolon between fields keeps it unambiguous.
    QVERIFY(lines.at(1).contains(QStringLiteral(";100,5;")));
    // A password hash never leaves the database.
    const QStringList staff = csvLines(folder.filePath(QStringLiteral("csv/PERSONEL.csv")));
    // The header and one person: the row is exported, only its hash is held back.
    QCOMPARE(staff.size(), 2);
    QVERIFY(!staff.at(1).contains(QLatin1String("$2b$")));
    QVERIFY(staff.at(1).contains(QStringLiteral("\"ayse\"")));
}

// Stops the export at the first text naming BORC. Folder name and note must both say it is
// incomplete, and the note lists the tables that were finished: KART with its 120 rows, but not
// BORC.
void BackupScreens::interruptedExportSaysSo() {
    Desk d;
    const QString parent = newFolder(QStringLiteral("export-cut"));
    const dataExport::ExportReport report = dataExport::exportAll(
        d.f.dm->database(), parent, QDateTime(QDate(2024, 4, 1), QTime(10, 0)),
        [](const QString& text, qint64, qint64) { return !text.contains(QLatin1String("BORC")); });
    QVERIFY(report.canceled);
    QCOMPARE(QFileInfo(report.folder).fileName(),
             QStringLiteral("LAVKOOP-Tum-Veriler-2024-04-01-1000-TAMAMLANMADI"));
    const QString note = QString::fromUtf8(readAll(report.folder + QStringLiteral("/TAMAMLANMADI.txt")));
    QVERIFY2(note.contains(QStringLiteral("BU DIŞA AKTARIM TAMAMLANMADI")) &&
                 note.contains(QStringLiteral("iptal edildi")),
             qPrintable(note));
    QVERIFY(note.contains(QStringLiteral("KART (120 kayıt)")));
    QVERIFY(!note.contains(QStringLiteral("BORC (")));
    // The README belongs to a complete export, and the note takes its place here.
    QVERIFY(!QFileInfo::exists(report.folder + QStringLiteral("/README.txt")));
    // A second export beside it takes its own name.
    const dataExport::ExportReport whole =
        dataExport::exportAll(d.f.dm->database(), parent, QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
    QVERIFY(whole.outcome);
    // The first folder ends in TAMAMLANMADI, yet the same minute counts as taken and the next
    // export gets "-2".
    QCOMPARE(QFileInfo(whole.folder).fileName(), QStringLiteral("LAVKOOP-Tum-Veriler-2024-04-01-1000-2"));
}

// The status line is computed from the log table, so rows are written there directly to stage each
// state without making backups.
void BackupScreens::mainWindowShowsTheLastSoundBackup() {
    Desk d;
    Tfrmmain window(*d.f.dm);
    // An hour in milliseconds, so the automatic backup cannot start during the case and change the
    // log.
    window.backups()->setStartDelay(60 * 60 * 1000);
    // Stands in for the login dialog, which would otherwise wait for input.
    window.setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = QStringLiteral("1"); });
    window.show();
    // The title may be set only after the event loop has run, so it is polled instead of read
    // once.
    QTRY_VERIFY(window.windowTitle().startsWith(QStringLiteral("LAVINTA")));
    QLabel* status = window.backups()->statusLabel();
    QCOMPARE(status->text(), QStringLiteral("Sağlam yedek yok!"));
    QVERIFY(status->styleSheet().contains(QLatin1String("#c00000")));
    for (const QString& command : {QStringLiteral("Yedek Al"), QStringLiteral("Yedekten Dön"),
                                   QStringLiteral("Tüm Verileri Dışa Aktar")})
        QVERIFY2(window.menuAction({QStringLiteral("Yedekleme"), command}), qPrintable(command));

    const QDateTime old = QDateTime::currentDateTime().addDays(-5);
    // DOGRULAMA 1 marks a sound backup and 0 a failed one. The failed one is newer, and the status
    // must still count the five days from the sound one.
    d.f.exec(QStringLiteral("INSERT INTO LAV_YEDEK (SIRA, DOSYA, TARIH, DOGRULAMA) VALUES (1, 'a', ?, 1)"),
             {old});
    d.f.exec(QStringLiteral("INSERT INTO LAV_YEDEK (SIRA, DOSYA, TARIH, DOGRULAMA) VALUES (2, 'b', ?, 0)"),
             {QDateTime::currentDateTime()});
    window.backups()->refresh();
    QCOMPARE(status->text(), QStringLiteral("Son sağlam yedek: %1 — 5 gündür yedek alınmadı!")
                                 .arg(old.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    QVERIFY(status->styleSheet().contains(QLatin1String("#c00000")));

    // "Yedekten Dön" opens the list; after it the status is read again.
    window.setScreenRunner(
        [](QDialog& screen) { QCOMPARE(screen.windowTitle(), QStringLiteral("Yedekler")); });
    // Changed without a refresh: the new status can appear only because the command reads it again
    // when its screen closes.
    d.f.exec(QStringLiteral("UPDATE LAV_YEDEK SET DOGRULAMA = 1 WHERE SIRA = 2"));
    window.runCommand(QStringLiteral("Yedekten Dön"));
    QVERIFY(status->text().startsWith(QStringLiteral("Son sağlam yedek: ") +
                                      QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    QVERIFY(status->styleSheet().isEmpty());
    // Brings back the overdue state, so the screenshot shows the warning.
    d.f.exec(QStringLiteral("DELETE FROM LAV_YEDEK WHERE SIRA = 2"));
    window.backups()->refresh();
    QCoreApplication::processEvents();
    QVERIFY(ui::saveScreenshot(&window, QStringLiteral(SCREENSHOT_DIR "/MainWindowBackupStatus.png")));
}

// Two rules meet here: the first start of a day makes a backup, and the chosen hour makes one
// more. Expected are 08:30 and 13:00 on the first day and 09:00 on the next, three in all.
void BackupScreens::automaticBackupOncePerDayAndAtTheHour() {
    Desk d;
    d.f.settings->setBackupHour(QTime(13, 0));
    QDateTime now(QDate(2024, 6, 3), QTime(8, 30));
    AutoBackup autoBackup(*d.f.dm);
    autoBackup.setClock([&] { return now; });
    // The delayed start is put off by an hour, so each backup in this case comes from an explicit
    // call.
    autoBackup.setStartDelay(60 * 60 * 1000);
    autoBackup.sessionStarted();
    autoBackup.startIfDue();
    QVERIFY(autoBackup.running());
    autoBackup.waitForEnd();
    QList<backupStore::BackupEntry> logged;
    QVERIFY(backupStore::readBackups(d.f.dm->database(), logged));
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.first().automatic);
    // The entry carries the time of the injected clock, not the machine's.
    QCOMPARE(logged.first().made, now);
    QCOMPARE(logged.first().verified, std::optional<bool>(true));
    QCOMPARE(autoBackup.statusLabel()->text(), QStringLiteral("Son sağlam yedek: 03.06.2024 08:30"));

    // The same day again: nothing; before the hour nothing either; at the hour once.
    autoBackup.startIfDue();
    QVERIFY(!autoBackup.running());
    now = QDateTime(QDate(2024, 6, 3), QTime(12, 59));
    // One minute early. The backup from 08:30 does not stand in for the one due at 13:00, so the
    // hour alone decides here.
    autoBackup.check();
    QVERIFY(!autoBackup.running());
    now = QDateTime(QDate(2024, 6, 3), QTime(13, 0));
    autoBackup.check();
    QVERIFY(autoBackup.running());
    autoBackup.waitForEnd();
    // Still 13:00: the backup just made settles the hour, however often the check runs.
    autoBackup.check();
    QVERIFY(!autoBackup.running());
    // The next day's start makes the day's first.
    now = QDateTime(QDate(2024, 6, 4), QTime(9, 0));
    // 09:00 is before the hour, so this one is due purely as the first of its day.
    autoBackup.startIfDue();
    QVERIFY(autoBackup.running());
    autoBackup.waitForEnd();
    QVERIFY(backupStore::readBackups(d.f.dm->database(), logged));
    QCOMPARE(logged.size(), 3);
    QCOMPARE(db::backupsInFolder(d.folder).size(), 3);
}

// Files already in the folder count toward the limit, though the log knows nothing of them. After
// the first run, the 4 June backup and those of 5 and 4 January are left.
void BackupScreens::automaticRotationKeepsExactlyN() {
    Desk d;
    d.f.settings->setBackupKeep(3);
    for (int day = 1; day <= 5; ++day)
        QVERIFY(writeAll(d.folder + QLatin1Char('/') +
                             db::backupFileName(QDateTime(QDate(2024, 1, day), QTime(9, 0)), true),
                         "eski"));
    QDateTime now(QDate(2024, 6, 3), QTime(8, 30));
    AutoBackup autoBackup(*d.f.dm);
    autoBackup.setClock([&] { return now; });
    for (int day = 0; day < 4; ++day) {
        now = now.addDays(1);
        autoBackup.startIfDue();
        autoBackup.waitForEnd();
        // Checked after each run, so the folder may not exceed the limit even for one day.
        QCOMPARE(db::backupsInFolder(d.folder).size(), 3);
    }
    const QList<db::BackupFileInfo> left = db::backupsInFolder(d.folder);
    QCOMPARE(left.first().stamp, now);
    // Four runs end on 7 June; with three kept, the oldest left is from 5 June.
    QCOMPARE(left.last().stamp, now.addDays(-2));
    QList<backupStore::BackupEntry> logged;
    QVERIFY(backupStore::readBackups(d.f.dm->database(), logged));
    // Four backups were made but three are logged: entries go along with the files that rotation
    // removes.
    QCOMPARE(logged.size(), 3);
}

void BackupScreens::automaticBackupCanBeCancelled() {
    Desk d;
    AutoBackup autoBackup(*d.f.dm);
    autoBackup.startIfDue();
    QVERIFY(autoBackup.running());
    // Visibility is asked relative to the status widget, because that widget itself is not shown
    // in this case.
    QVERIFY(autoBackup.cancelButton()->isVisibleTo(autoBackup.statusWidget()));
    QTest::mouseClick(autoBackup.cancelButton(), Qt::LeftButton);
    // The click only asks for the stop; the work has to end before files and log are looked at.
    autoBackup.waitForEnd();
    QVERIFY(!autoBackup.cancelButton()->isVisibleTo(autoBackup.statusWidget()));
    QList<backupStore::BackupEntry> logged;
    QVERIFY(backupStore::readBackups(d.f.dm->database(), logged));
    // A cancelled backup leaves neither a log entry nor a file, and the label does not call it a
    // failure.
    QVERIFY(logged.isEmpty());
    QCOMPARE(filesIn(d.folder), QStringList());
    QCOMPARE(autoBackup.statusLabel()->text(), QStringLiteral("Sağlam yedek yok!"));
}

void BackupScreens::automaticBackupFailureStaysInSight() {
    Desk d;
    // A plain file where a folder would have to be: no folder can be created beneath it, so the
    // backup fails on any machine.
    const QString blocked = d.folder + QStringLiteral("/dosya");
    QVERIFY(writeAll(blocked, "bir klasör değil"));
    d.f.settings->setBackupFolder(blocked + QStringLiteral("/Yedekler"));
    AutoBackup autoBackup(*d.f.dm);
    autoBackup.startIfDue();
    autoBackup.waitForEnd();
    QCOMPARE(autoBackup.statusLabel()->text(),
             QStringLiteral("Sağlam yedek yok! — Otomatik yedek alınamadı!"));
    QVERIFY(autoBackup.statusLabel()->toolTip().contains(blocked));
    // Reading the status again must not wipe out the failure, which is not in the log the refresh
    // reads.
    autoBackup.refresh();
    QVERIFY(autoBackup.statusLabel()->text().endsWith(QStringLiteral("Otomatik yedek alınamadı!")));
    // The next one that succeeds clears it.
    d.f.settings->setBackupFolder(d.folder);
    // Still the same day: a failed attempt does not count as the day's backup, so the next start
    // tries again.
    autoBackup.startIfDue();
    autoBackup.waitForEnd();
    QVERIFY2(autoBackup.statusLabel()->text().startsWith(QStringLiteral("Son sağlam yedek: ")) &&
                 !autoBackup.statusLabel()->text().contains(QStringLiteral("alınamadı")),
             qPrintable(autoBackup.statusLabel()->text()));
    QVERIFY(autoBackup.statusLabel()->styleSheet().isEmpty());
}

QTEST_MAIN(BackupScreens)
#include "tst_backupscreens.moc"
