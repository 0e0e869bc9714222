#pragma once
#include "db/Connection.h"
#include "db/UnitOfWork.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// The demo database: a centre with realistic Turkish customers, their service lines and product
// sales, for trying the program and for the benchmarks.
namespace tools {

struct DemoOptions {
    int customers = 1000;
    int linesPerCustomer = 3; // BORC service lines of every customer
    quint64 seed = 1;
    QDate today = QDate::currentDate(); // the last day any line may carry
    int appointmentWeeks = 6;           // RANDEVU: the weeks around today (two thirds before it)
    int stockCards = 0;                 // STOKKART in all (more than the named products: generated ones)
    int stockLines = 0;                 // STOKHAREKETLERI purchases and sales besides the customers' own
    int firms = 0;                      // CARI: supplier firms, each with a few debt lines
    int generalEntries = 0;             // BORC rows with KARTID 0: general income and expense
};

struct DemoLogin {
    QString user;
    QString password;
    QString fullName;
};

struct DemoSummary {
    QMap<QString, int> rows; // table -> rows inserted
    QList<DemoLogin> logins; // the users created, with their passwords in clear for the demo
};

// Fills an empty database (schema in place) in one transaction: every insert is one prepared
// statement reused with bound values. Rows get the explicit numbers 1..n, so NextNumber later
// continues after the highest. Refuses (nothing written) when a table to fill already has rows.
// Whatever the outcome, every index of the program's tables is active afterwards.
db::Outcome fillDemoData(QSqlDatabase database, const DemoOptions& options, DemoSummary* summary);

// Opens the file (creating it with the program's schema when missing) under a private connection
// name, fills it and closes it. *created tells whether the file was new. A local file loads without
// forced writes and has them on afterwards, whatever an earlier, interrupted run left.
db::Outcome seedDatabaseFile(const db::ConnectionSpec& spec, const DemoOptions& options, DemoSummary* summary,
                             bool* created = nullptr);

// The tables fillDemoData writes, in the order it writes them.
QStringList demoTables();

// National identity number with valid check digits (the tenth and eleventh) from nine digits.
QString identityNumber(qint64 firstNine);

} // namespace tools
