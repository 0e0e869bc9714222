/*
 * Keeps the log of backups in LAV_YEDEK and joins it with the backup files found in a folder. A
 * row is added by recordBackup, gets its verdict from recordVerification and is marked by
 * markRemoved instead of being deleted; readBackups leaves marked rows out. Writes go through
 * db::runUnit, and failures come back as a db::Outcome. withFolder and statusText work only on the
 * values handed to them and don't touch the database.
 */
#include "app/BackupStore.h"

#include "db/NextNumber.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace backupStore {

namespace {
// Only the numbering takes the name from here. The SQL statements spell the table out, so a new
// name has to be entered there too.
const QString kTable = QStringLiteral("LAV_YEDEK");

// Stores an unknown, negative size as NULL, which readBackups turns back into -1. A size of 0 is a
// real value and stays 0.
QVariant orNull(qint64 n) {
    return n < 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(n);
}
} // namespace

db::Outcome recordBackup(QSqlDatabase db, const db::BackupResult& backup, const QDateTime& made,
                         bool automatic, const QString& workstation, qint64* id) {
    // Number and row belong to one unit. *id is set before the insert, so it means something only
    // when the returned outcome is good.
    return db::runUnit(db, [&](db::Work& w) {
        *id = db::NextNumber(w, {kTable, QStringLiteral("SIRA")});
        w.exec(QStringLiteral(
                   "INSERT INTO LAV_YEDEK (SIRA, DOSYA, TARIH, BOYUT, OZET, SAYILAR, OTOMATIK, ISTASYON) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {*id, backup.file, made, orNull(backup.size),
                backup.sha256.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                        : QString::fromLatin1(backup.sha256),
                db::countsText(backup.counts), automatic ? 1 : 0, workstation.left(60)});
    });
}

db::Outcome recordVerification(QSqlDatabase db, qint64 id, const db::VerifyResult& result,
                               const QDateTime& at) {
    return db::runUnit(db, [&](db::Work& w) {
        // A second verification overwrites the first, so the row holds the latest verdict only.
        // The summary is cut to 1000 characters.
        w.exec(QStringLiteral("UPDATE LAV_YEDEK SET DOGRULAMA = ?, DOGRULAMA_TARIHI = ?, DOGRULAMA_NOTU = ? "
                              "WHERE SIRA = ?"),
               {result.ok ? 1 : 0, at, result.summary.left(1000), id});
    });
}

db::Outcome markRemoved(QSqlDatabase db, const QStringList& files, const QDateTime& at) {
    if (files.isEmpty())
        return {};
    return db::runUnit(db, [&](db::Work& w) {
        // Rows are found by the exact text of DOSYA, so files must be spelled as they were
        // recorded. The NULL test keeps the moment of the first removal if a file is marked again.
        for (const QString& f : files)
            w.exec(QStringLiteral("UPDATE LAV_YEDEK SET SILINDI = ? WHERE DOSYA = ? AND SILINDI IS NULL"),
                   {at, f});
    });
}

db::Outcome readBackups(QSqlDatabase db, QList<BackupEntry>& out) {
    // Emptied before reading, so after a failure the caller holds an empty list and not an old
    // one.
    out.clear();
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral("SELECT SIRA, DOSYA, TARIH, BOYUT, OZET, SAYILAR, OTOMATIK, ISTASYON, DOGRULAMA, "
                       "DOGRULAMA_TARIHI, DOGRULAMA_NOTU FROM LAV_YEDEK WHERE SILINDI IS NULL "
                       "ORDER BY TARIH DESC, SIRA DESC"),
        {}, rows);
    if (!o)
        return o;
    // The column numbers follow the order of the SELECT above; both have to change together.
    for (const db::Row& r : std::as_const(rows)) {
        BackupEntry e;
        e.id = r.value(0).toLongLong();
        e.file = r.value(1).toString();
        e.made = r.value(2).toDateTime();
        e.size = r.value(3).isNull() ? -1 : r.value(3).toLongLong();
        e.sha256 = r.value(4).toString().toLatin1();
        e.counts = db::countsFromText(QString::fromUtf8(r.value(5).toByteArray()));
        e.automatic = r.value(6).toInt() == 1;
        e.workstation = r.value(7).toString();
        // NULL leaves verified empty, which keeps "not yet verified" apart from "failed".
        if (!r.value(8).isNull())
            e.verified = r.value(8).toInt() == 1;
        e.verifiedAt = r.value(9).toDateTime();
        e.note = r.value(10).toString();
        out.append(e);
    }
    return o;
}

// *made becomes invalid both when no row fits and when reading fails; only the outcome tells the
// two apart.
db::Outcome lastSoundBackup(QSqlDatabase db, QDateTime* made) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT FIRST 1 TARIH FROM LAV_YEDEK WHERE DOGRULAMA = 1 ORDER BY TARIH DESC"), {},
        rows);
    *made = rows.isEmpty() ? QDateTime() : rows.first().value(0).toDateTime();
    return o;
}

QList<BackupEntry> withFolder(QList<BackupEntry> logged, const QList<db::BackupFileInfo>& files,
                              const QString& host) {
    // Compares by the file part alone, made absolute, so a logged "host:/path" and the same file
    // found in the folder count as one.
    const auto onDisk = [](const QString& file) {
        return QFileInfo(db::servicePathFor(file).file).absoluteFilePath();
    };
    QSet<QString> known;
    for (const BackupEntry& e : std::as_const(logged))
        known.insert(onDisk(e.file));
    for (const db::BackupFileInfo& f : files) {
        if (known.contains(onDisk(f.path)))
            continue;
        // The id stays 0 and verified stays empty, which is how the screen recognizes a file
        // without a log row.
        BackupEntry e;
        e.file = host.isEmpty() ? f.path : host + QLatin1Char(':') + f.path;
        e.made = f.stamp;
        e.size = f.size;
        logged.append(e);
    }
    // A stable sort keeps logged entries ahead of folder files made at the same moment.
    std::stable_sort(logged.begin(), logged.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.made > b.made; });
    return logged;
}

QString statusText(const QDateTime& lastSound, const QDateTime& now, int warnDays, bool* warn) {
    if (!lastSound.isValid()) {
        *warn = true;
        return QStringLiteral("Sağlam yedek yok!");
    }
    // Counts calendar days, not spans of 24 hours: from 23:59 to 00:01 is one day. With warnDays
    // 7, a backup made on the 1st gives no warning on the 8th and warns on the 9th.
    const qint64 days = lastSound.date().daysTo(now.date());
    *warn = days > warnDays;
    QString text =
        QStringLiteral("Son sağlam yedek: ") + lastSound.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (*warn)
        text += QStringLiteral(" — %1 gündür yedek alınmadı!").arg(days);
    return text;
}

} // namespace backupStore
