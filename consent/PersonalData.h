#pragma once
#include "consent/ConsentDocument.h"
#include "consent/ConsentForms.h"
#include "db/UnitOfWork.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>

class Tdm;

// A customer's data on request: everything the database holds about one customer as one PDF and
// one JSON file ("Kişisel Veri Dökümü"), and the anonymisation of the card ("Kişisel Verileri
// Anonimleştir").
namespace consent {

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
    // the customer, the SMS work lists that hold the customer, the consent history.
    QList<DumpSection> sections;
    const DumpSection* section(const QString& key) const;
};

// Reads everything about the customer. Rows refer to the customer by KART.SIRA (BORC.KARTID,
// STOKHAREKETLERI.KARTID as text with ISLEMTIPI "Çıkış", TEMPKART.KARTID), by the customer code
// (TEMPSMS.UYENO) or, for appointments, by the name and mobile number copied into them (CAPTION is
// "ADI SOYADI", LOCATION the mobile number): an appointment counts when its CAPTION is the
// customer's name and its LOCATION is the customer's mobile, or either of the two numbers is empty.
db::Outcome readPersonalData(QSqlDatabase db, int customer, PersonalDataDump& out);

QString dumpTitle(); // "Kişisel Veri Dökümü"
// The dump as JSON (UTF-8, indented): dates and times in ISO form, pictures and other binary
// values in base64.
QByteArray dumpJson(const PersonalDataDump& dump);
// The dump as a printed document: one heading per table, every value that is not empty.
Document dumpDocument(const PersonalDataDump& dump, const Centre& centre);

// Writes "<folder>/Kişisel Veri Dökümü <Müşteri No>.pdf" and ".json"; *pdf and *json receive the
// paths. Nothing is left half-written.
db::Outcome writePersonalData(Tdm& dm, int customer, const QString& folder, QString* pdf = nullptr,
                              QString* json = nullptr);

// The KART columns the anonymisation keeps: the numbers, the institution, the record status, the
// group and the membership type and dates, which name nobody. Every other column of the live
// table is emptied (NULL), ADI and SOYADI get the marker.
QStringList keptCardColumns();
QString anonymousFirstName(); // "ANONİM"
QString anonymousLastName();  // "MÜŞTERİ"

// Empties the personal columns of the customer's card, removes the customer from the SMS work
// lists and logs the anonymisation as its own consent row, all in the caller's unit. Service and
// payment lines with their amounts and the consent history stay.
void anonymise(db::Work& work, int customer, const QString& user);

// Asks the question that names the customer; on Yes anonymises in one unit and says so. False
// when the answer is No (nothing changes) or the unit failed (said).
bool anonymiseWithQuestion(Tdm& dm, int customer);

} // namespace consent
