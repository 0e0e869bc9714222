#pragma once
#include "consent/ConsentDocument.h"
#include "consent/ConsentForms.h"
#include "db/UnitOfWork.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <utility>

class Tdm;

// A customer's data on request: everything the database holds about one customer as one PDF and
// one JSON file ("Kişisel Veri Dökümü"), and the anonymisation of the card ("Kişisel Verileri
// Anonimleştir").
namespace consent {

// A table whose rows belong to a customer, and what of each row describes the person. Rows refer
// to the customer by the card's number (KARTID, as a number or as text), by the customer code, or,
// for appointments, by the name and mobile number copied into them (CAPTION is "ADI SOYADI",
// LOCATION the mobile): an appointment counts when its CAPTION is the customer's name and its
// LOCATION the customer's mobile (written any way), or either of the two numbers is empty.
struct PersonalTable {
    // CodeOrNameAndMobile: the customer code in column, or the name and mobile (work list rows of
    // reminders carry only those).
    // CardNumber with a mobileColumn and no nameColumn: the card's number in column, or the customer's
    // mobile (its ten digits) in mobileColumn (the messages sent to the customer's number from a
    // screen that knew no card).
    enum class Link { CardNumber, CardNumberText, CustomerCode, NameAndMobile, CodeOrNameAndMobile };
    QString table;
    QString caption; // the dump's heading
    Link link = Link::CardNumber;
    QString column = {};     // the link column (KARTID, UYENO, UYEKOD)
    QString nameColumn = {}; // where the name and the mobile are copied (CAPTION and LOCATION)
    QString mobileColumn = {};
    QString onlyColumn = {}; // with onlyValue: a further condition (sale lines only)
    QString onlyValue = {};
    QStringList emptied = {}; // names, phones, addresses, notes, health answers, photos: NULL
    QList<std::pair<QString, QString>> marked = {}; // the customer's name: the anonymous one instead
    QStringList kept = {}; // the service, the money, the dates, the keys: they describe no one
    bool rowsGo = false;   // work lists: the rows themselves go
    QString order = {};    // the dump's order
};
// Every table that holds rows of a customer, the card first. The card itself keeps
// keptCardColumns() and empties every other column of the live table.
const QList<PersonalTable>& personalTables();
// The tables that hold no customer's rows, each with the reason.
const QList<std::pair<QString, QString>>& tablesWithoutCustomers();
// The anonymous name an appointment keeps in CAPTION.
QString anonymousName(); // "ANONİM MÜŞTERİ"

// The caption a column's value is printed under in the dump: the screens' caption where one shows
// it, a plain description otherwise.
QString dumpCaption(const QString& table, const QString& column);

// The rows of one table that belong to the customer, with the column names as stored.
struct DumpSection {
    QString key;     // the JSON key
    QString caption; // the PDF heading
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

struct PersonalDataDump {
    CustomerInfo customer;
    QDateTime at;
    // The card, its service and payment lines, its product sales, the appointments made out to
    // the customer, the SMS work lists that hold the customer, the SMS messages sent to the
    // customer with the gateways' answers, the consent history.
    QList<DumpSection> sections;
    const DumpSection* section(const QString& key) const;
};

// Reads everything about the customer: the rows of every table of personalTables().
db::Outcome readPersonalData(QSqlDatabase db, int customer, PersonalDataDump& out);

QString dumpTitle(); // "Kişisel Veri Dökümü"
// The dump as JSON (UTF-8, indented): dates and times in ISO form, pictures and other binary
// values in base64.
QByteArray dumpJson(const PersonalDataDump& dump);
// The dump as a printed document: one heading per table, every value that is not empty.
Document dumpDocument(const PersonalDataDump& dump, const Centre& centre);

// Writes "<folder>/Kişisel Veri Dökümü <Müşteri No>.pdf" and ".json", readable by the owner only;
// *pdf and *json receive the paths. Nothing is left half-written.
db::Outcome writePersonalData(Tdm& dm, int customer, const QString& folder, QString* pdf = nullptr,
                              QString* json = nullptr);

// The KART columns the anonymisation keeps: the numbers, the institution, the record status, the
// group and the membership type and dates, which name nobody. Every other column of the live
// table is emptied (NULL), ADI and SOYADI get the marker.
QStringList keptCardColumns();
QString anonymousFirstName(); // "ANONİM"
QString anonymousLastName();  // "MÜŞTERİ"

// Empties what describes the person in every row of the customer (personalTables()): the card's
// personal columns, the copies of the name, numbers, addresses and notes in the service, payment,
// sale, appointment, diet and call rows; removes the customer from the SMS work lists; and logs
// the anonymisation as its own consent row, all in the caller's unit. Amounts, dates, services and
// the consent history stay.
void anonymise(db::Work& work, int customer, const QString& user);

// Asks the question that names the customer; on Yes anonymises in one unit and says so. False
// when the answer is No (nothing changes) or the unit failed (said).
bool anonymiseWithQuestion(Tdm& dm, int customer);

} // namespace consent
