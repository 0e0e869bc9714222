/*
 * Adds up, for one process, the count and times of its statements by operation and kind.
 * noteStatement files each under the mark its own thread set with setCurrentOp, in a table shared
 * by all threads under a mutex. reportStatements prints the totals and resets nothing.
 */
#include "bench/many_desks/StatementLog.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>

namespace manydesks {

namespace {
struct Times {
    qint64 count = 0;
    qint64 totalNs = 0;
    qint64 maxNs = 0;
    qint64 failed = 0;
};

// One mark per thread: what the window's thread sets is not seen by others.
thread_local QString t_op;
std::mutex g_mutex;
QHash<QString, Times> g_times; // "op\tstatement" -> times

// A statement's kind: its text without the list of columns, cut short, so that the same statement
// with other values or another column list counts as one.
QString kindOf(const QString& sql) {
    // "SELECT FIRST 100 SIRA, AD FROM KART" becomes "SELECT FIRST 100 … FROM KART"; the lazy match
    // stops at the first FROM.
    static const QRegularExpression columns(
        QStringLiteral("^(\\s*SELECT\\s+(FIRST\\s+\\d+\\s+)?(SKIP\\s+\\d+\\s+)?)"
                       "(.*?)(\\s+FROM\\s)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString kind = sql.simplified();
    kind.replace(columns, QStringLiteral("\\1…\\5"));
    return oneLine(kind).left(110);
}
} // namespace

void setCurrentOp(Op op) {
    t_op = QString::fromLatin1(opName(op));
}

void clearCurrentOp() {
    t_op.clear();
}

void noteStatement(const QString& sql, qint64 nanoseconds, bool ok) {
    // Built before the lock is taken, so threads do not wait for each other's text work.
    const QString key = (t_op.isEmpty() ? QStringLiteral("behind") : t_op) + QLatin1Char('\t') + kindOf(sql);
    std::lock_guard lock(g_mutex);
    Times& t = g_times[key];
    ++t.count;
    t.totalNs += nanoseconds;
    t.maxNs = std::max(t.maxNs, nanoseconds);
    if (!ok)
        ++t.failed;
}

void reportStatements() {
    std::lock_guard lock(g_mutex);
    for (auto it = g_times.cbegin(); it != g_times.cend(); ++it) {
        const QString op = it.key().section(QLatin1Char('\t'), 0, 0);
        const QString sql = it.key().section(QLatin1Char('\t'), 1);
        report(QStringLiteral("S\t%1\t%2\t%3\t%4\t%5\t%6")
                   .arg(op)
                   .arg(it->count)
                   .arg(double(it->totalNs) / 1e6, 0, 'f', 2)
                   .arg(double(it->maxNs) / 1e6, 0, 'f', 2)
                   .arg(it->failed)
                   .arg(sql));
    }
}

} // namespace manydesks
