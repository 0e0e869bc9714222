#pragma once
#include "consent/ConsentRules.h"
#include "db/UnitOfWork.h"

#include <QSqlDatabase>

// The SQL of the consent records (LAV_IZIN); every value is bound.
namespace consent {

// Every change of one customer, in recording order (SIRA).
db::Outcome history(QSqlDatabase db, int customer, QList<Change>& out);

// The customer's current state for one channel (Unknown without a row, or when the read failed:
// *outcome says which).
State stateOf(QSqlDatabase db, int customer, Channel channel, db::Outcome* outcome = nullptr);

// Whether a customer whose mobile (KART.EVCEP) is the number refused commercial SMS: the
// single-message screen warns then (it still sends; a message about a service needs no consent).
db::Outcome refusedAtNumber(QSqlDatabase db, const QString& mobile, bool& refused);

// The customers whose mobile (KART.EVCEP) ends in the given ten digits once blanks, dashes, dots,
// slashes and brackets are left out, with their current state for the channel. The caller reads
// each stored number by its own number rule to see whether it is the same number.
struct NumberHolder {
    int customer = 0;
    QString name;   // ADI SOYADI
    QString mobile; // as stored
    State state = State::Unknown;
};
db::Outcome customersAtMobile(QSqlDatabase db, const QString& tenDigits, Channel channel,
                              QList<NumberHolder>& out);

// Records one change inside the caller's unit: a new LAV_IZIN row numbered by NextNumber. A change
// without a time is stamped now. The caller has checked it with changeFault.
void record(db::Work& work, const Change& change);
// Checks the change and records it in a unit of its own; the fault text is the outcome's error.
db::Outcome recordChange(QSqlDatabase db, Change change);

// The anonymisation's own row: channel "Kişisel Veriler", state "Anonimleştirildi".
void recordAnonymised(db::Work& work, int customer, const QString& user, const QDateTime& at);

// Splits candidate customers (KART.SIRA, in the order of the work list) by their current state for
// the channel: included, or left out because of "Ret" or an unknown state the setting excludes.
db::Outcome splitWorkList(QSqlDatabase db, Channel channel, const QList<int>& candidates,
                          bool unknownIncluded, WorkListSplit& out);

// The same for a messaging screen's list: lists that consent does not filter take every candidate.
db::Outcome splitWorkList(QSqlDatabase db, WorkListKind kind, const QList<int>& candidates,
                          bool unknownIncluded, WorkListSplit& out);

// A condition for a work list built in one statement (INSERT ... SELECT ... FROM KART k WHERE ...
// AND <sql>): true when the customer whose number is customerColumn enters the list for the
// channel. customerColumn is a column reference written in code (e.g. "k.SIRA"), never user input;
// the values are in params, in the order of their placeholders.
struct SqlCondition {
    QString sql;
    db::Params params;
};
SqlCondition workListCondition(Channel channel, bool unknownIncluded, const QString& customerColumn);

// Counts the customers of a one-statement list by their state for the channel, in one query.
// customers is the FROM and WHERE part of the list's own SELECT, written in code, naming KART as
// k (e.g. "FROM KART k WHERE k.ADI <> '' AND k.SOYADI <> ''"); params are its values.
db::Outcome countWorkList(QSqlDatabase db, Channel channel, bool unknownIncluded, const QString& customers,
                          const db::Params& params, WorkListCounts& out);

// Every consent row with the customer's number, names, mobile and e-mail, ordered by customer and
// recording order: what the export writes, and the consent part of a data dump.
struct ExportRow {
    Change change;
    int sira = 0;
    QString customerCode; // KART.CARIKODU
    QString firstName;
    QString lastName;
    QString mobile;
    QString email;
    QString channelText; // as stored (also the anonymisation's own rows)
    QString stateText;
};
// customer > 0: only that customer's rows.
db::Outcome exportRows(QSqlDatabase db, QList<ExportRow>& out, int customer = 0);

} // namespace consent
