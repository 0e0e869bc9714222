#pragma once
#include "app/BackupJob.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimeEdit;
class Tdm;

// "Yedekler": the backups of this database (the log's, and on the machine that holds the data the
// files of the folder) with their date, size and verification, the backup settings of this
// workstation, and the commands "Yedek Al", "Doğrula", "Yedekten Dön" and "Kapat". Every long step
// runs off the window's thread with a progress dialog and "İptal".
class BackupScreen : public QDialog {
    Q_OBJECT
public:
    explicit BackupScreen(Tdm& dm, QWidget* parent = nullptr);

    void refresh();         // re-reads the list
    void backupNow();       // "Yedek Al": into the folder of the settings
    void verifySelected();  // "Doğrula"
    void restoreSelected(); // "Yedekten Dön"
    void saveSettings();    // "Ayarları Kaydet"

    const backupJob::BackupPlace& place() const { return m_place; }
    QTableWidget* list() const { return m_list; }
    QLabel* whereLabel() const { return m_where; }
    QLineEdit* folderEdit() const { return m_folder; }
    QSpinBox* keepEdit() const { return m_keep; }
    QSpinBox* warnEdit() const { return m_warn; }
    QCheckBox* hourCheck() const { return m_hourOn; }
    QTimeEdit* hourEdit() const { return m_hour; }
    QPushButton* button(const QString& caption) const;
    // The entry shown on a row of the list.
    const backupStore::BackupEntry& entry(int row) const { return m_entries.at(row); }
    int entryCount() const { return int(m_entries.size()); }

private:
    void chooseFolder();
    const backupStore::BackupEntry* selected();

    Tdm& m_dm;
    backupJob::BackupPlace m_place;
    QList<backupStore::BackupEntry> m_entries;
    QLabel* m_where = nullptr;
    QLineEdit* m_folder = nullptr;
    QSpinBox* m_keep = nullptr;
    QSpinBox* m_warn = nullptr;
    QCheckBox* m_hourOn = nullptr;
    QTimeEdit* m_hour = nullptr;
    QTableWidget* m_list = nullptr;
};

// The command "Yedek Al": asks for the folder through the session's messages (the settings' folder
// proposed; on a server the server's folder, which needs no question), makes the backup, verifies
// it and says how it went. The settings' folder keeps its newest backups (rotation); a folder
// chosen once does not.
backupJob::BackupReport runBackupCommand(Tdm& dm, QWidget* parent);

// The command "Tüm Verileri Dışa Aktar": asks for the folder under which the export's own folder
// is made, writes it with progress and "İptal", and says where it went.
bool runExportCommand(Tdm& dm, QWidget* parent);
