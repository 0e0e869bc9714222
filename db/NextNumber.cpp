#include "db/NextNumber.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace db {

namespace {
QString identifier(const QString& name) {
    // Names cannot be bound as parameters, so they go into the SQL text; the pattern lets no quote
    // or space through, and refuses lower case as well.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DbFailure(QStringLiteral("Geçersiz tablo veya alan adı: %1").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

qint64 asNumber(const QVariant& v) {
    // MAX over no rows is null and becomes 0 here, so numbering starts at 1.
    return v.isNull() ? 0 : qint64(v.toDouble());
}
} // namespace

QString NumberScope::key() const {
    QString k = table.toUpper() + QLatin1Char('.') + column.toUpper();
    if (!whereColumn.isEmpty())
        k += QLatin1Char('|') + whereColumn.toUpper() + QLatin1Char('=') + whereValue.toString();
    return k.left(200);
}

namespace {
qint64 highestInUse(Work& work, const NumberScope& scope) {
    QString sql =
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(identifier(scope.column), identifier(scope.table));
    Params params;
    if (!scope.whereColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(identifier(scope.whereColumn));
        params.append(scope.whereValue);
    }
    const qint64 inTable = asNumber(work.scalar(sql, params));
    const QString key = scope.key();
    const qint64 claimed = asNumber(work.scalar(
        QStringLiteral("SELECT FIRST 1 NUMARA FROM %1 WHERE KAPSAM = ? ORDER BY KAPSAM DESC, NUMARA DESC")
            .arg(QLatin1String(kClaimsTable)),
        {key}));
    // With 41 in the table and 45 claimed the result is 45, so the next number is 46.
    return std::max(inTable, claimed);
}
} // namespace

qint64 PreviewNextNumber(Work& work, const NumberScope& scope) {
    return highestInUse(work, scope) + 1;
}

Outcome previewNextNumber(QSqlDatabase db, const NumberScope& scope, qint64* number) {
    qint64 n = 0;
    Outcome o = runUnit(db, [&](Work& w) { n = PreviewNextNumber(w, scope); });
    *number = o ? n : 0;
    return o;
}

qint64 NextNumber(Work& work, const NumberScope& scope) {
    const qint64 next = highestInUse(work, scope) + 1;
    const QString key = scope.key();
    // The claim commits at once, in a transaction of its own, so that another workstation asking
    // for a number of the same scope never waits for the rest of this unit (a claim left
    // uncommitted in the unit made every other unit that wanted the same number wait for it, then
    // fail and start again): it meets the committed claim and takes the next free number. Numbers
    // this unit's snapshot does not see as claimed are skipped the same way. Should the unit fail,
    // the claim is taken back, so a failed save hands its number out again.
    const QVariant claimed = work.claimScalar(
        QStringLiteral("EXECUTE BLOCK (K VARCHAR(200) = ?, N BIGINT = ?) RETURNS (NUMARA BIGINT) AS BEGIN "
                       "NUMARA = N; WHILE (1 = 1) DO BEGIN BEGIN IN AUTONOMOUS TRANSACTION DO "
                       "INSERT INTO %1 (KAPSAM, NUMARA) VALUES (:K, :NUMARA); LEAVE; "
                       "WHEN GDSCODE no_dup, GDSCODE unique_key_violation DO NUMARA = NUMARA + 1; END END "
                       "SUSPEND; END")
            .arg(QLatin1String(kClaimsTable)),
        {key, next});
    if (claimed.isNull())
        throw DbFailure(QStringLiteral("Yeni kayıt numarası alınamadı."));
    const qint64 number = claimed.toLongLong();
    work.undoOnFailure(
        QStringLiteral("DELETE FROM %1 WHERE KAPSAM = ? AND NUMARA = ?").arg(QLatin1String(kClaimsTable)),
        {key, number});
    return number;
}

} // namespace db
