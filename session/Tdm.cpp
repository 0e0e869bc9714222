#include "session/Tdm.h"

#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "schema/Creation.h"
#include "schema/Upgrade.h"
#include "session/SecretStore.h"
#include "session/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Counts the Tdm objects built so far and is never lowered, so a later object does not reuse the
// connection names of an earlier one.
int instanceCounter = 0;

const QString kMissingQuestion =
    QStringLiteral("Ayarlarda belirtilen veritabanı dosyası bulunamadı:\n%1\n\nDosya taşınmış, silinmiş ya "
                   "da bulunduğu disk "
                   "takılı olmayabilir. Bu durumda Hayır deyip dosyayı yerine koyunuz.\n\nBu yolda yeni ve "
                   "BOŞ bir veritabanı "
                   "oluşturulsun mu?");

const QString kUpgradeQuestion = QStringLiteral(
    "Veritabanı dosyası programın bu sürümünden eski bir yapıda; programın eklediği bazı tablo ve alanlar "
    "eksik:\n%1\n\nVeritabanı şimdi güncellensin mi? Güncellemeden önce dosyanın bir yedeğini almanız "
    "önerilir. Güncellenmezse bazı ekranlar kayıt yapamayabilir.");

const QString kUnreachable = QStringLiteral(
    "Verilen IP Adresiniz Ulaşılamıyor Network Bağlantınızı ve Client Makinanın IP Numaranızı Kontrol "
    "Ediniz!!!");
} // namespace

Tdm::Tdm(Settings& settings, Messages& messages, QObject* parent)
    : QObject(parent), m_settings(settings), m_messages(messages) {
    const int n = ++instanceCounter;
    // The first object gets "database" and "IBDatabase1", a second one "database-2" and
    // "IBDatabase1-2". Qt replaces an existing connection when its name is registered again, so
    // shared names would cut off the other object.
    m_mainName = n == 1 ? QStringLiteral("database") : QStringLiteral("database-%1").arg(n);
    m_localName = n == 1 ? QStringLiteral("IBDatabase1") : QStringLiteral("IBDatabase1-%1").arg(n);
}

Tdm::~Tdm() {
    close();
}

db::ConnectionSpec Tdm::specFor(const QString& path) const {
    return {path, m_settings.adminUser(), m_settings.adminPassword()};
}

QString Tdm::localPath() const {
    return m_settings.databasePath();
}

QSqlDatabase Tdm::database() const {
    // The false keeps Qt from opening the connection during the lookup: a closed connection comes
    // back closed, and opening stays with open() and SwitchToServer.
    return QSqlDatabase::database(m_mainName, false);
}
QSqlDatabase Tdm::localDatabase() const {
    return QSqlDatabase::database(m_localName, false);
}

bool Tdm::open(QString* error, bool* created) {
    if (created)
        *created = false;
    // Checked before any path is used, so settings that report an error can neither create nor
    // open a database.
    if (!m_settings.error().isEmpty()) {
        *error = m_settings.error();
        return false;
    }
    const QString path = localPath();
    // A remote path cannot be tested on this file system and goes straight to the connection
    // attempt. exists() follows links and is false for a link whose target is gone; isSymLink()
    // keeps such a link from being treated as a missing file and a new database from being created
    // through it.
    if (!db::isRemotePath(path) && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        // Only the first start makes a database unasked; later a missing file is a moved file or
        // an unplugged disk, and a new empty database there would quietly take the centre's work.
        if (!m_settings.firstStart() && !m_messages.question(kMissingQuestion.arg(path))) {
            error->clear();
            return false;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *error = QStringLiteral("Veritabanının klasörü oluşturulamadı:\n%1")
                         .arg(QFileInfo(path).absolutePath());
            return false;
        }
        if (!schema::createDatabase(specFor(path), error))
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (created)
            *created = true;
    }
    if (!db::openConnection(m_mainName, specFor(path), error))
        return false;
    // The schema work runs over the main connection alone; when it fails, the local connection is
    // not attempted. Either failure closes the main connection again, so a failed open() does not
    // leave it in use.
    if (!bringUpToDate(error) || !db::openConnection(m_localName, specFor(path), error)) {
        db::closeConnection(m_mainName);
        return false;
    }
    // Set only after every step has succeeded; a failed open() leaves the earlier path in place.
    m_databasePath = path;
    return true;
}

// The program's own objects are added without asking, while the upgrade of an older layout waits
// for the user's yes. A declined upgrade still returns true, so the program runs on with the old
// layout and asks again at the next open().
bool Tdm::bringUpToDate(QString* error) {
    QString problem;
    if (!schema::ensureOwnObjects(database(), &problem)) {
        *error = QStringLiteral("Programın kendi tabloları veritabanına eklenemedi:\n%1\n\n%2")
                     .arg(localPath(), problem);
        return false;
    }
    bool pending = false;
    if (const db::Outcome o = schema::upgradePending(database(), pending); !o) {
        *error = o.error;
        return false;
    }
    if (!pending || !m_messages.question(kUpgradeQuestion.arg(localPath())))
        return true;
    const schema::UpgradeReport report = schema::upgradeSchema(
        database(), [this](const QString& message) { m_messages.information(message); });
    if (!report.ok) {
        *error = QStringLiteral("Veritabanı güncellenemedi; o adıma kadar yapılanlar kaldı:\n%1")
                     .arg(report.error);
        return false;
    }
    m_messages.information(QStringLiteral("Veritabanı güncellendi."));
    return true;
}

void Tdm::close() {
    db::closeConnection(m_mainName);
    db::closeConnection(m_localName);
}

bool Tdm::SwitchToServer() {
    QList<db::Row> rows;
    const db::Outcome read = db::readRows(
        database(), QStringLiteral("SELECT FIRST 1 REGISTER FROM KOOPERATIF ORDER BY BLGLKODU"), {}, rows);
    // A failed read, an empty table, NULL and a blank REGISTER all give an empty host; the method
    // then returns without a message and leaves the connection as it was.
    const QString host = read && !rows.isEmpty() ? rows.first().value(0).toString().trimmed() : QString();
    if (host.isEmpty())
        return false;
    // The server holds the same folder and file as the local installation.
    const QString remote = host + QLatin1Char(':') + localPath();
    // With REGISTER "host1" and the local path "/data/a.fdb" the target is "host1:/data/a.fdb".
    // The driver's text is dropped because the fixed message is shown instead.
    QString ignored;
    if (db::openConnection(m_mainName, specFor(remote), &ignored)) {
        m_databasePath = remote;
        return true;
    }
    m_messages.warning(kUnreachable);
    QString error;
    // The failed attempt used the same connection name, so the local file has to be opened again
    // under it. The path goes back to the local one even if this second opening fails and reports
    // its own error.
    if (!db::openConnection(m_mainName, specFor(localPath()), &error))
        m_messages.error(error);
    m_databasePath = localPath();
    return false;
}

SecretStore& Tdm::secrets() {
    // Built at the first request and then kept, so the returned reference stays valid as long as
    // this object lives.
    if (!m_secrets)
        m_secrets = std::make_unique<SodiumSecretStore>(m_settings);
    return *m_secrets;
}

void Tdm::refreshInstitution() {
    // Cleared before any check, so an empty code, a code that is not a number or a code without a
    // row leaves an empty map and not the previous institution.
    m_institution.clear();
    if (InstitutionCode.isEmpty())
        return;
    bool isNumber = false;
    const double code = InstitutionCode.toDouble(&isNumber);
    if (!isNumber)
        return;
    const db::Outcome read = db::runUnit(localDatabase(), [&](db::Work& w) {
        QSqlQuery q = w.exec(QStringLiteral("SELECT * FROM KOOPERATIF WHERE BLGLKODU = ?"), {code});
        if (!q.next())
            return;
        const QSqlRecord r = q.record();
        // Keys are stored in upper case, so lookups in the map must use upper-case column names.
        for (int i = 0; i < r.count(); ++i)
            m_institution.insert(r.fieldName(i).toUpper(), q.value(i));
    });
    if (!read) {
        // The failure may come after some fields were copied; clearing again keeps a partly filled
        // row from being used.
        m_institution.clear();
        m_messages.error(read.error);
    }
}

// Searches from the start after each replacement, so a match formed by a replacement is replaced
// too: four spaces with "two spaces to one" shrink to three, two and then one.
QString Tdm::ReplaceAll(QString source, const QString& find, const QString& replacement) {
    // An empty search text is found at position 0 in every string, so the loop below would not
    // end.
    if (find.isEmpty())
        return source;
    // Restarting from the beginning would never end when the replacement holds the text searched
    // for; one left-to-right pass gives the same result for every other input.
    if (replacement.contains(find))
        return source.replace(find, replacement);
    for (qsizetype at = source.indexOf(find); at >= 0; at = source.indexOf(find)) {
        source.remove(at, find.size());
        source.insert(at, replacement);
    }
    return source;
}
