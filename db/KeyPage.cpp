#include "db/KeyPage.h"

#include <QRegularExpression>

namespace db {

namespace {

// A piece of a condition with the values of its marks; always true or always false pieces fold away.
struct Piece {
    enum class Kind { Sql, True, False };
    Kind kind = Kind::Sql;
    QString sql = {};
    Params params = {};

    static Piece yes() { return {Kind::True}; }
    static Piece no() { return {Kind::False}; }
};

Piece either(const Piece& a, const Piece& b) {
    if (a.kind == Piece::Kind::True || b.kind == Piece::Kind::True)
        return Piece::yes();
    if (a.kind == Piece::Kind::False)
        return b;
    if (b.kind == Piece::Kind::False)
        return a;
    return {Piece::Kind::Sql, QStringLiteral("(%1 OR %2)").arg(a.sql, b.sql), a.params + b.params};
}

Piece both(const Piece& a, const Piece& b) {
    if (a.kind == Piece::Kind::False || b.kind == Piece::Kind::False)
        return Piece::no();
    if (a.kind == Piece::Kind::True)
        return b;
    if (b.kind == Piece::Kind::True)
        return a;
    return {Piece::Kind::Sql, QStringLiteral("(%1 AND %2)").arg(a.sql, b.sql), a.params + b.params};
}

Piece compare(const OrderTerm& t, const char* op, const QVariant& v) {
    return {Piece::Kind::Sql, QStringLiteral("%1 %2 ?").arg(t.expression, QLatin1String(op)), {v}};
}

Piece isNull(const OrderTerm& t, bool null) {
    return {Piece::Kind::Sql,
            t.expression + (null ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"))};
}

bool nullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// The rows whose value of the term comes strictly after v in the order, strictly before it, or
// equals it.
Piece after(const OrderTerm& t, const QVariant& v) {
    if (nullValue(v))
        return t.nullsFirst ? isNull(t, false) : Piece::no();
    const Piece later = compare(t, t.descending ? "<" : ">", v);
    return t.nullsFirst ? later : either(later, isNull(t, true));
}

Piece before(const OrderTerm& t, const QVariant& v) {
    if (nullValue(v))
        return t.nullsFirst ? Piece::no() : isNull(t, false);
    const Piece earlier = compare(t, t.descending ? ">" : "<", v);
    return t.nullsFirst ? either(earlier, isNull(t, true)) : earlier;
}

Piece same(const OrderTerm& t, const QVariant& v) {
    return nullValue(v) ? isNull(t, true) : compare(t, "=", v);
}

// The first term alone, at or after (or before) v, as one comparison where it can be: the bound
// an index walk starts from.
Piece bound(const OrderTerm& t, const QVariant& v, Side side) {
    const bool onward = side == Side::AtOrAfter;
    // NULL stands at the start of this order when it comes first; the rows at or after it are then
    // every row, those at or before it the NULLs alone (and the other way round at the end).
    if (nullValue(v))
        return onward == t.nullsFirst ? Piece::yes() : isNull(t, true);
    const bool greater = onward != t.descending;
    const Piece cmp = compare(t, greater ? ">=" : "<=", v);
    // The NULLs are on the side kept when they stand at the far end of it.
    const bool nullsKept = onward ? !t.nullsFirst : t.nullsFirst;
    return nullsKept ? either(cmp, isNull(t, true)) : cmp;
}

} // namespace

QString OrderTerm::column() const {
    QString name = expression.section(QLatin1Char('.'), -1);
    if (name.startsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    // An unquoted identifier holds ASCII letters only (parseOrder checks): raising them is exact.
    return name.toUpper();
}

QString OrderTerm::sql() const {
    QString s = expression;
    if (descending)
        s += QStringLiteral(" DESC");
    // Only where it differs from what the server does unasked.
    if (nullsFirst == descending)
        s += nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
    return s;
}

bool parseOrder(const QString& orderBy, QList<OrderTerm>* terms) {
    terms->clear();
    static const QRegularExpression termPattern(
        QStringLiteral(
            R"(^\s*((?:[A-Za-z][A-Za-z0-9_$]*\.)?(?:[A-Za-z][A-Za-z0-9_$]*|"[^"]+"))(?:\s+(ASC|DESC|ASCENDING|DESCENDING))?(?:\s+NULLS\s+(FIRST|LAST))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<OrderTerm> parsed;
    for (const QString& part : orderBy.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = termPattern.match(part);
        if (!m.hasMatch())
            return false;
        OrderTerm t;
        t.expression = m.captured(1);
        t.descending = m.captured(2).startsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
        t.nullsFirst = m.captured(3).isEmpty()
                           ? !t.descending
                           : m.captured(3).compare(QLatin1String("FIRST"), Qt::CaseInsensitive) == 0;
        parsed.append(t);
    }
    *terms = parsed;
    return true;
}

QString orderSql(const QList<OrderTerm>& terms) {
    QStringList parts;
    for (const OrderTerm& t : terms)
        parts.append(t.sql());
    return parts.join(QStringLiteral(", "));
}

QString keyCondition(const QList<OrderTerm>& order, const Row& values, Side side, Params* params) {
    if (order.isEmpty())
        return QStringLiteral("1 = 1");
    // From the last term back: the rows past the position in this term, or level with it here and
    // on its side in the terms after it.
    const int n = int(order.size());
    Piece rest = side == Side::AtOrAfter ? either(after(order.at(n - 1), values.value(n - 1)),
                                                  same(order.at(n - 1), values.value(n - 1)))
                                         : either(before(order.at(n - 1), values.value(n - 1)),
                                                  same(order.at(n - 1), values.value(n - 1)));
    for (int i = n - 2; i >= 0; --i) {
        const Piece past = side == Side::AtOrAfter ? after(order.at(i), values.value(i))
                                                   : before(order.at(i), values.value(i));
        rest = either(past, both(same(order.at(i), values.value(i)), rest));
    }
    const Piece whole = n == 1 ? bound(order.first(), values.value(0), side)
                               : both(bound(order.first(), values.value(0), side), rest);
    switch (whole.kind) {
    case Piece::Kind::True:
        return QStringLiteral("1 = 1");
    case Piece::Kind::False:
        return QStringLiteral("1 = 0");
    case Piece::Kind::Sql:
        break;
    }
    params->append(whole.params);
    return whole.sql;
}

} // namespace db
