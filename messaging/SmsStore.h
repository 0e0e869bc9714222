#pragma once
#include "consent/ConsentRules.h"
#include "db/UnitOfWork.h"
#include "messaging/OccasionRules.h"
#include "messaging/SmsRequests.h"
#include "messaging/SmsRoutes.h"
#include "session/DeskSecrets.h"
#include "ui/WorkTable.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <optional>

namespace messaging {

// The account the senders use: the first SMSCONNECT row (lowest SIRA); none when the table is empty.
db::Outcome readFirstAccount(QSqlDatabase db, std::optional<SmsAccount>& account);
// The number a new account will most likely get: the highest SIRA plus one (1 for the first).
db::Outcome provisionalAccountNumber(QSqlDatabase db, qint64& number);

// The account's password as this workstation sends with it (into account.password): its own
// sealed copy (deskSecrets); a clear SIFRE written before passwords were sealed, which is then
// sealed for every workstation and emptied; or, when it was stored for other workstations only,
// asked once (the answer kept as this workstation's copy). *calledOff when that question was
// called off: nothing may be sent then.
db::Outcome accountPassword(QSqlDatabase db, SecretStore& secrets, SmsAccount& account,
                            const deskSecrets::Ask& ask, bool* calledOff);
// The question then asked.
QString accountPasswordQuestion();
// Whether the account still holds a clear password in SIFRE (saved before passwords were sealed).
db::Outcome hasClearPassword(QSqlDatabase db, qint64 account, bool& clear);
// Inside the account's saving unit: a typed password sealed for every workstation, SIFRE emptied;
// without one, a clear SIFRE still there is moved into the sealed copies the same way.
void saveAccountPassword(db::Work& work, SecretStore& secrets, qint64 account, const QString& typed);
// Inside the deleting unit: the account's password goes with its row.
void removeAccountPassword(db::Work& work, qint64 account);

// Consent in a commercial list (bulk SMS, occasion SMS, bulk e-mail): only customers whose current
// state for the list's channel lets them in ("Onaylı"; "Bilinmiyor" when unknownIncluded), the
// others counted with their reason in *counts (when given).
struct ConsentFilter {
    bool unknownIncluded = false;
    consent::WorkListCounts* counts = nullptr;
};

// Asked between the steps of a list build; false once the user has cancelled it, which rolls the
// whole build back and leaves the earlier list in place.
using StillWanted = db::StillWanted;

// The SMS work list of the bulk and the reminder screens (TEMPSMS, in SIRA order) and the occasion
// list (TEMPKART, in its shown order LAV_SIRA) of one workstation.
ui::WorkTable smsWorkList(QSqlDatabase db, const QString& workstation);
ui::WorkTable occasionWorkList(QSqlDatabase db, const QString& workstation);

// What a list build runs after deleting the workstation's earlier rows: one INSERT ... SELECT
// over the customers. Open for the benchmark, which runs the same statement through isql.
struct ListStatement {
    QString table = {};  // TEMPSMS or TEMPKART
    QString insert = {}; // "INSERT INTO ... SELECT <values> ", with its values
    db::Params insertParams = {};
    QString customers = {}; // "FROM KART k ... WHERE ...": the customers that may enter (the card as k first)
    db::Params customerParams = {};
    QString consent = {}; // " AND <the consent condition>", empty without a filter
    db::Params consentParams = {};
    QString sql() const { return insert + customers + consent; }
    db::Params params() const { return insertParams + customerParams + consentParams; }
};

// The bulk list: every customer with a first and a last name, in customer-code order, ticked.
ListStatement bulkListStatement(const QString& workstation, const ConsentFilter* consent);
// The occasion list of the kind as seen from today.
ListStatement occasionListStatement(const QString& workstation, const OccasionKind& kind, const QDate& today,
                                    const ConsentFilter* consent);

// One row of the SMS work list as the screens show it.
struct WorkRow {
    qint64 sira = 0;
    bool ticked = false;
    QString uyeno = {}, ad = {}, soyad = {}, ceptel = {}, grubu = {}, aciklama = {};
};

// The SMS work list (TEMPSMS) of one workstation: the bulk screen and the reminder screen fill,
// read, send and empty only the rows their workstation built.
class WorkListStore {
public:
    WorkListStore(QSqlDatabase db, QString workstation);

    db::Outcome clear();
    // Every customer with a first and a last name, in customer-code order, ticked.
    db::Outcome rebuildFromCustomers(int* count = nullptr);
    // The same, only with the customers whose SMS consent lets them in. The list is one unit: the
    // earlier list is deleted and the new one inserted by one INSERT ... SELECT in the same
    // transaction, so a cancelled or failed build leaves the earlier list.
    db::Outcome rebuildFromCustomers(const ConsentFilter& consent, int* count = nullptr);
    db::Outcome rebuildFromCustomers(const ConsentFilter& consent, const StillWanted& stillWanted,
                                     int* count = nullptr);
    // The appointments of the date with a label colour, each with its reminder text: every
    // appointment the calendar shows starting that day (an occurrence of a series included, a
    // deleted one not). A mobile number longer than the list's column cannot be stored whole and
    // is left out (*tooLong).
    db::Outcome rebuildReminders(const QDate& date, const QString& institutionTitle, int* count = nullptr,
                                 int* tooLong = nullptr);
    // One more ticked row with only a number, at the end of the list.
    db::Outcome addNumber(const QString& number, qint64* sira = nullptr);
    db::Outcome setTicked(const QList<qint64>& siras, bool ticked);

    // The number of rows and the highest SIRA (0 for an empty list).
    db::Outcome count(int& out, qint64* last = nullptr);
    // Rows after the given SIRA, in list order, at most limit of them, none after upTo when given.
    // With the bound, a read near the end of the list stops at its last row, instead of walking on
    // through the deleted rows of an earlier list that nobody has read through yet.
    db::Outcome page(qint64 afterSira, int limit, QList<WorkRow>& out, std::optional<qint64> upTo = {});
    // The ticked rows, in list order: SIRA, mobile number, own text and name (first and last).
    db::Outcome ticked(QList<SmsRecipient>& out);

    const QString& workstation() const { return m_workstation; }
    const ui::WorkTable& table() const { return m_table; }

private:
    db::Outcome rebuildFromCustomers(const ConsentFilter* consent, const StillWanted& stillWanted,
                                     int* count);
    QSqlDatabase m_db;
    QString m_workstation;
    ui::WorkTable m_table;
};

// Rebuilds the occasion list (TEMPKART) of one workstation from every customer in one INSERT ...
// SELECT: the days to the next occasion of the kind's date column, as seen from today, computed by
// the server by the rule of daysToNextOccasion. progress(done, total) is told before and after the
// statement and may return false to cancel, which leaves the earlier list in place.
db::Outcome rebuildOccasionList(QSqlDatabase db, const QString& workstation, const OccasionKind& kind,
                                const QDate& today, const std::function<bool(int, int)>& progress = {},
                                int* count = nullptr, const ConsentFilter* consent = nullptr);
db::Outcome clearOccasionList(QSqlDatabase db, const QString& workstation);

// The e-mail addresses of every customer that has one, in customer-code order.
db::Outcome customerEmails(QSqlDatabase db, QStringList& out, const ConsentFilter* consent = nullptr);

} // namespace messaging
