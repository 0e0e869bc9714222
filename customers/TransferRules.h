#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Rules of the customer data transfer ("Data Alma Modülü") over plain texts: one value per line in
// every box, line i of each box belonging to customer i.
namespace customers {

// The boxes, in screen order, with their captions.
enum class TransferBox { FullName, Group, Mobile, BirthDate, Email, District, Province, Address };
QString boxCaption(TransferBox box);
QList<TransferBox> transferBoxes();

// What was pasted into the boxes.
struct TransferInput {
    QString fullNames, groups, mobiles, birthDates, emails, districts, provinces, addresses;
    const QString& text(TransferBox box) const;
};

// One customer as it will be stored.
struct TransferRecord {
    QString name;    // ADI: up to and with the first blank, a to z raised
    QString surname; // SOYADI: the rest
    QString group;   // membership type name, a to z raised
    QString mobile;  // EVCEP
    QDate birthDate; // null when the line is empty
    QString email;
    QString district;
    QString province;
    QString address; // a to z raised
};

struct TransferCheck {
    QList<TransferRecord> records;
    QString error; // empty when every line is good; otherwise names the line and the box
    int line = 0;  // 1-based line of the first fault
    bool ok() const { return error.isEmpty(); }
};

// Splits a name line at its first white space (blank, tab, no-break space): "AYŞE KAYA" gives "AYŞE "
// and "KAYA", "AYŞE\tNUR  KAYA" gives "AYŞE " and "NUR KAYA"; a line without white space gives an
// empty first name and the whole line as the surname. Both raised a to z.
std::pair<QString, QString> splitFullName(const QString& line);
// The stored mobile number: a leading 0 (trunk prefix) is dropped, nothing else.
QString transferMobile(const QString& line);
// A date typed in the Turkish short form (05.03.1980 or 5.3.1980); false when it is none.
bool parseTransferDate(const QString& text, QDate* date);

// Checks every line of every box before anything is stored: every box needs a line for each name
// line, a name line must not be empty, a date must be a date, and each value must fit its column
// and the Turkish character set (a refused character is named by its code, U+200B). Empty lines
// after the last name are ignored; a byte-order mark at the start of a box is dropped.
TransferCheck checkTransfer(const TransferInput& input);

} // namespace customers
