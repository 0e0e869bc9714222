#pragma once
#include "db/UnitOfWork.h"

#include <QList>
#include <QString>

// Reading a list a page at a time by key: the next page is asked for as "the rows at or after the
// last row read, in the list's order", never as "skip the first n". A row another workstation
// inserts or deletes before that position moves nothing after it, so no row is skipped or read
// twice, and a page deep in the list starts where an index lookup puts it, as the first page does.
namespace db {

// One term of a list's order: [alias.]column [ASC | DESC] [NULLS FIRST | NULLS LAST]. Without a
// NULLS clause Firebird puts NULL first in an ascending order and last in a descending one.
struct OrderTerm {
    QString expression; // as written in the statement: ADI, b.ISLEMTAR, "Ad"
    bool descending = false;
    bool nullsFirst = true;
    // The result column the term reads: the expression after its alias, unquoted (an unquoted
    // name in capitals, as the server names it).
    QString column() const;
    QString sql() const; // the term for an ORDER BY
};

// The terms of an ORDER BY text; false (nothing in *terms) when a term is anything but a column,
// since only a column's value read with a row can say where the next page starts.
bool parseOrder(const QString& orderBy, QList<OrderTerm>* terms);
QString orderSql(const QList<OrderTerm>& terms);

// Which rows a position keeps: the rows at it or after it, or at it or before it, in the order.
enum class Side { AtOrAfter, AtOrBefore };

// The condition that keeps the rows on one side of a position in the order, the position included
// (values: the position's row, one value per term; NULL stands where the order puts it). Its first
// part bounds the first term alone (ISLEMTAR >= ?), so that the server starts an index walk there;
// the rest decides between rows that share the first terms. The values go into *params.
QString keyCondition(const QList<OrderTerm>& order, const Row& values, Side side, Params* params);

} // namespace db
