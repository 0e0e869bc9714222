#pragma once
#include <QString>
#include <memory>

class QSettings;

// The installation's settings: one INI file, readable by its owner only. LAVINTA_SETTINGS names
// another file (tests, several installations side by side); otherwise the file lives in the
// user's XDG config folder.
class Settings {
public:
    explicit Settings(const QString& file = defaultFile());
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static QString defaultFile();
    static QString defaultDatabasePath();
    QString file() const { return m_file; }

    QString databasePath() const;
    void setDatabasePath(const QString& path);
    QString adminUser() const;
    QString adminPassword() const;
    QString bootstrapUser() const;
    QString bootstrapPassword() const;
    QString transferAccessCode() const;
    QString smsHost(const QString& gateway) const; // "cmfcell", "mobilus", "netgsm"
    int httpTimeoutMs() const;
    // The name that marks this workstation's rows in the shared work lists: "istasyon/ad", by
    // default the machine's host name and the user's login name.
    QString workstation() const;

    QString value(const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& key, const QString& value);

private:
    void restrictPermissions() const;
    QString m_file;
    std::unique_ptr<QSettings> m_settings;
};
