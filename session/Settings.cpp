#include "session/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace {
const QString kDatabasePath = QStringLiteral("veritabani/yol");
const QString kAdminUser = QStringLiteral("sunucu/kullanici");
const QString kAdminPassword = QStringLiteral("sunucu/parola");
const QString kBootstrapUser = QStringLiteral("giris/ilk_kullanici");
const QString kBootstrapPassword = QStringLiteral("giris/ilk_parola");
const QString kTransferCode = QStringLiteral("aktarim/erisim_kodu");
const QString kHttpTimeout = QStringLiteral("sms/zaman_asimi_ms");
const QString kWorkstation = QStringLiteral("istasyon/ad");
} // namespace

Settings::Settings(const QString& file) : m_file(file) {
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    const bool fresh = !QFileInfo::exists(m_file);
    if (fresh) {
        // Create the file owner-only before anything secret is written into it.
        QFile f(m_file);
        if (f.open(QIODevice::WriteOnly))
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    m_settings = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    if (fresh) {
        // Write the defaults once so an administrator finds every key in the file.
        m_settings->setValue(kDatabasePath, defaultDatabasePath());
        m_settings->setValue(kAdminUser, QStringLiteral("SYSDBA"));
        m_settings->setValue(kAdminPassword, QStringLiteral("masterkey"));
        m_settings->setValue(kBootstrapUser, QStringLiteral("MAVIKUSU"));
        m_settings->setValue(kBootstrapPassword, QStringLiteral("MAVIKUSU"));
        m_settings->setValue(kTransferCode, QStringLiteral("46257302"));
        m_settings->sync();
    }
    restrictPermissions();
}

Settings::~Settings() {
    m_settings->sync();
    restrictPermissions();
}

QString Settings::defaultFile() {
    const QByteArray env = qgetenv("LAVINTA_SETTINGS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/LavGuzellik/lavinta.ini");
}

QString Settings::defaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/LavGuzellik/LAVKOOP.GDB");
}

void Settings::restrictPermissions() const {
    if (QFileInfo::exists(m_file))
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
}

QString Settings::value(const QString& key, const QString& fallback) const {
    return m_settings->value(key, fallback).toString();
}

void Settings::setValue(const QString& key, const QString& value) {
    m_settings->setValue(key, value);
    m_settings->sync();
    restrictPermissions();
}

QString Settings::databasePath() const {
    return value(kDatabasePath, defaultDatabasePath());
}
void Settings::setDatabasePath(const QString& path) {
    setValue(kDatabasePath, path);
}
QString Settings::adminUser() const {
    return value(kAdminUser, QStringLiteral("SYSDBA"));
}
QString Settings::adminPassword() const {
    return value(kAdminPassword, QStringLiteral("masterkey"));
}
QString Settings::bootstrapUser() const {
    return value(kBootstrapUser, QStringLiteral("MAVIKUSU"));
}
QString Settings::bootstrapPassword() const {
    return value(kBootstrapPassword, QStringLiteral("MAVIKUSU"));
}
QString Settings::transferAccessCode() const {
    return value(kTransferCode, QStringLiteral("46257302"));
}
QString Settings::smsHost(const QString& gateway) const {
    return value(QStringLiteral("sms/") + gateway);
}
int Settings::httpTimeoutMs() const {
    return value(kHttpTimeout, QStringLiteral("15000")).toInt();
}
QString Settings::workstation() const {
    const QString own = value(kWorkstation).trimmed();
    if (!own.isEmpty())
        return own.left(60);
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return (QSysInfo::machineHostName() + QLatin1Char('/') + user).left(60);
}
