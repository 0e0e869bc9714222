#include "customers/CustomerStore.h"

#include "audit/Trail.h"
#include "customers/CustomerRules.h"
#include "db/NextNumber.h"
#include "db/Win1254.h"
#include "schema/Schema.h"

namespace customers {

namespace {
const QStringList kListColumns = {"SIRA", "CARIKODU", "TCKIMLIKNO", "ADI", "SOYADI"};
// Rows a customer list reads at a time: a few screenfuls.
constexpr int kListPage = 100;

int declaredLength(const QString& table, const QString& column) {
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    return c ? c->length : 0;
}

// A text compared with a column that cannot hold it can never be equal to it.
bool fits(const QString& text, const QString& column) {
    const int length = declaredLength(QStringLiteral("KART"), column);
    return length <= 0 || text.size() <= length;
}
} // namespace

ui::DatasetSpec cardListSpec() {
    return {.table = "KART",
            .keyColumn = "SIRA",
            .columns = kListColumns,
            .orderBy = "CARIKODU, GRUBU",
            .pageSize = kListPage};
}

ui::DatasetSpec lookupListSpec() {
    return {.table = "KART",
            .keyColumn = "SIRA",
            .columns = kListColumns,
            .orderBy = "CARIKODU",
            .pageSize = kListPage};
}

Condition customerSearch(const QString& text) {
    if (text.isEmpty())
        return {};
    // No stored name holds a character outside the Turkish code page: such a text finds nothing
    // (the database would refuse to compare it).
    if (!db::fitsWin1254(text))
        return {QStringLiteral("1 = 0"), {}};
    // The parameter takes the type of the column it meets, so a text longer than the column would
    // fail with "string right truncation"; cast to the text's own length instead. CONTAINING takes
    // the text literally and compares by the column's collation (Turkish case rules).
    const QString param = QStringLiteral("CAST(? AS VARCHAR(%1))").arg(std::max<qsizetype>(1, text.size()));
    const QString where =
        QStringLiteral("TCKIMLIKNO CONTAINING %1 OR ADI CONTAINING %1 OR SOYADI CONTAINING %1").arg(param);
    return {where, {text, text, text}};
}

ui::DatasetSpec cardSpec(const QStringList& columns) {
    return {.table = "KART",
            .keyColumn = "SIRA",
            .columns = columns,
            .where = "SIRA = ?",
            .whereParams = {QVariant()}};
}

Condition cardBySira(const QVariant& sira) {
    return {QStringLiteral("SIRA = ?"), {sira}};
}

ui::DatasetSpec treatmentHistorySpec(const QStringList& columns) {
    return {.table = "BORC",
            .keyColumn = "SIRA",
            .columns = columns,
            .where = "KARTID = ?",
            .whereParams = {QVariant()},
            .orderBy = "ISLEMTAR"};
}

Condition treatmentHistoryOf(const QVariant& sira) {
    return {QStringLiteral("KARTID = ?"), {customerIdText(sira).toLongLong()}};
}

ui::DatasetSpec productMovementsSpec(const QStringList& columns) {
    return {.table = "STOKHAREKETLERI",
            .keyColumn = "SIRA",
            .columns = columns,
            .where = "KARTID = ? AND ISLEMTIPI = ?",
            .whereParams = {QVariant(), QVariant()},
            .orderBy = "TARIHI"};
}

Condition productMovementsOf(const QVariant& sira) {
    // STOKHAREKETLERI.KARTID is a text column holding the customer number for a sale ("Çıkış")
    // and the supplier's code for a purchase: only the customer's own lines.
    return {QStringLiteral("KARTID = ? AND ISLEMTIPI = ?"), {customerIdText(sira), QStringLiteral("Çıkış")}};
}

void deleteCharges(db::Work& work, const QVariant& sira) {
    // BORC rows with KARTID 0 are the general income and expense entries, and a key that is not a
    // customer number would read as 0: only a real customer's lines go.
    const qint64 customer = customerIdText(sira).toLongLong();
    if (customer < 1)
        return;
    if (audit::isFollowed(work.database())) {
        // Each line that goes with the card, in the trail with what it charged.
        const QStringList columns = {
            QStringLiteral("SIRA"),      QStringLiteral("KARTID"),     QStringLiteral("ISLEMTIPI"),
            QStringLiteral("ISLEMTAR"),  QStringLiteral("ODEMEAD"),    QStringLiteral("TUTAR"),
            QStringLiteral("BORCTUTAR"), QStringLiteral("KALANTUTAR"), QStringLiteral("PARABIRIMI")};
        for (const db::Row& line : work.rows(QStringLiteral("SELECT %1 FROM BORC WHERE KARTID = ?")
                                                 .arg(columns.join(QStringLiteral(", "))),
                                             {customer}))
            audit::record(work, audit::changeOf(QStringLiteral("BORC"), line.value(0), audit::Kind::Delete,
                                                customer, columns, line, {}));
    }
    work.exec(QStringLiteral("DELETE FROM BORC WHERE KARTID = ?"), {customer});
}

db::Outcome CustomerStore::nameExists(const QString& name, const QString& surname, bool* exists) const {
    *exists = false;
    if (!fits(name, QStringLiteral("ADI")) || !fits(surname, QStringLiteral("SOYADI")))
        return {};
    QVariant found;
    db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        found = w.scalar(QStringLiteral("SELECT FIRST 1 SIRA FROM KART WHERE ADI = ? AND SOYADI = ?"),
                         {name, surname});
    });
    *exists = o && found.isValid() && !found.isNull();
    return o;
}

db::Outcome CustomerStore::findByCardNumber(const QString& cardNumber, QVariant* sira) const {
    *sira = QVariant();
    if (cardNumber.isEmpty() || !fits(cardNumber, QStringLiteral("PARSEL")))
        return {};
    QVariant found;
    db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        found = w.scalar(QStringLiteral("SELECT FIRST 1 SIRA FROM KART WHERE PARSEL = ? ORDER BY CARIKODU"),
                         {cardNumber});
    });
    if (o)
        *sira = found;
    return o;
}

} // namespace customers
