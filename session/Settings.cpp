/*
 * Reads and writes the installation's INI file through QSettings and turns its texts into typed
 * values with defaults. The constructor decides between a first start, a usable file and an error;
 * after an error the setters and the destructor write nothing, while the getters still answer.
 * Most getters go through value, which falls back to the raw file text when QSettings has split a
 * value at its commas. Each write is synced at once and followed by restrictPermissions, so the
 * file stays limited to its owner.
 */
#include "session/Settings.h"

#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace {
// The part before the slash is the section in the INI file: "yedek/saat" is the key saat under
// [yedek]. After a renaming, the value in an existing file would go unread and the default would
// apply.
const QString kDatabasePath = QStringLiteral("veritabani/yol");
const QString kAdminUser = QStringLiteral("sunucu/kullanici");
const QString kAdminPassword = QStringLiteral("sunucu/parola");
const QString kBootstrapUser = QStringLiteral("giris/ilk_kullanici");
const QString kBootstrapPassword = QStringLiteral("giris/ilk_parola");
const QString kTransferCode = QStringLiteral("aktarim/erisim_kodu");
const QString kHttpTimeout = QStringLiteral("sms/zaman_asimi_ms");
const QString kBarCommands = QStringLiteral("arayuz/cubuk_komutlari");
const QString kWorkstation = QStringLiteral("istasyon/ad");
const QString kBackupFolder = QStringLiteral("yedek/klasor");
const QString kServerBackupFolder = QStringLiteral("yedek/sunucu_klasoru");
const QString kBackupKeep = QStringLiteral("yedek/saklanan");
const QString kBackupWarnDays = QStringLiteral("yedek/uyari_gun");
const QString kBackupHour = QStringLiteral("yedek/saat");
const QString kDefaultBackupHour = QStringLiteral("13:00");
const QString kSmsRetries = QStringLiteral("sms/deneme_sayisi");
const QString kSmsRetryPause = QStringLiteral("sms/deneme_araligi_ms");
const QString kAutoReminders = QStringLiteral("hatirlatma/otomatik");
const QString kAutoReminderTime = QStringLiteral("hatirlatma/saat");

// The text after "key =" in the INI file as it stands. The INI reader splits an unquoted value at
// its commas into a list, which would read as empty; a hand-written password or path with a comma
// is taken from the file as written instead.
QString writtenValue(const QString& file, const QString& key) {
    // "sunucu/parola" is looked up as parola under [sunucu]; a key without a slash belongs to
    // General, which is also where lines before the first section header count.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QStringLiteral("General") : key.left(slash);
    const QString name = key.mid(slash + 1);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString current = QStringLiteral("General");
    QString found;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first = separates, so a value may contain more of them. Section names match in
        // any case, key names exactly, and the last matching line wins.
        if (eq > 0 && current.compare(section, Qt::CaseInsensitive) == 0 && line.left(eq).trimmed() == name)
            found = line.mid(eq + 1).trimmed();
    }
    return found;
}
} // namespace

Settings::Settings(const QString& file) : m_file(file) {
    const QFileInfo info(m_file);
    // A symbolic link whose target is missing does not count as a first start. It ends in the
    // error branch below, so no new file takes the place of, say, a database setting on an
    // unmounted disk.
    m_firstStart = !info.exists() && !info.isSymLink();
    if (m_firstStart) {
        // Create the file owner-only before anything secret is written into it.
        QDir().mkpath(info.absolutePath());
        QFile f(m_file);
        // NewOnly makes the open fail if the file has appeared since the check, so an existing one
        // is not emptied.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        else
            m_error = QStringLiteral("Ayar dosyası oluşturulamadı:\n%1\n\n%2").arg(m_file, f.errorString());
    } else if (!info.isFile() || !info.isReadable()) {
        m_error = QStringLiteral(
                      "Ayar dosyası okunamıyor:\n%1\n\nDosyanın bir klasör olmadığını ve okuma izninizin "
                      "bulunduğunu kontrol ediniz. Program varsayılan ayarlarla çalışmaz; "
                      "veritabanının yeri bu dosyada yazılıdır.")
                      .arg(m_file);
    }
    // Created even after an error, because value uses m_settings without a check.
    m_settings = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    // An earlier error text is kept, as it names the cause more closely than the status of
    // QSettings.
    if (m_error.isEmpty() && m_settings->status() != QSettings::NoError)
        m_error =
            QStringLiteral("Ayar dosyası okunamıyor, içeriği bozuk:\n%1\n\nProgram varsayılan ayarlarla "
                           "çalışmaz; veritabanının yeri bu dosyada yazılıdır.")
                .arg(m_file);
    if (!m_error.isEmpty())
        return;
    if (m_firstStart) {
        // Write the defaults once so an administrator finds every key in the file.
        m_settings->setValue(kDatabasePath, defaultDatabasePath());
        m_settings->setValue(kAdminUser, QStringLiteral("SYSDBA"));
        m_settings->setValue(kAdminPassword, QStringLiteral("masterkey"));
        m_settings->setValue(kBootstrapUser, QStringLiteral("MAVIKUSU"));
        m_settings->setValue(kBootstrapPassword, QStringLiteral("MAVIKUSU"));
        m_settings->setValue(kTransferCode, QStringLiteral("46257302"));
        m_settings->setValue(kBackupKeep, kDefaultBackupKeep);
        m_settings->setValue(kBackupWarnDays, kDefaultBackupWarnDays);
        m_settings->setValue(kBackupHour, kDefaultBackupHour);
        m_settings->sync();
    }
    // Also done for a file that existed before, which may have been copied in with wider
    // permissions.
    restrictPermissions();
}

Settings::~Settings() {
    // A file that could not be read is left exactly as it was.
    if (!m_error.isEmpty())
        return;
    // Synced here rather than left to the destructor of QSettings, so that the permissions are set
    // after the last write.
    m_settings->sync();
    restrictPermissions();
}

QString Settings::defaultFile() {
    // An empty variable counts as unset.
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

QString Settings::defaultBackupFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/LavGuzellik/Yedekler");
}

void Settings::restrictPermissions() const {
    if (QFileInfo::exists(m_file))
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
}

// The fallback applies only when the key is missing; a key that is present but empty gives an
// empty text. Callers rely on the difference, as backupHour does.
QString Settings::value(const QString& key, const QString& fallback) const {
    const QVariant v = m_settings->value(key, fallback);
    // An unquoted a,b in the file arrives as a list of two, and toString on that would be empty.
    // Texts saved through setValue are quoted by QSettings when they hold a comma and do not come
    // this way.
    if (v.typeId() == QMetaType::QStringList)
        return writtenValue(m_file, key);
    return v.toString();
}

void Settings::setValue(const QString& key, const QString& value) {
    if (!m_error.isEmpty())
        return;
    m_settings->setValue(key, value);
    // Written at once, so the value is not lost if the program ends abnormally and writtenValue,
    // which reads the file itself, finds the current text.
    m_settings->sync();
    restrictPermissions();
}

QString Settings::databasePath() const {
    QString path = value(kDatabasePath);
    if (path.isEmpty())
        return defaultDatabasePath();
    // The remote test comes first: a remote path that QDir does not regard as absolute would
    // otherwise be joined to the local folder. With the settings in /srv/a/lavinta.ini, data/x.gdb
    // becomes /srv/a/data/x.gdb.
    if (db::isRemotePath(path) || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(QFileInfo(m_file).absoluteDir().absoluteFilePath(path));
}
void Settings::setDatabasePath(const QString& path) {
    setValue(kDatabasePath, path);
}
// Here and in the next getters the fallback repeats what the constructor writes on a first start,
// so a file lacking the key behaves like a new one. Change both places together.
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
// The group is separate from the one smsHost reads: for netgsm the host is sms/netgsm, while its
// other settings are under sms_netgsm/.
QString Settings::smsGatewaySetting(const QString& gateway, const QString& name) const {
    return value(QStringLiteral("sms_%1/%2").arg(gateway, name));
}
int Settings::smsRetries() const {
    bool ok = false;
    const int n = value(kSmsRetries, QStringLiteral("3")).toInt(&ok);
    // Numbers are clamped to 0..10, so 25 gives 10 and -1 gives 0, which means no retry; a text
    // that is no number gives 3.
    return ok ? qBound(0, n, 10) : 3;
}
int Settings::smsRetryPauseMs() const {
    bool ok = false;
    const int ms = value(kSmsRetryPause, QStringLiteral("2000")).toInt(&ok);
    // Zero and negative pauses count as unusable and give 2000, whereas zero is a valid answer in
    // smsRetries.
    return ok && ms > 0 ? ms : 2000;
}
bool Settings::autoReminders() const {
    // Only the word true, in any case and with blanks around it, switches this on; 1 or yes leaves
    // it off.
    return value(kAutoReminders, QStringLiteral("false")).trimmed().toLower() == QLatin1String("true");
}
void Settings::setAutoReminders(bool on) {
    setValue(kAutoReminders, on ? QStringLiteral("true") : QStringLiteral("false"));
}
QTime Settings::autoReminderTime() const {
    const QTime t = QTime::fromString(value(kAutoReminderTime, QStringLiteral("18:00")).trimmed(),
                                      QStringLiteral("H:mm"));
    // Accepts 9:30 and 09:30. An unreadable time such as 25:00 becomes 18:00, so the result is
    // always valid.
    return t.isValid() ? t : QTime(18, 0);
}
int Settings::httpTimeoutMs() const {
    return value(kHttpTimeout, QStringLiteral("15000")).toInt();
}
QStringList Settings::barCommands() const {
    // Read past value(), which would return several captions as one raw line. A single caption is
    // read back as a plain string, and toStringList makes a list of one from it.
    return m_settings->value(kBarCommands).toStringList();
}
void Settings::setBarCommands(const QStringList& captions) {
    // Repeats the steps of setValue, which takes only a single text.
    if (!m_error.isEmpty())
        return;
    m_settings->setValue(kBarCommands, captions);
    m_settings->sync();
    restrictPermissions();
}
QString Settings::workstation() const {
    const QString own = value(kWorkstation).trimmed();
    if (!own.isEmpty())
        return own.left(60);
    // USER is the usual variable on Unix, USERNAME on Windows. Host desk1 and login user1 give
    // desk1/user1; like a configured name, the result is cut to 60 characters.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return (QSysInfo::machineHostName() + QLatin1Char('/') + user).left(60);
}

QString Settings::backupFolder() const {
    const QString folder = value(kBackupFolder).trimmed();
    if (folder.isEmpty()) {
        const QString database = databasePath();
        // The folder of a remote database is not on this machine, so the default folder is used. A
        // local /srv/db/x.gdb gives /srv/db/Yedekler.
        return db::isRemotePath(database)
                   ? defaultBackupFolder()
                   : QFileInfo(database).absoluteDir().filePath(QStringLiteral("Yedekler"));
    }
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir::cleanPath(QFileInfo(m_file).absoluteDir().absoluteFilePath(folder));
}
void Settings::setBackupFolder(const QString& folder) {
    setValue(kBackupFolder, folder);
}
QString Settings::serverBackupFolder() const {
    return value(kServerBackupFolder).trimmed();
}
void Settings::setServerBackupFolder(const QString& folder) {
    setValue(kServerBackupFolder, folder);
}

namespace {
// Shared by the two backup numbers: " 7 " gives 7, while 0, -2, abc and the empty text of a
// missing key give the fallback.
int atLeastOne(const QString& text, int fallback) {
    bool isNumber = false;
    const int n = text.trimmed().toInt(&isNumber);
    return isNumber && n >= 1 ? n : fallback;
}
} // namespace

int Settings::backupKeep() const {
    return atLeastOne(value(kBackupKeep), kDefaultBackupKeep);
}
void Settings::setBackupKeep(int count) {
    setValue(kBackupKeep, QString::number(count));
}
int Settings::backupWarnDays() const {
    return atLeastOne(value(kBackupWarnDays), kDefaultBackupWarnDays);
}
void Settings::setBackupWarnDays(int days) {
    setValue(kBackupWarnDays, QString::number(days));
}
// A missing key gives 13:00, but an empty or unreadable text stays an invalid time, with no
// fallback as in autoReminderTime, because invalid is how "no backup at an hour" is expressed.
QTime Settings::backupHour() const {
    return QTime::fromString(value(kBackupHour, kDefaultBackupHour).trimmed(), QStringLiteral("H:mm"));
}
void Settings::setBackupHour(const QTime& hour) {
    // An invalid time is stored as an empty text and the key is kept; without the key backupHour
    // would return to 13:00. 7:05 is written as 07:05, which the H:mm pattern reads as well.
    setValue(kBackupHour, hour.isValid() ? hour.toString(QStringLiteral("HH:mm")) : QString());
}
