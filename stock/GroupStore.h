#pragma once
#include "db/UnitOfWork.h"

#include <QSqlDatabase>

// The product group tree (TANIMLAR): its rows, a node's code and whether a node may go.
namespace stock {

// Every group: SIRANO, TANIMNO, TANIM, ACIKLAMA, KOD, by number.
db::Outcome readGroups(QSqlDatabase db, QList<db::Row>* rows);
// The code (KOD) of the node numbered parent; empty when there is no such node.
db::Outcome groupCodeOf(QSqlDatabase db, const QString& parent, QString* code);
// How many other nodes name the node as their parent, and how many cards are in the group.
db::Outcome groupUse(QSqlDatabase db, qint64 node, int* children, int* cards);

} // namespace stock
