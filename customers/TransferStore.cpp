/*
 * Writes a list of imported customers to KART, and the group names they carry to KURAGRUPTANIM,
 * inside a single db::runUnit call. For each record in turn the work function claims a number,
 * inserts the card, looks up or creates the group and reports progress. A DbFailure thrown on the
 * way, including the one raised here for a cancel, undoes the whole list. The counts are gathered
 * in a local and reach the caller only after the unit has ended.
 */
#include "customers/TransferStore.h"

#include "db/DbError.h"
#include "db/NextNumber.h"

#include <QSet>

namespace customers {

namespace {
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

const QString kCancelled = QStringLiteral("Veri aktarımı iptal edildi; hiçbir kayıt aktarılmadı.");
} // namespace

db::Outcome storeTransfer(QSqlDatabase db, const QList<TransferRecord>& records,
                          const QString& institutionCode, const QDate& today,
                          const std::function<bool(int)>& progress, TransferResult* result) {
    TransferResult done;
    db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        // A number collision makes the unit run again, so the counts and the set of seen groups
        // start afresh on each run; otherwise they would include rows that were rolled back.
        done = TransferResult{};
        QSet<QString> knownGroups;
        for (int i = 0; i < records.size(); ++i) {
            const TransferRecord& r = records.at(i);
            const qint64 sira = db::NextNumber(w, {QStringLiteral("KART"), QStringLiteral("SIRA")});
            // The earlier layout's address columns, as the transfer always filled them, and the
            // card's own, so that the card and the lists show the imported address.
            w.exec(QStringLiteral(
                       "INSERT INTO KART (SIRA, CARIKODU, ISLEM, YAPIALANI, KOOPID, DEVIRTARIHI, ADI, "
                       "SOYADI, ADRESI, EVADRESI, ILI, EVIL, ILCESI, EVILCE, E_MAIL, DOGUMTARIHI, EVCEP) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {double(sira), sira, QStringLiteral("NORMAL"), QStringLiteral("100"),
                    textOrNull(institutionCode), today, textOrNull(r.name), textOrNull(r.surname),
                    textOrNull(r.address), textOrNull(r.address), textOrNull(r.province),
                    textOrNull(r.province), textOrNull(r.district), textOrNull(r.district),
                    textOrNull(r.email), r.birthDate.isValid() ? QVariant(r.birthDate) : QVariant(),
                    textOrNull(r.mobile)});
            // Three records with the same group cost one lookup and at most one insert.
            if (!r.group.isEmpty() && !knownGroups.contains(r.group)) {
                knownGroups.insert(r.group);
                const QVariant existing = w.scalar(
                    QStringLiteral("SELECT FIRST 1 SIRA FROM KURAGRUPTANIM WHERE KURAAD = ?"), {r.group});
                if (existing.isNull()) {
                    const qint64 n =
                        db::NextNumber(w, {QStringLiteral("KURAGRUPTANIM"), QStringLiteral("SIRA")});
                    w.exec(QStringLiteral("INSERT INTO KURAGRUPTANIM (SIRA, KURAAD) VALUES (?, ?)"),
                           {n, r.group});
                    ++done.membershipTypes;
                }
            }
            ++done.customers;
            if (progress && !progress(i + 1)) {
                done.cancelled = true;
                throw db::DbFailure(kCancelled);
            }
        }
    });
    // On failure the counts drop to zero because no row was kept, while cancelled stays set so
    // that the caller can tell a cancel from a database error.
    if (result) {
        *result = done;
        if (!o)
            result->customers = result->membershipTypes = 0;
    }
    return o;
}

} // namespace customers
