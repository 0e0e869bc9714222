#pragma once
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

class QSettings;

// The installation's settings: one INI file, readable by its owner only. LAVINTA_SETTINGS names
// another file (tests, several installations side by side); otherwise the file lives in the
// user's XDG config folder. A missing file is the first start: it is created with the defaults. A
// file that exists but cannot be read is never replaced by the defaults: error() says so, and the
// program stops before it opens anything.
class Settings {
public:
    explicit Settings(const QString& file = defaultFile());
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static QString defaultFile();
    static QString defaultDatabasePath();
    QString file() const { return m_file; }
    // True when there was no settings file before this object created it.
    bool firstStart() const { return m_firstStart; }
    // The Turkish text when the settings file cannot be read or created; empty when all is well.
    QString error() const { return m_error; }

    // The database file; a relative path is taken from the settings file's folder.
    QString databasePath() const;
    void setDatabasePath(const QString& path);
    QString adminUser() const;
    QString adminPassword() const;
    QString bootstrapUser() const;
    QString bootstrapPassword() const;
    QString transferAccessCode() const;
    QString smsHost(const QString& gateway) const; // "cmfcell", "mobilus", "netgsm"
    // A setting of a gateway's own group, "sms_<gateway>/<name>" (its success pattern, the generic
    // gateway's request, a delivery report query); empty when not set.
    QString smsGatewaySetting(const QString& gateway, const QString& name) const;
    int httpTimeoutMs() const;
    // How often a message whose gateway answered "try later" (5xx, no connection) is tried again,
    // and the pause before the first retry, doubled before each further one.
    int smsRetries() const;
    int smsRetryPauseMs() const;
    // Whether this workstation queues the next day's appointment reminders by itself, and at what
    // time of day.
    bool autoReminders() const;
    void setAutoReminders(bool on);
    QTime autoReminderTime() const;
    // Captions of the commands this workstation placed on the main window's bar, in bar order.
    QStringList barCommands() const;
    void setBarCommands(const QStringList& captions);
    // The name that marks this workstation's rows in the shared work lists: "istasyon/ad", by
    // default the machine's host name and the user's login name.
    QString workstation() const;

    // Backups. The folder they go to on this machine ("yedek/klasor"; a relative path is taken
    // from the settings file's folder; by default "Yedekler" beside the database file, which is
    // defaultBackupFolder() for the default database); on a server installation the folder of the
    // server's machine
    // ("yedek/sunucu_klasoru", empty for the database's own folder there); how many the rotation
    // keeps ("yedek/saklanan"); after how many days without a sound backup the main window warns
    // ("yedek/uyari_gun"); the hour of the automatic backup while the program runs ("yedek/saat",
    // "HH:mm"; empty for none). A value that is no number of at least 1 counts as the default.
    static QString defaultBackupFolder();
    static constexpr int kDefaultBackupKeep = 14;
    static constexpr int kDefaultBackupWarnDays = 3;
    QString backupFolder() const;
    void setBackupFolder(const QString& folder);
    QString serverBackupFolder() const;
    void setServerBackupFolder(const QString& folder);
    int backupKeep() const;
    void setBackupKeep(int count);
    int backupWarnDays() const;
    void setBackupWarnDays(int days);
    QTime backupHour() const; // invalid: no backup at an hour
    void setBackupHour(const QTime& hour);

    QString value(const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& key, const QString& value);

private:
    void restrictPermissions() const;
    QString m_file;
    QString m_error;
    bool m_firstStart = false;
    std::unique_ptr<QSettings> m_settings;
};
