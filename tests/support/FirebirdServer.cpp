#include "tests/support/FirebirdServer.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <dlfcn.h>
#include <ibase.h>
#include <sys/wait.h>

namespace testsupport {

namespace {
bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text.toUtf8());
    return true;
}

// One line of output of fb_config (firebird-dev), empty when it is not installed.
QString fbConfig(const QString& option) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("fb_config"));
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, {option});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The folder of the client library this process uses ("/usr/lib/x86_64-linux-gnu").
QString clientLibraryFolder() {
    Dl_info info = {};
    if (!::dladdr(reinterpret_cast<void*>(&isc_attach_database), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
}

// The installed engine's root (firebird.msg, plugins/, intl/): where fb_config says, else beside
// the client library (the Debian layout), else the layout of Firebird's own installer.
QString engineRoot() {
    QStringList candidates;
    for (const QString& option : {QStringLiteral("--msgdir"), QStringLiteral("--confdir")})
        if (const QString dir = fbConfig(option); !dir.isEmpty())
            candidates << dir;
    if (const QString lib = clientLibraryFolder(); !lib.isEmpty()) {
        candidates << lib + QStringLiteral("/firebird/3.0") << QFileInfo(lib).path();
    }
    candidates << QStringLiteral("/opt/firebird") << QStringLiteral("/usr/local/firebird");
    for (const QString& dir : candidates)
        if (QFileInfo::exists(dir + QStringLiteral("/plugins/libEngine12.so")) &&
            QFileInfo::exists(dir + QStringLiteral("/firebird.msg")))
            return dir;
    return {};
}

// A program of the Firebird installation: in the root's bin folder (installer layout), in the
// folder fb_config names, or on the search path.
QString engineProgram(const QString& root, const QString& name, const QString& sbinOption) {
    QStringList folders = {root + QStringLiteral("/bin")};
    if (!sbinOption.isEmpty())
        if (const QString dir = fbConfig(sbinOption); !dir.isEmpty())
            folders << dir;
    if (QString found = QStandardPaths::findExecutable(name, folders); !found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name);
}

bool runIsql(const QString& isql, const QProcessEnvironment& env, const QStringList& args, const QString& sql,
             QString* error) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(isql, QStringList{QStringLiteral("-q")} + args);
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        *error = isql + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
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
    const QString engine = engineRoot();
    // Debian names the tool isql-fb (isql there is unixODBC's); Firebird's own layout has bin/isql.
    QString isql = engineProgram(engine, QStringLiteral("isql-fb"), {});
    if (isql.isEmpty() && QFileInfo::exists(engine + QStringLiteral("/bin/isql")))
        isql = engine + QStringLiteral("/bin/isql");
    const QString serverProgram =
        engineProgram(engine, QStringLiteral("firebird"), QStringLiteral("--sbindir"));
    if (engine.isEmpty() || isql.isEmpty() || serverProgram.isEmpty()) {
        *error = QStringLiteral("Firebird installation not found (engine root '%1', isql '%2', server '%3')")
                     .arg(engine, isql, serverProgram);
        return false;
    }
    for (const char* entry : {"UDF", "lib", "plugins", "firebird.msg", "plugins.conf"})
        if (QFileInfo::exists(engine + QLatin1Char('/') + QLatin1String(entry)))
            QFile::link(engine + QLatin1Char('/') + QLatin1String(entry),
                        m_root + QLatin1Char('/') + QLatin1String(entry));
    // The character-set module must be a real file inside the root: the engine refuses one reached
    // through a link, and then reports WIN1254 as not installed.
    QDir().mkpath(m_root + QStringLiteral("/intl"));
    for (const char* entry : {"libfbintl.so", "fbintl.conf"})
        QFile::copy(engine + QStringLiteral("/intl/") + QLatin1String(entry),
                    m_root + QStringLiteral("/intl/") + QLatin1String(entry));
    const QString security = m_root + QStringLiteral("/security3.fdb");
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

    // A security database of its own, made on the embedded engine before the server runs: an empty
    // database in which the user manager creates its tables with the first user. The installed one
    // belongs to the firebird user and is held open by a running server.
    const QString quotedSecurity = QLatin1Char('\'') + security + QLatin1Char('\'');
    if (!runIsql(isql, env, {}, QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA';\n").arg(quotedSecurity),
                 error) ||
        !runIsql(isql, env, {QStringLiteral("-user"), QStringLiteral("SYSDBA"), security},
                 QStringLiteral("CREATE USER SYSDBA PASSWORD 'masterkey';\nCOMMIT;\n"), error))
        return false;
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    m_program = serverProgram;
    return launch(error);
}

bool FirebirdServer::restart(QString* error) {
    if (m_program.isEmpty()) {
        *error = QStringLiteral("the private Firebird server was never started");
        return false;
    }
    return launch(error);
}

bool FirebirdServer::launch(QString* error) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_root + QStringLiteral("/lock"));
    QProcess server;
    server.setProcessEnvironment(env);
    server.setProgram(m_program);
    server.setStandardOutputFile(m_root + QStringLiteral("/server.log"), QIODevice::Append);
    server.setStandardErrorFile(m_root + QStringLiteral("/server.log"), QIODevice::Append);
    if (!server.startDetached(&m_pid)) {
        *error = QStringLiteral("cannot start ") + m_program;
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

void FirebirdServer::kill() {
    if (m_pid <= 0)
        return;
    ::kill(pid_t(m_pid), SIGKILL);
    for (int i = 0; i < 200 && ::kill(pid_t(m_pid), 0) == 0; ++i)
        QThread::msleep(25);
    m_pid = 0;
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
