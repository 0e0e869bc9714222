#pragma once
#include "db/Backup.h"
#include "db/Connection.h"
#include "db/UnitOfWork.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>
#include <atomic>
#include <thread>

// Shared by the backup tests: a database with customers and their lines, a writer that keeps
// committing on its own attachment, and readers of what a file holds.
namespace backupfixture {

inline const db::ServiceLogin kLogin{QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};

// A new empty folder in the scratch folder.
inline QString newFolder(const QString& name) {
    static int n = 0;
    const QString path = testsupport::scratchDir() + QStringLiteral("/%1-%2").arg(name).arg(++n);
    QDir().mkpath(path);
    return path;
}

// customers cards, each with two lines and, every tenth, a picture.
inline void fill(QSqlDatabase db, int customers, int firstNumber = 1) {
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        const QByteArray picture = QByteArray("BM") + QByteArray(600, 'x');
        for (int i = firstNumber; i < firstNumber + customers; ++i) {
            w.exec(QStringLiteral("INSERT INTO KART (SIRA, ADI, SOYADI, RESIM) VALUES (?, ?, 'Öztürk', ?)"),
                   {i, QStringLiteral("Çağla %1").arg(i), i % 10 == 0 ? QVariant(picture) : QVariant()});
            for (int line = 0; line < 2; ++line)
                w.exec(QStringLiteral(
                           "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, TUTAR) VALUES (?, ?, 'Botox', ?)"),
                       {i * 2 + line, i, 100.5 + line});
        }
    });
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
}

inline qint64 scalarIn(const QString& path, const QString& sql) {
    static int n = 0;
    const QString name = QStringLiteral("fixture-read%1").arg(++n);
    QString error;
    if (!db::openConnection(name, testsupport::specFor(path), &error))
        qFatal("%s", qPrintable(error));
    QList<db::Row> rows;
    const db::Outcome read = db::readRows(QSqlDatabase::database(name), sql, {}, rows);
    db::closeConnection(name);
    if (!read)
        qFatal("%s", qPrintable(read.serverError));
    return rows.value(0).value(0).toLongLong();
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Files of a folder, hidden ones too.
inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Commits one customer with two lines per unit on an attachment of its own, until stopped: every
// snapshot of the file holds whole units, so the writer's lines are always twice its customers.
class Writer {
public:
    explicit Writer(QString path) : m_path(std::move(path)) {}
    ~Writer() { stop(); }
    void start() {
        m_thread = std::thread([this] {
            static std::atomic<int> n = 0;
            const QString name = QStringLiteral("fixture-writer%1").arg(++n);
            QString error;
            if (!db::openConnection(name, testsupport::specFor(m_path), &error)) {
                m_failed = true;
                return;
            }
            for (int i = 0; !m_stop; ++i) {
                const int customer = 500000 + i;
                const db::Outcome o = db::runUnit(QSqlDatabase::database(name, false), [&](db::Work& w) {
                    w.exec(QStringLiteral("INSERT INTO KART (SIRA, ADI) VALUES (?, 'Yazıcı')"), {customer});
                    for (int line = 0; line < 2; ++line)
                        w.exec(QStringLiteral(
                                   "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI) VALUES (?, ?, 'Yazıcı')"),
                               {customer * 2 + line, customer});
                });
                if (!o) {
                    m_failed = true;
                    break;
                }
                ++m_committed;
            }
            db::closeConnection(name);
        });
    }
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int committed() const { return m_committed; }
    bool failed() const { return m_failed; }
    // Waits until at least count more units are committed than now.
    bool waitFor(int count) {
        const int until = m_committed + count;
        for (int i = 0; i < 2000 && m_committed < until && !m_failed; ++i)
            QThread::msleep(5);
        return m_committed >= until;
    }

private:
    QString m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_failed = false;
    std::atomic<int> m_committed = 0;
};

} // namespace backupfixture
