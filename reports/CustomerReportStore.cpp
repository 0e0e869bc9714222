/*
 * Builds and runs the KART queries behind the customer reports. One table, textFields, ties the
 * text criteria to their columns, and the condition list, the value lookup and the character check
 * all walk it, so a new text criterion is added there once. customerQuery turns conditions, values
 * and order into SQL with bound parameters, and the store methods run it and hand rows back as
 * ReportData.
 */
#include "reports/CustomerReportStore.h"

#include "db/Win1254.h"
#include "ui/FilterConditions.h"

#include <array>
#include <limits>

namespace reports {

namespace {
QString selectList(const QStringList& columns) {
    // With no columns asked for, SIRA keeps the SELECT valid and still yields one row per match.
    return columns.isEmpty() ? QStringLiteral("SIRA") : columns.join(QStringLiteral(", "));
}

bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

// The text fields of the panel with the KART column each one tests.
std::array<std::pair<const char*, const QString*>, 9> textFields(const CustomerFilter& f) {
    // The pointers lead into f, so the array must not be read through them after that filter is
    // gone.
    return {{
        {"ADI", &f.name},
        {"SOYADI", &f.surname},
        {"TCKIMLIKNO", &f.identityNumber},
        {"ANAADI", &f.motherName},
        {"BABAADI", &f.fatherName},
        {"OZEL_KODU3", &f.membershipType},
        {"EVIL", &f.province},
        {"EVILCE", &f.district},
        {"ISUNVAN", &f.gender},
    }};
}
} // namespace

bool isCustomerNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The digit test comes before the conversion because toLongLong would also take a sign, as in
    // "-5" or "+5".
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // 2147483647 passes and 2147483648 does not; a text too long even for 64 bits leaves ok false.
    return ok && n <= std::numeric_limits<qint32>::max();
}

QList<ui::FilterCondition> customerConditions() {
    QList<ui::FilterCondition> conditions = {{QStringLiteral("CARIKODU BETWEEN ? AND ?"), {"NO1", "NO2"}}};
    // The typed text is the pattern: no wildcard is added.
    for (const auto& [column, text] : textFields(CustomerFilter{}))
        conditions.append({QLatin1String(column) + QStringLiteral(" LIKE ?"), {QLatin1String(column)}});
    return conditions;
}

// The field names must match those in customerConditions. A blank number end gives an invalid
// QVariant, while a text comes back as typed, blanks included; an unknown name also gives an
// invalid QVariant.
QVariant customerFilterValue(const CustomerFilter& f, const QString& field) {
    // The number range binds numbers (callers checked them with isCustomerNumber).
    if (field == QLatin1String("NO1"))
        return filled(f.numberFrom) ? QVariant(f.numberFrom.trimmed().toInt()) : QVariant();
    if (field == QLatin1String("NO2"))
        return filled(f.numberTo) ? QVariant(f.numberTo.trimmed().toInt()) : QVariant();
    for (const auto& [column, text] : textFields(f))
        if (field == QLatin1String(column))
            return *text;
    return {};
}

CustomerQuery customerQuery(const QStringList& columns, const CustomerFilter& f) {
    CustomerQuery q;
    // Conditions and parameters come from the same call, which keeps the bound values in step with
    // the question marks. Columns ADI and SOYADI, no criteria and order Name give "SELECT ADI,
    // SOYADI FROM KART ORDER BY ADI, SOYADI".
    const ui::Condition c = ui::filterCondition(
        customerConditions(), [&f](const QString& field) { return customerFilterValue(f, field); });
    q.params = c.params;
    q.sql = QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM KART");
    if (!c.where.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + c.where;
    if (const QString order = customerOrderBy(f.order); !order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order;
    return q;
}

QString customerOrderBy(CustomerOrder order) {
    switch (order) {
    case CustomerOrder::Number:
        return QStringLiteral("CARIKODU");
    case CustomerOrder::Name:
        return QStringLiteral("ADI, SOYADI");
    case CustomerOrder::MembershipType:
        return QStringLiteral("OZEL_KODU3");
    case CustomerOrder::None:
        break;
    }
    // None ends up here, and the empty text makes customerQuery leave out ORDER BY.
    return {};
}

db::Outcome CustomerReportStore::readCustomers(const QStringList& columns, const CustomerFilter& filter,
                                               ReportData& out) const {
    // Set before anything can return, so the early exit and a failed read both leave the columns
    // with no rows and never the rows of an earlier query.
    out.columns = columns;
    out.rows.clear();
    // A text with a character the storage character set lacks matches no stored value; asking the
    // server would only fail with a transliteration error.
    for (const auto& field : textFields(filter))
        if (!db::fitsWin1254(*field.second))
            return {};
    const CustomerQuery q = customerQuery(columns, filter);
    QList<db::Row> rows;
    db::Outcome o = db::readRows(m_db, q.sql, q.params, rows);
    if (o) {
        out.columns = columns;
        out.rows = std::move(rows);
    }
    return o;
}

// Unlike readCustomers, a failed read leaves out as it was; a SIRA that matches nothing succeeds
// with no rows.
db::Outcome CustomerReportStore::readCustomer(const QStringList& columns, double sira,
                                              ReportData& out) const {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        m_db, QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM KART WHERE SIRA = ?"),
        {sira}, rows);
    if (o) {
        out.columns = columns;
        out.rows = std::move(rows);
    }
    return o;
}

db::Outcome CustomerReportStore::membershipTypes(QStringList& out) const {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        m_db,
        QStringLiteral("SELECT DISTINCT KURAAD FROM KURAGRUPTANIM WHERE KURAAD IS NOT NULL ORDER BY KURAAD"),
        {}, rows);
    // The caller's list is replaced only after a successful read, so a failure keeps the entries
    // it had.
    if (o) {
        out.clear();
        for (const db::Row& r : rows)
            out << r.value(0).toString();
    }
    return o;
}

} // namespace reports
