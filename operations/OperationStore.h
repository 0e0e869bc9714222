#pragma once
#include "db/UnitOfWork.h"
#include "db/WorkerConnection.h"
#include "operations/OperationFilter.h"
#include "reports/ReportTemplate.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The SQL of the operation search and the transaction reports: the customers' service lines of
// BORC (b), joined with their card of KART (k) where a column or a condition needs it. General
// entries (KARTID 0) are never read. Every typed value is bound.
namespace operations {

struct Query {
    QString sql;
    db::Params params = {};
};

// The column as the joined query names it: the card's own columns (customer number, identity
// number, names, telephones) from k, everything else from b.
QString qualified(const QString& column);
bool isCardColumn(const QString& column);

// "b.KARTID <> 0" and one condition per filled box, joined with AND; the card's conditions only
// when withCard (k joined). A text longer than its column cannot match and makes the condition
// false instead of failing in the server. Amounts compare by kuruş, as they are shown.
QString conditions(const OperationFilter& filter, bool withCard, db::Params* params);

// The ORDER BY list of a "Sırala" entry (empty for none).
QString orderOf(LineOrder order);

// The lines of the filter with the named columns, joined with the card, in the given order.
Query detailQuery(const QStringList& columns, const OperationFilter& filter, const QString& order);
// Per practitioner, service and service code: the number of lines (SAYI) and their sum (TUTAR).
// Lines without a practitioner are left out.
Query practitionerTotalsQuery(const OperationFilter& filter);
// Per month (MAY, OZELKOD AY), kind, practitioner, service and service code: SAYI and TUTAR.
Query monthlyTotalsQuery(const OperationFilter& filter);

// Reads a query's rows into a report's data, the given names as its columns, asking stillWanted
// between pages of rows.
db::Outcome readReport(QSqlDatabase db, const Query& query, const QStringList& names,
                       reports::ReportData& out, const db::StillWanted& stillWanted = {});

} // namespace operations

namespace operations {
// The practitioners' names (DOKTORTANIM.AD), in order.
db::Outcome practitionerNames(QSqlDatabase db, QStringList& out);
} // namespace operations

namespace operations {
// The lines of a condition already made (a filter screen's, on b and k), joined with the card.
Query detailQuery(const QStringList& columns, const QString& where, const db::Params& params,
                  const QString& order);
// The columns the operation search's grid shows, as its query selects them.
QString searchSelect();
// Rows of the service and practitioner pickers.
db::Outcome serviceChoices(QSqlDatabase db, QList<db::Row>& out);
db::Outcome practitionerChoices(QSqlDatabase db, QList<db::Row>& out);
// A customer's number, identity number, first name and surname, by KART.SIRA.
db::Outcome customerOf(QSqlDatabase db, int sira, db::Row& out);
} // namespace operations
