#include "reports/CustomerReportStore.h"

#include "db/Win1254.h"

#include <array>
#include <limits>

namespace reports {

namespace {
QString selectList(const QStringList& columns) {
    return columns.isEmpty() ? QStringLiteral("SIRA") : columns.join(QStringLiteral(", "));
}

bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

// The text fields of the panel with the KART column each one tests.
std::array<std::pair<const char*, const QString*>, 9> textFields(const CustomerFilter& f) {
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
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok && n <= std::numeric_limits<qint32>::max();
}

CustomerQuery customerQuery(const QStringList& columns, const CustomerFilter& f) {
    CustomerQuery q;
    QStringList conditions;
    if (filled(f.numberFrom) && filled(f.numberTo)) {
        conditions << QStringLiteral("CARIKODU BETWEEN ? AND ?");
        q.params << f.numberFrom.trimmed().toInt() << f.numberTo.trimmed().toInt();
    }
    for (const auto& [column, text] : textFields(f)) {
        if (!filled(*text))
            continue;
        // The text tested for emptiness is the text bound: "ALİ " finds ALİ.
        // The pattern is typed as long as it is: a text longer than the column would otherwise fail
        // at fetch time instead of simply finding nothing.
        const QString pattern = text->trimmed();
        conditions << QLatin1String(column) +
                          QStringLiteral(" LIKE CAST(? AS VARCHAR(%1))").arg(pattern.size());
        q.params << pattern;
    }
    q.sql = QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM KART");
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    switch (f.order) {
    case CustomerOrder::Number:
        q.sql += QStringLiteral(" ORDER BY CARIKODU");
        break;
    case CustomerOrder::Name:
        q.sql += QStringLiteral(" ORDER BY ADI, SOYADI");
        break;
    case CustomerOrder::MembershipType:
        q.sql += QStringLiteral(" ORDER BY OZEL_KODU3");
        break;
    case CustomerOrder::None:
        break;
    }
    return q;
}

db::Outcome CustomerReportStore::readCustomers(const QStringList& columns, const CustomerFilter& filter,
                                               ReportData& out) const {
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
    if (o) {
        out.clear();
        for (const db::Row& r : rows)
            out << r.value(0).toString();
    }
    return o;
}

} // namespace reports
