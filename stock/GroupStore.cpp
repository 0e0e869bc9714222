/*
 * Reads the TANIMLAR tree: its rows, one node's code, and the counts of child nodes and cards that
 * hang on a node.
 */
#include "stock/GroupStore.h"

namespace stock {

db::Outcome readGroups(QSqlDatabase db, QList<db::Row>* rows) {
    return db::readRows(
        db, QStringLiteral("SELECT SIRANO, TANIMNO, TANIM, ACIKLAMA, KOD FROM TANIMLAR ORDER BY SIRANO"), {},
        *rows);
}

db::Outcome groupCodeOf(QSqlDatabase db, const QString& parent, QString* code) {
    code->clear();
    bool whole = false;
    // Only a parent that is wholly a number can match SIRANO; an empty or other text ends here
    // with an empty code and no query.
    const qint64 number = parent.trimmed().toLongLong(&whole);
    if (!whole)
        return {};
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT KOD FROM TANIMLAR WHERE SIRANO = ?"), {number}, rows);
    if (o && !rows.isEmpty())
        *code = rows.first().value(0).toString();
    return o;
}

db::Outcome groupUse(QSqlDatabase db, qint64 node, int* children, int* cards) {
    return db::runUnit(db, [&](db::Work& w) {
        // TANIMNO and GRUP_KOD are compared with the number as text. A node that names itself as
        // parent is not counted as its own child.
        const QString text = QString::number(node);
        *children =
            w.scalar(QStringLiteral("SELECT COUNT(*) FROM TANIMLAR WHERE TANIMNO = ? AND SIRANO <> ?"),
                     {text, node})
                .toInt();
        *cards = w.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKKART WHERE GRUP_KOD = ?"), {text}).toInt();
    });
}

} // namespace stock
