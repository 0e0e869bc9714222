#include "tests/support/FirebirdServer.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <sys/wait.h>

namespace testsupport {

namespace {
const QString kEngineDir = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSystemSecurity = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text.toUtf8());
    return true;
}
} // namespace

FirebirdServer::FirebirdServer(QList<QPair<QString, QString>> aliases) : m_aliases(std::move(aliases)) {}

FirebirdServer::~FirebirdServer() {
    stop();
}

int FirebirdServer::unusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

QString FirebirdServer::host() const {
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

bool FirebirdServer::start(QString* error) {
    static int serial = 0;
    m_port = unusedPort();
    m_root = scratchDir() + QStringLiteral("/fbroot%1").arg(++serial);
    QDir().mkpath(m_root + QStringLiteral("/lock"));
    for (const char* entry : {"UDF", "lib", "plugins", "firebird.msg", "plugins.conf"})
        QFile::link(kEngineDir + QLatin1Char('/') + QLatin1String(entry),
                    m_root + QLatin1Char('/') + QLatin1String(entry));
    // The character-set module must be a real file inside the root: the engine refuses one reached
    // through a link, and then reports WIN1254 as not installed.
    QDir().mkpath(m_root + QStringLiteral("/intl"));
    for (const char* entry : {"libfbintl.so", "fbintl.conf"})
        QFile::copy(kEngineDir + QStringLiteral("/intl/") + QLatin1String(entry),
                    m_root + QStringLiteral("/intl/") + QLatin1String(entry));
    const QString security = m_root + QStringLiteral("/security3.fdb");
    if (!QFile::copy(kSystemSecurity, security)) {
        *error = QStringLiteral("cannot copy %1").arg(kSystemSecurity);
        return false;
    }
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    const QString tag = QStringLiteral("lavtest%1").arg(m_port);
    writeFile(m_root + QStringLiteral("/firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n"
                             "SecurityDatabase = %2\nIpcName = %3\nRemotePipeName = %3\n")
                  .arg(m_port)
                  .arg(security, tag));
    QString databases = QStringLiteral("security.db = %1\n{\n\tRemoteAccess = false\n}\n").arg(security);
    for (const auto& [seen, real] : m_aliases)
        databases += seen + QStringLiteral(" = ") + real + QLatin1Char('\n');
    writeFile(m_root + QStringLiteral("/databases.conf"), databases);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_root + QStringLiteral("/lock"));

    // Give SYSDBA a known password in the private security database (embedded, no server yet).
    const QString sql = m_root + QStringLiteral("/sysdba.sql");
    writeFile(sql, QStringLiteral("ALTER USER SYSDBA PASSWORD 'masterkey';\nCOMMIT;\n"));
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                           QStringLiteral("SYSDBA"), QStringLiteral("-i"), sql, security});
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0) {
        *error = QStringLiteral("isql-fb failed: ") + QString::fromLocal8Bit(isql.readAllStandardError());
        return false;
    }

    QProcess server;
    server.setProcessEnvironment(env);
    server.setProgram(QStringLiteral("/usr/sbin/firebird"));
    server.setStandardOutputFile(m_root + QStringLiteral("/server.log"));
    server.setStandardErrorFile(m_root + QStringLiteral("/server.log"), QIODevice::Append);
    if (!server.startDetached(&m_pid)) {
        *error = QStringLiteral("cannot start /usr/sbin/firebird");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    *error = QStringLiteral("the private Firebird server did not start listening on %1").arg(m_port);
    stop();
    return false;
}

void FirebirdServer::stop() {
    if (m_pid <= 0)
        return;
    ::kill(pid_t(m_pid), SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::kill(pid_t(m_pid), 0) != 0)
            break;
        QThread::msleep(50);
    }
    if (::kill(pid_t(m_pid), 0) == 0)
        ::kill(pid_t(m_pid), SIGKILL);
    m_pid = 0;
}

} // namespace testsupport
