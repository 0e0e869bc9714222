#pragma once
#include "db/UnitOfWork.h"
#include "treatments/TreatmentKind.h"
#include "ui/Dataset.h"

#include <QSqlDatabase>

// The SQL of the treatment screens: what their datasets read, the totals, the pickers' rows, the
// generated sessions and the print sources. Every value is a bound parameter.
namespace treatments {

// The BORC columns every treatment screen reads and writes.
const QStringList& commonLineColumns();

// A customer's service lines of one kind, ordered as the kind lists them.
ui::DatasetSpec lineSpec(const TreatmentKind& kind, const QVariant& customerId);
// The customer's card row: the names the lines copy and the kind's own card columns.
ui::DatasetSpec headerSpec(const TreatmentKind& kind, const QVariant& customerId);
// The customer's product sale lines ("Çıkış"), from every screen, ordered by date.
ui::DatasetSpec productSpec(const QVariant& customerId);
const QStringList& productColumns();

struct LineTotals {
    double paid = 0;      // SUM(TUTAR)
    double owed = 0;      // SUM(BORCTUTAR)
    double remaining = 0; // SUM(KALANTUTAR)
};
// The customer's totals in the kind, over the stored lines.
bool lineTotals(QSqlDatabase db, const QString& serviceKind, const QVariant& customerId, LineTotals* totals,
                QString* error);
QString lineTotalsSql();

// The kind's body regions (GRUPTANIM.ACIKLAMA where GRUPAD is the kind), one column.
bool regionsOf(QSqlDatabase db, const QString& serviceKind, QList<db::Row>* rows, QString* error);

// The product cards for the sale page's picker, by name. Shown: BARKODU, STOKADI, MARKA, MODEL;
// then what a picked product copies (see productCopy).
bool productCards(QSqlDatabase db, QList<db::Row>* rows, QString* error);
// What a picked product card puts into the sale line, in order.
LineValues productCopy(const db::Row& card);

// Writes the generated sessions of a plan in one unit of work: each line gets its number by
// NextNumber; all are stored or, on any error, none. A text longer than its column is refused by
// its caption before anything is written; a customer whose card another workstation has deleted
// gets no lines (*gone set).
bool createPlanLines(QSqlDatabase db, const QVariant& customerId, const QList<LineValues>& lines,
                     QString* error, bool* gone = nullptr);

// Inside a unit that writes a customer's lines: holds the customer's card (KART) for the unit, so
// that another workstation cannot delete it meanwhile, and refuses the unit when the card is gone
// (db::Fault::RowGone, with customerGoneText()).
void holdCustomer(db::Work& w, const QVariant& customerId);
QString customerGoneText();

// One stored line of the customer in the kind (the receipt prints only what is stored): its
// columns by name; empty when it is not (or no longer) stored.
bool storedLine(QSqlDatabase db, const TreatmentKind& kind, const QVariant& customerId, const QVariant& sira,
                QVariantMap* line, QString* error);

// The print sources. The customer's lines of the kind joined with the card (one row per line),
// ordered by date; the card alone for the pre-interview and consent forms.
bool printLines(QSqlDatabase db, const TreatmentKind& kind, const QVariant& customerId, QStringList* columns,
                QList<QVariantList>* rows, QString* error);
bool printCard(QSqlDatabase db, const TreatmentKind& kind, const QVariant& customerId, QStringList* columns,
               QList<QVariantList>* rows, QString* error);
// The card columns the printed forms show (besides the kind's own).
const QStringList& printedCardColumns();

} // namespace treatments
