/*
 * Makes, verifies and restores backups of the session's database, from a dialog and from two
 * commands that work without it. BackupPlace decides where backups live and whether that folder is
 * on a server; the dialog keeps one in m_place and rebuilds it when settings are saved. Long work
 * goes through ui::runJob with values gathered beforehand, writes its result into a local of the
 * caller, and the outcome is told once the job is over. refresh() fills m_entries and the table
 * together, row for row, so that selected() can turn the current row into an entry.
 */
#include "app/BackupScreen.h"

#include "app/DataExport.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Job.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Figures are written the Turkish way whatever the locale of the machine: 1234567 becomes
// 1.234.567 and a half is 0,5.
QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

// A negative size means unknown and gives a dash. Below 1024 * 1024 bytes the text is in KB, from
// there on in MB, with one decimal: 1536 bytes give "1,5 KB" and 1572864 bytes give "1,5 MB".
QString sizeText(qint64 bytes) {
    if (bytes < 0)
        return QStringLiteral("—");
    if (bytes < 1024 * 1024)
        return turkish().toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return turkish().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// Read from the settings at each call, so a login changed there is used by the next job without
// reopening the dialog.
db::ServiceLogin loginOf(const Tdm& dm) {
    return {dm.settings().adminUser(), dm.settings().adminPassword()};
}

// Callers take an empty answer as a cancelled question and stop without a message.
QString askFolder(Tdm& dm, const QString& title, const QString& proposed) {
    return dm.messages().askFile({FileQuestion::Kind::Folder, title, proposed});
}

// What the user is told after a backup.
void tellBackup(Tdm& dm, const backupJob::BackupReport& report) {
    Messages& m = dm.messages();
    const db::BackupResult& b = report.backup;
    // Cancellation is tested before ok, so that a backup the user stopped is told as information
    // and not as an error.
    if (b.canceled) {
        m.information(QStringLiteral("Yedek alma iptal edildi; yarım kalan dosya bırakılmadı."));
        return;
    }
    if (!b.ok) {
        m.error(b.error);
        return;
    }
    // From here on the backup file exists. Trouble with the log or with deleting old backups is
    // only added to the text, since neither takes the new backup away.
    QString text = QStringLiteral("Yedek alındı:\r%1").arg(b.file);
    if (!report.logged)
        text += QStringLiteral("\rYedek kayıt tablosuna yazılamadı: %1").arg(report.logged.error);
    if (!report.rotation.failed.isEmpty())
        text += QStringLiteral("\rEski yedeklerden silinemeyenler: %1")
                    .arg(report.rotation.failed.join(QStringLiteral(", ")));
    // An empty verification means that it was cancelled, which differs from one that ran and found
    // problems; the backup itself stays and can be verified later from the list.
    if (!report.verification) {
        m.information(
            text + QStringLiteral("\rDoğrulama iptal edildi; yedeği listeden yeniden doğrulayabilirsiniz."));
        return;
    }
    const db::VerifyResult& v = *report.verification;
    if (v.ok) {
        m.information(text + QStringLiteral("\rDoğrulandı: ") + v.summary);
        return;
    }
    // A finished backup that failed its verification is a warning that still names the file, with
    // one problem to a line.
    m.warning(text + QStringLiteral("\rAMA DOĞRULANAMADI:\r") + v.problems.join(QStringLiteral("\r")));
}

backupJob::BackupReport runBackup(Tdm& dm, QWidget* parent, const QString& folder, bool rotate) {
    const backupJob::BackupPlace place = backupJob::backupPlace(dm.settings(), dm.databasePath());
    backupJob::BackupOrder order;
    order.folder = folder;
    // A keep of 0 turns the rotation off, so a folder chosen just once loses none of its files.
    // The screen's spin box starts at 1 and therefore can't store this value.
    order.keep = rotate ? dm.settings().backupKeep() : 0;
    order.workstation = dm.settings().workstation();
    order.stamp = QDateTime::currentDateTime();
    backupJob::BackupReport report;
    // Path, place, login and order are all read before the job starts. The job itself uses these
    // copies and the database of its Control, and doesn't reach into the session from another
    // thread.
    const QString path = dm.databasePath();
    const db::ServiceLogin login = loginOf(dm);
    // The lambda writes to report by reference. That works because runJob returns only when the
    // job is over, and report is not read before then.
    const ui::JobEnd end =
        ui::runJob(parent, dm.messages(), dm.database(), {QStringLiteral("Yedek alınıyor...")},
                   [&](db::Worker::Control& c) {
                       report = backupJob::makeBackup(c.database(), path, place, login, order, c.asReport());
                   });
    // A job that did not run has no backup to describe. Its error goes into the report for the
    // caller, and tellBackup is skipped so that the user isn't told twice.
    if (!end.ran) {
        report.backup.error = end.error; // said already
        return report;
    }
    tellBackup(dm, report);
    return report;
}

} // namespace

BackupScreen::BackupScreen(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("BackupScreen"));
    setWindowTitle(QStringLiteral("Yedekler"));
    m_place = backupJob::backupPlace(dm.settings(), dm.databasePath());

    m_where = new QLabel;
    m_where->setWordWrap(true);
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* settingsBox = new QGroupBox(QStringLiteral("Yedek Ayarları"));
    auto* form = new QFormLayout(settingsBox);
    m_folder = new QLineEdit(m_place.folder);
    m_folder->setObjectName(QStringLiteral("folder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    // A folder on the server can't be picked with a dialog of this machine, so there the path can
    // only be typed.
    if (!m_place.onServer) {
        auto* choose = new QPushButton(QStringLiteral("Seç..."));
        connect(choose, &QPushButton::clicked, this, &BackupScreen::chooseFolder);
        folderRow->addWidget(choose);
    }
    form->addRow(m_place.onServer ? QStringLiteral("Sunucudaki yedek klasörü")
                                  : QStringLiteral("Yedek klasörü"),
                 folderRow);
    m_keep = new QSpinBox;
    m_keep->setRange(1, 999);
    m_keep->setValue(dm.settings().backupKeep());
    m_keep->setMaximumWidth(120);
    form->addRow(QStringLiteral("Saklanacak yedek sayısı"), m_keep);
    m_warn = new QSpinBox;
    m_warn->setRange(1, 365);
    m_warn->setValue(dm.settings().backupWarnDays());
    m_warn->setSuffix(QStringLiteral(" gün"));
    m_warn->setMaximumWidth(120);
    form->addRow(QStringLiteral("Yedeksiz geçen gün uyarısı"), m_warn);
    m_hourOn = new QCheckBox(QStringLiteral("Program açıkken her gün şu saatte de yedek al:"));
    m_hour = new QTimeEdit;
    m_hour->setDisplayFormat(QStringLiteral("HH:mm"));
    // An invalid time is how the settings say that the daily backup is off. The box is then
    // unchecked, and 13:00 is merely shown as a starting value; saveSettings stores it only if the
    // box gets checked.
    const QTime hour = dm.settings().backupHour();
    m_hourOn->setChecked(hour.isValid());
    m_hour->setTime(hour.isValid() ? hour : QTime(13, 0));
    m_hour->setEnabled(hour.isValid());
    // Connected after the first setChecked, so the enabled state at the start has to be set by
    // hand on the line above.
    connect(m_hourOn, &QCheckBox::toggled, m_hour, &QWidget::setEnabled);
    auto* hourRow = new QHBoxLayout;
    hourRow->addWidget(m_hourOn);
    hourRow->addWidget(m_hour);
    hourRow->addStretch(1);
    form->addRow(QStringLiteral("Otomatik yedek"), hourRow);
    auto* saveSettingsButton = new QPushButton(QStringLiteral("Ayarları Kaydet"));
    connect(saveSettingsButton, &QPushButton::clicked, this, &BackupScreen::saveSettings);
    form->addRow(QString(), saveSettingsButton);

    m_list = new QTableWidget(0, 5);
    m_list->setObjectName(QStringLiteral("backups"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Dosya"),
                                       QStringLiteral("Boyut"), QStringLiteral("Doğrulama"),
                                       QStringLiteral("Açıklama")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    // The lambda refers to locals of the constructor and is used only inside it; the connections
    // keep just this and the slot.
    const auto add = [&](const QString& caption, void (BackupScreen::*slot)()) {
        auto* b = new QPushButton(caption);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // could then press one. Here that might start a backup or a restore.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add(QStringLiteral("Yedek Al"), &BackupScreen::backupNow);
    add(QStringLiteral("Doğrula"), &BackupScreen::verifySelected);
    add(QStringLiteral("Yedekten Dön"), &BackupScreen::restoreSelected);
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Kapat"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    // The widgets above were made without a parent; adding them to this layout makes them children
    // of the dialog, which deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_where);
    layout->addWidget(settingsBox);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(980, 620);
    ui::EnterMovesFocus::install(this);
    // Comes last because refresh() writes to m_where and m_list, and both have to exist by then.
    refresh();
}

// Compares the exact caption and searches nested widgets too. The result is null for a caption
// that isn't there, such as "Seç..." when the backups are on a server.
QPushButton* BackupScreen::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Changes only the text of the field. The new folder counts for backups and for the list after
// saveSettings() has stored it; a cancelled question leaves the field as it was.
void BackupScreen::chooseFolder() {
    const QString chosen = askFolder(m_dm, QStringLiteral("Yedek Klasörü"), m_folder->text());
    if (!chosen.isEmpty())
        m_folder->setText(QDir::cleanPath(chosen));
}

// Checks first and stores afterwards, so a refused folder leaves every setting unchanged, the
// numbers and the hour included.
void BackupScreen::saveSettings() {
    const QString folder = m_folder->text().trimmed();
    if (folder.isEmpty() && !m_place.onServer) {
        m_dm.messages().error(QStringLiteral("Yedek klasörü boş bırakılamaz."));
        m_folder->setFocus();
        return;
    }
    // Applies to local folders only. A server's path follows the rules of its own system:
    // "D:\Yedek" is absolute on Windows but not for QDir on Linux. An empty server folder is
    // accepted as well.
    if (!m_place.onServer && !QDir::isAbsolutePath(folder)) {
        m_dm.messages().error(
            QStringLiteral("Yedek klasörü tam yol olarak yazılmalıdır (örnek: /home/kullanici/Yedekler)."));
        m_folder->setFocus();
        return;
    }
    Settings& s = m_dm.settings();
    if (m_place.onServer)
        s.setServerBackupFolder(folder);
    else
        s.setBackupFolder(folder);
    s.setBackupKeep(m_keep->value());
    s.setBackupWarnDays(m_warn->value());
    // Unchecking the box stores an invalid time, which the constructor reads back as off.
    s.setBackupHour(m_hourOn->isChecked() ? m_hour->time() : QTime());
    // The place is worked out again from the stored settings, and the field then shows the folder
    // that really results. This has to come before refresh(), which lists the backups of m_place.
    m_place = backupJob::backupPlace(s, m_dm.databasePath());
    m_folder->setText(m_place.folder);
    refresh();
    m_dm.messages().information(ui::texts::saved());
}

// Reads the list anew and keeps the user's row where it can. It needs m_place to be current and
// replaces m_entries, so pointers got from selected() are no longer valid afterwards.
void BackupScreen::refresh() {
    QString text = m_place.description();
    if (m_place.onServer && !m_place.holdsData)
        text +=
            QStringLiteral("\rOtomatik yedekler, sunucu bilgisayarında açık olan program tarafından alınır.");
    // The texts separate lines with a carriage return; the label needs a line feed to break them.
    m_where->setText(text.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // The selection is remembered by value before m_entries is replaced. A value of -1 means
    // nothing was selected, 0 a file the log doesn't know, and a positive one a logged backup.
    const qint64 keepId = selected() ? selected()->id : -1;
    const QString keepFile = selected() ? selected()->file : QString();
    QList<backupStore::BackupEntry> entries;
    if (const db::Outcome o = backupJob::listBackups(m_dm.database(), m_place, entries); !o)
        m_dm.messages().error(o.error);
    m_entries = entries;
    m_list->setRowCount(int(m_entries.size()));
    // Without a match the newest backup in row 0 becomes current; an empty list has no current
    // row.
    int current = m_entries.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_entries.size(); ++r) {
        const backupStore::BackupEntry& e = m_entries[r];
        // Verification has three states. An empty value has to be told apart from false, or a
        // backup nobody has checked would be shown as faulty.
        QString verdict = QStringLiteral("Doğrulanmadı");
        if (e.verified)
            verdict = *e.verified ? QStringLiteral("Sağlam") : QStringLiteral("Hatalı");
        QString note = e.note;
        if (e.id == 0)
            note = QStringLiteral("Klasörde bulundu; yedek kaydı yok.");
        const QStringList cells = {e.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")), e.file,
                                   sizeText(e.size), verdict, note};
        // The column numbers tested below follow the order of cells and of the header labels: 2 is
        // the size and 3 the verdict. A new column has to be entered in all of these places.
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 3 && e.verified && !*e.verified)
                item->setForeground(Qt::red);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(r, c, item);
        }
        // Files found in the folder all have id 0, so among them only the file name can tell which
        // one was selected.
        if ((keepId > 0 && e.id == keepId) || (keepId == 0 && e.file == keepFile))
            current = r;
    }
    m_list->resizeColumnsToContents();
    if (current >= 0)
        m_list->selectRow(current);
}

// Returns null when no row is current. The pointer leads into m_entries and lasts only until the
// next refresh(), which is why callers that start a job copy the entry.
const backupStore::BackupEntry* BackupScreen::selected() {
    const int row = m_list ? m_list->currentRow() : -1;
    return row >= 0 && row < m_entries.size() ? &m_entries[row] : nullptr;
}

void BackupScreen::backupNow() {
    // Uses the stored folder, not what may have been typed into the field and not yet saved.
    // Rotation is on, as this is the folder of the settings.
    const QString folder = m_place.folder;
    runBackup(m_dm, this, folder, true);
    refresh();
}

void BackupScreen::verifySelected() {
    const backupStore::BackupEntry* chosen = selected();
    if (!chosen) {
        m_dm.messages().warning(QStringLiteral("Lütfen listeden bir yedek seçiniz."));
        return;
    }
    // Copied because the entry is still needed for the message after refresh() has replaced the
    // list.
    const backupStore::BackupEntry entry = *chosen;
    const backupJob::BackupPlace place = m_place;
    const db::ServiceLogin login = loginOf(m_dm);
    db::VerifyResult result;
    if (!ui::runJob(this, m_dm.messages(), m_dm.database(), {QStringLiteral("Yedek doğrulanıyor...")},
                    [&](db::Worker::Control& c) {
                        result = backupJob::verifyEntry(c.database(), place, entry, login, c.asReport());
                    })
             .ran)
        return;
    // The list is read again before the message, so that it is already up to date behind it. This
    // happens after a cancelled verification too.
    refresh();
    if (result.canceled)
        m_dm.messages().information(QStringLiteral("Doğrulama iptal edildi."));
    else if (result.ok)
        m_dm.messages().information(QStringLiteral("Yedek sağlam:\r%1\r%2").arg(entry.file, result.summary));
    else
        m_dm.messages().warning(QStringLiteral("Yedek hatalı:\r%1\r%2")
                                    .arg(entry.file, result.problems.join(QStringLiteral("\r"))));
}

void BackupScreen::restoreSelected() {
    const backupStore::BackupEntry* chosen = selected();
    if (!chosen) {
        m_dm.messages().warning(QStringLiteral("Lütfen listeden bir yedek seçiniz."));
        return;
    }
    const backupStore::BackupEntry entry = *chosen;
    // Worked out once and used for the question, the restore and the final messages, so the file
    // the user agrees to is the file that gets written.
    const QString target = backupJob::restoreTarget(m_place, entry);
    QString question =
        QStringLiteral(
            "Seçilen yedek şu yeni dosyaya geri yüklenecek:\r%1\rAçık olan veritabanına dokunulmaz.")
            .arg(target);
    // Warns only when a verification ran and failed. A backup never verified gets no extra line,
    // and neither kind is barred from being restored.
    if (entry.verified && !*entry.verified)
        question += QStringLiteral("\rDİKKAT: Bu yedeğin doğrulaması hatalı çıkmıştı.");
    if (!m_dm.messages().question(question + QStringLiteral("\rDevam edilsin mi?")))
        return;
    const db::ServiceLogin login = loginOf(m_dm);
    db::RestoreResult result;
    // The restore reads the backup file into a new one through the services: no attachment.
    ui::runJob(
        this, m_dm.messages(), m_dm.database(),
        {QStringLiteral("Yedekten dönülüyor..."), db::Worker::Attachment::None},
        [&](db::Worker::Control& c) { result = db::restoreBackup(entry.file, target, login, c.asReport()); });
    if (result.canceled) {
        m_dm.messages().information(
            QStringLiteral("Yedekten dönme iptal edildi; yarım kalan dosya bırakılmadı."));
        return;
    }
    // Tested before ok, so that a file already standing at the target is told as a warning, apart
    // from real failures of the restore.
    if (result.targetExisted) {
        m_dm.messages().warning(result.error);
        return;
    }
    if (!result.ok) {
        m_dm.messages().error(result.error);
        return;
    }
    if (m_place.onServer) {
        // The workstations name the database by the same path on the server; which file that is
        // stays the server's administrator's choice.
        m_dm.messages().information(
            QStringLiteral(
                "Yedek sunucuda şu yeni dosyaya geri yüklendi:\r%1\rAçık olan veritabanı yerinde "
                "duruyor. Bu dosyayla çalışmak için sunucunun yöneticisi onu, eskisini başka bir ada "
                "taşıdıktan sonra, ayarlarda yazılı veritabanı yoluna koymalıdır.")
                .arg(target));
        return;
    }
    // Asked only for a local database. A yes changes just the path in the settings; the running
    // session goes on with the old file until the program is started again.
    if (m_dm.messages().question(
            QStringLiteral("Yedek şu yeni dosyaya geri yüklendi:\r%1\rProgram bundan sonra bu "
                           "dosyayla çalışsın mı? Eski dosya yerinde kalır; değişiklik program "
                           "yeniden açıldığında geçerli olur.")
                .arg(target))) {
        m_dm.settings().setDatabasePath(target);
        m_dm.messages().information(
            QStringLiteral("Ayarlar değiştirildi. Program yeniden açıldığında şu dosyayla çalışacak:\r%1")
                .arg(target));
    }
}

// Gives back an empty report when the folder question is cancelled, and shows no message then.
backupJob::BackupReport runBackupCommand(Tdm& dm, QWidget* parent) {
    const backupJob::BackupPlace place = backupJob::backupPlace(dm.settings(), dm.databasePath());
    QString folder = place.folder;
    if (!place.onServer) {
        folder = askFolder(dm, QStringLiteral("Yedeğin Alınacağı Klasör"), place.folder);
        if (folder.isEmpty())
            return {};
        folder = QDir::cleanPath(folder);
    }
    // Both paths are cleaned before comparing, so "/yedek/" and "/yedek" count as the same folder
    // and the rotation runs. Choosing any other folder turns it off. On a server the folder is the
    // place's own, so it rotates there.
    return runBackup(dm, parent, folder, QDir::cleanPath(folder) == QDir::cleanPath(place.folder));
}

// True only for a complete export. A cancelled question, a job that did not run, a cancelled
// export and a failed one all give false.
bool runExportCommand(Tdm& dm, QWidget* parent) {
    const QString proposed = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString parentFolder = askFolder(dm, QStringLiteral("Tüm Verileri Dışa Aktar"), proposed);
    if (parentFolder.isEmpty())
        return false;
    dataExport::ExportReport report;
    const QDateTime stamp = QDateTime::currentDateTime();
    if (!ui::runJob(parent, dm.messages(), dm.database(), {QStringLiteral("Tüm veriler dışa aktarılıyor...")},
                    [&](db::Worker::Control& c) {
                        report = dataExport::exportAll(c.database(), parentFolder, stamp, c.asReport());
                    })
             .ran)
        return false;
    // Tested before the outcome, because a cancelled export leaves its folder behind and the user
    // has to be told where it is.
    if (report.canceled) {
        dm.messages().information(
            QStringLiteral(
                "Dışa aktarım iptal edildi. Yarım kalan klasör, tamamlanmadığını söyleyen bir notla "
                "yerinde bırakıldı:\r%1")
                .arg(report.folder));
        return false;
    }
    if (!report.outcome) {
        dm.messages().error(report.outcome.error);
        return false;
    }
    // One count per table is added up: with counts of 120, 30 and 0 the message speaks of 3 tables
    // and 150 records, since an empty table still counts as a table.
    qint64 rows = 0;
    for (const qint64 n : std::as_const(report.rows))
        rows += n;
    dm.messages().information(
        QStringLiteral("Tüm veriler dışa aktarıldı:\r%1\r%2 tablo, %3 kayıt, %4 resim dosyası.")
            .arg(report.folder)
            .arg(report.rows.size())
            .arg(turkish().toString(rows))
            .arg(report.pictures));
    return true;
}
