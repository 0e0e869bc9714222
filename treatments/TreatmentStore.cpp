/*
 * Supplies the treatment screens with their data: descriptions of the datasets they edit, reads
 * for totals, pickers and prints, and the insertion of planned sessions. The column lists are
 * shared building blocks: a fixed base is merged with the columns a kind adds, and the merged list
 * makes both the select and the names given to its values. Rows are positional, so the order of a
 * select is a contract with whoever takes the row apart. Plain reads report failure through their
 * return value and an optional error text, whereas work inside a unit fails by exception, which
 * the unit's outcome then carries.
 */
#include "treatments/TreatmentStore.h"

#include "audit/Trail.h"
#include "db/DbError.h"
#include "db/NextNumber.h"
#include "rules/Money.h"
#include "schema/Schema.h"
#include "ui/Formats.h"

#include <QHash>

namespace treatments {

namespace {
// Base columns keep their places and new ones follow: {SIRA, ADI} with {ADI, X} gives {SIRA, ADI,
// X}. The comparison is case-sensitive, so a kind must spell a shared column as the base list
// does, or it is selected twice.
QStringList withKindColumns(QStringList columns, const QStringList& extra) {
    for (const QString& c : extra)
        if (!columns.contains(c))
            columns.append(c);
    return columns;
}

// For example, alias k with SIRA and ADI gives "k.SIRA, k.ADI".
QString qualified(const QString& alias, const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out.append(alias + QLatin1Char('.') + c);
    return out.join(QStringLiteral(", "));
}

// Empties *rows before the query, so rows of an earlier read cannot pass for this one's. *error is
// written only on failure and may be null; callers go by the return value, not by the text.
bool read(QSqlDatabase db, const QString& sql, const db::Params& params, QList<db::Row>* rows,
          QString* error) {
    rows->clear();
    const db::Outcome o = db::readRows(db, sql, params, *rows);
    if (!o && error)
        *error = o.error;
    return bool(o);
}
} // namespace

const QStringList& commonLineColumns() {
    static const QStringList c = {"SIRA",    "KARTID",    "UYENO",      "ADI",        "SOYADI",  "ISLEMTAR",
                                  "VADETAR", "ISLEMTIPI", "PERSONEL",   "ODEMETURU",  "ODEMEAD", "BOLGELER",
                                  "DURUMU",  "SONUC",     "ISLEMTUR",   "EVRAKNO",    "ODEME",   "SURE",
                                  "PUAN",    "BORCTUTAR", "FIYATI",     "PARABIRIMI", "KDV",     "ISKONTO",
                                  "KUR",     "TUTAR",     "KALANTUTAR", "ACIKLAMA",   "GSEANS",  "TSEANS",
                                  "TUR",     "KULLANICI", "MAY",        "OZELKOD"};
    return c;
}

ui::DatasetSpec lineSpec(const TreatmentKind& kind, const QVariant& customerId) {
    return {.table = QStringLiteral("BORC"),
            .keyColumn = QStringLiteral("SIRA"),
            .columns = withKindColumns(commonLineColumns(), kind.lineColumns()),
            .where = QStringLiteral("KARTID = ? AND ISLEMTIPI = ?"),
            .whereParams = {customerId, kind.serviceKind},
            .orderBy = kind.lineOrder};
}

ui::DatasetSpec headerSpec(const TreatmentKind& kind, const QVariant& customerId) {
    return {.table = QStringLiteral("KART"),
            .keyColumn = QStringLiteral("SIRA"),
            .columns = withKindColumns({"SIRA", "CARIKODU", "ADI", "SOYADI"}, kind.cardColumns()),
            .where = QStringLiteral("SIRA = ?"),
            .whereParams = {customerId}};
}

const QStringList& productColumns() {
    static const QStringList c = {"SIRA",   "KARTID", "ISLEMAD", "ISLEMTIPI", "URUNKODU", "URUNAD",
                                  "MARKA",  "MODEL",  "SERINO",  "BARKODU",   "URUNID",   "ODEMESEKLI",
                                  "DURUMU", "FIYATI", "BIRIMI",  "KDV",       "ISKONTO",  "KUR",
                                  "TUTAR",  "TARIHI", "CINSI",   "MIKTAR",    "ISLEMTURU"};
    return c;
}

// The id passes through a whole number on its way to text, so 42 is compared as "42"; a null id
// becomes "0".
ui::DatasetSpec productSpec(const QVariant& customerId) {
    // KARTID is a text column here: the customer's number as text.
    return {.table = QStringLiteral("STOKHAREKETLERI"),
            .keyColumn = QStringLiteral("SIRA"),
            .columns = productColumns(),
            .where = QStringLiteral("KARTID = ? AND ISLEMTIPI = ?"),
            .whereParams = {QString::number(customerId.toLongLong()), QStringLiteral("Çıkış")},
            .orderBy = QStringLiteral("TARIHI")};
}

// The sums stand in the order of the fields of LineTotals, which lineTotals fills by position.
// Without matching lines SQL still returns one row, holding three NULLs.
QString lineTotalsSql() {
    return QStringLiteral("SELECT SUM(TUTAR), SUM(BORCTUTAR), SUM(KALANTUTAR) FROM BORC "
                          "WHERE KARTID = ? AND ISLEMTIPI = ?");
}

bool lineTotals(QSqlDatabase db, const QString& serviceKind, const QVariant& customerId, LineTotals* totals,
                QString* error) {
    QList<db::Row> rows;
    if (!read(db, lineTotalsSql(), {customerId, serviceKind.left(90)}, &rows, error))
        return false;
    // value(0) gives an empty row where first() would require one to exist, and missing sums reach
    // rules::number as null values.
    const db::Row r = rows.value(0);
    *totals = {rules::number(r.value(0)), rules::number(r.value(1)), rules::number(r.value(2))};
    return true;
}

// A kind without regions is a success with no rows; false means that the read itself failed.
bool regionsOf(QSqlDatabase db, const QString& serviceKind, QList<db::Row>* rows, QString* error) {
    return read(db, QStringLiteral("SELECT ACIKLAMA FROM GRUPTANIM WHERE GRUPAD = ? ORDER BY ACIKLAMA"),
                {serviceKind.left(80)}, rows, error);
}

// productCopy takes these columns by position, from BARKODU at 0 to FIYAT_SATIS1 at 9. A column
// added anywhere but at the end shifts the later ones and puts wrong values into the sale line.
bool productCards(QSqlDatabase db, QList<db::Row>* rows, QString* error) {
    return read(db,
                QStringLiteral("SELECT BARKODU, STOKADI, MARKA, MODEL, SNO, CINSI, ONAY_KODU, STOKKODU, KDV, "
                               "FIYAT_SATIS1 FROM STOKKART ORDER BY STOKADI"),
                {}, rows, error);
}

// The indexes follow the select of productCards, not the order here: MODEL is value 3, URUNID
// takes SNO from 4 and SERINO takes ONAY_KODU from 6. A null SNO stays null, because toLongLong
// would turn it into 0, a number the card never had.
LineValues productCopy(const db::Row& card) {
    return {{"BARKODU", card.value(0)},
            {"URUNAD", card.value(1)},
            {"MARKA", card.value(2)},
            {"URUNID", card.value(4).isNull() ? QVariant() : QVariant(card.value(4).toLongLong())},
            {"MODEL", card.value(3)},
            {"CINSI", card.value(5)},
            {"SERINO", card.value(6)},
            {"URUNKODU", card.value(7)},
            {"KDV", card.value(8)},
            {"FIYATI", card.value(9)}};
}

namespace {
// The captions the treatment screens give the line columns a plan writes, for its messages.
QString lineCaption(const QString& column) {
    static const QHash<QString, QString> captions = {{"ODEMETURU", "Hizmet Türü"},
                                                     {"ODEMEAD", "Hizmet Adı"},
                                                     {"PERSONEL", "Uygulayan Kişi"},
                                                     {"PARABIRIMI", "Para Birimi"},
                                                     {"ODEME", "Ödeme Durumu"},
                                                     {"UYENO", "Müşteri No"},
                                                     {"ADI", "Adı"},
                                                     {"SOYADI", "Soyadı"}};
    // A column without a caption is shown under its database name, so SONUC appears as SONUC.
    return captions.value(column, column);
}
} // namespace

QString customerGoneText() {
    return QStringLiteral("Bu müşterinin kartı başka bir iş istasyonunda silinmiş; hizmet satırı "
                          "kaydedilmedi.");
}

// One select both tests for the card and locks it, which leaves no gap between the check and the
// lock. The refusal is thrown, so this belongs inside db::runUnit; createPlanLines then finds
// RowGone in the outcome.
void holdCustomer(db::Work& w, const QVariant& customerId) {
    // WITH LOCK: until the unit ends no other workstation can delete or change the card.
    if (w.rows(QStringLiteral("SELECT SIRA FROM KART WHERE SIRA = ? WITH LOCK"), {customerId}).isEmpty())
        throw db::DbFailure(customerGoneText(), {}, db::Fault::RowGone);
}

// True with an empty *line means no such line, false means the read failed, so callers must look
// at both. Customer and kind are matched besides the number, so a line of another customer or kind
// counts as not stored.
bool storedLine(QSqlDatabase db, const TreatmentKind& kind, const QVariant& customerId, const QVariant& sira,
                QVariantMap* line, QString* error) {
    line->clear();
    const QStringList columns = withKindColumns(commonLineColumns(), kind.lineColumns());
    QList<db::Row> rows;
    if (!read(db,
              QStringLiteral("SELECT FIRST 1 %1 FROM BORC WHERE KARTID = ? AND ISLEMTIPI = ? AND SIRA = ?")
                  .arg(columns.join(QStringLiteral(", "))),
              {customerId, kind.serviceKind, sira}, &rows, error))
        return false;
    // Pairs names and values by index, which holds because the select was built from this same
    // list.
    if (!rows.isEmpty())
        for (qsizetype i = 0; i < columns.size(); ++i)
            line->insert(columns.at(i), rows.first().value(i));
    return true;
}

bool createPlanLines(QSqlDatabase db, const QVariant& customerId, const QList<LineValues>& lines,
                     QString* error, bool* gone) {
    // Cleared first, so a refusal for length or any other error is not taken for a deleted card.
    if (gone)
        *gone = false;
    const schema::Table* borc = schema::findTable(QStringLiteral("BORC"));
    for (const LineValues& line : lines)
        for (const ColumnValue& v : line) {
            // Only strings bound for VARCHAR columns are measured; numbers, dates and columns the
            // schema does not list pass through. With a length of 50, a text of 50 characters is
            // accepted and one of 51 is refused.
            const schema::Column* c = borc->column(v.column);
            if (c && c->type == schema::Type::Varchar && v.value.typeId() == QMetaType::QString &&
                v.value.toString().size() > c->length) {
                if (error)
                    *error = ui::tooLongText(lineCaption(v.column), c->length, v.value.toString());
                return false;
            }
        }
    const db::Outcome o = db::runUnit(db, [&lines, &customerId](db::Work& w) {
        // The card is held before the first number is drawn, so a missing customer ends the unit
        // with nothing inserted.
        holdCustomer(w, customerId);
        for (const LineValues& line : lines) {
            // SIRA and its number go in first and stay at index 0, where the audit call below
            // picks up the key. A planned line should not carry a SIRA of its own, as that would
            // replace the drawn number.
            QStringList columns = {QStringLiteral("SIRA")};
            db::Params params = {db::NextNumber(w, {QStringLiteral("BORC"), QStringLiteral("SIRA")})};
            for (const ColumnValue& v : line) {
                // Firebird refuses an INSERT that names a column twice, so a repeated one
                // overwrites its earlier value in place: ADI=a, TUTAR=10, ADI=b becomes the
                // columns SIRA, ADI, TUTAR with the number, b and 10.
                const qsizetype at = columns.indexOf(v.column);
                if (at >= 0) {
                    params[at] = v.value; // set again later in the list: the last value counts
                    continue;
                }
                columns.append(v.column);
                params.append(v.value);
            }
            // One mark per column: three columns give "?, ?, ?". Columns and params grow together,
            // so the marks match the values bound.
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks.append(QStringLiteral("?"));
            w.exec(QStringLiteral("INSERT INTO BORC (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   params);
            // Recorded through the same unit as the insert, so the trail keeps no entry for a line
            // that was rolled back. The old values are empty because the line is new.
            audit::record(w, audit::changeOf(QStringLiteral("BORC"), params.first(), audit::Kind::New,
                                             customerId, columns, {}, params));
        }
    });
    if (!o && error)
        *error = o.error;
    // Lets the caller tell a deleted customer from other failures, which set only the error text.
    if (!o && gone)
        *gone = o.fault == db::Fault::RowGone;
    return bool(o);
}

const QStringList& printedCardColumns() {
    static const QStringList c = {"SIRA",   "CARIKODU", "ADI",        "SOYADI", "TCKIMLIKNO",
                                  "EVTEL",  "ISTEL",    "EVCEP",      "E_MAIL", "EVADRESI",
                                  "EVILCE", "EVIL",     "DOGUMTARIHI"};
    return c;
}

namespace {
// Bare BORC names; printLines adds the prefix to both the select and the reported names.
const QStringList& printedLineColumns() {
    static const QStringList c = {"SIRA",     "ODEMEAD", "PERSONEL",  "ISLEMTAR",   "DURUMU",
                                  "SURE",     "PUAN",    "FIYATI",    "KDV",        "ISKONTO",
                                  "TUTAR",    "ODEME",   "BORCTUTAR", "KALANTUTAR", "PARABIRIMI",
                                  "ISLEMTUR", "EVRAKNO", "ODEMETURU", "SONUC"};
    return c;
}

void readInto(const QList<db::Row>& in, QList<QVariantList>* rows) {
    rows->clear();
    for (const db::Row& r : in)
        rows->append(r);
}
} // namespace

// Reported names and selected columns are built from the same two lists, card first and then line,
// so columns[i] names value i of each row. After a failed read *columns is already filled while
// *rows keeps its former content; use neither.
bool printLines(QSqlDatabase db, const TreatmentKind& kind, const QVariant& customerId, QStringList* columns,
                QList<QVariantList>* rows, QString* error) {
    const QStringList card = withKindColumns(printedCardColumns(), kind.cardColumns());
    QStringList line = printedLineColumns();
    // A memo kept on the card is not a BORC column, and asking for it under the alias b would make
    // the query fail.
    for (const KindMemo& m : {kind.wishes, kind.result})
        if (m.record == Record::Line)
            line.append(m.column);
    // Card columns keep their names; line columns are prefixed "B_" (both tables name SIRA, ADI...).
    columns->clear();
    columns->append(card);
    for (const QString& c : line)
        columns->append(QStringLiteral("B_") + c);
    QStringList select;
    for (const QString& c : card)
        select.append(QStringLiteral("k.") + c);
    // Both %1 take the same name: TUTAR becomes "b.TUTAR B_TUTAR", matching the reported name
    // B_TUTAR.
    for (const QString& c : line)
        select.append(QStringLiteral("b.%1 B_%1").arg(c));
    QList<db::Row> found;
    // Lines of the same date are ordered by number, which keeps their sequence the same from one
    // print to the next.
    if (!read(db,
              QStringLiteral("SELECT %1 FROM BORC b JOIN KART k ON k.SIRA = b.KARTID "
                             "WHERE b.KARTID = ? AND b.ISLEMTIPI = ? ORDER BY b.ISLEMTAR, b.SIRA")
                  .arg(select.join(QStringLiteral(", "))),
              {customerId, kind.serviceKind}, &found, error))
        return false;
    readInto(found, rows);
    return true;
}

// Card columns carry the same names and order as at the front of printLines, so a form can refer
// to them alike with either source. A card that does not exist gives true with no rows.
bool printCard(QSqlDatabase db, const TreatmentKind& kind, const QVariant& customerId, QStringList* columns,
               QList<QVariantList>* rows, QString* error) {
    *columns = withKindColumns(printedCardColumns(), kind.cardColumns());
    QList<db::Row> found;
    if (!read(db, QStringLiteral("SELECT %1 FROM KART k WHERE k.SIRA = ?").arg(qualified("k", *columns)),
              {customerId}, &found, error))
        return false;
    readInto(found, rows);
    return true;
}

} // namespace treatments
