#pragma once
#include "consent/ConsentDocument.h"
#include "db/UnitOfWork.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariantMap>

class Tdm;
class QWidget;

// The two printed consent forms, to be signed on paper: "Ticari Elektronik İleti Onay Formu" and
// "Aydınlatma Metni ve Açık Rıza Formu".
namespace consent {

// What the forms print of the customer.
struct CustomerInfo {
    int sira = 0;
    QString code; // CARIKODU
    QString firstName;
    QString lastName;
    QString identity;
    QString mobile;
    QString email;
    QString address;
    QString fullName() const;
};
// Reads the KART row; an unknown number gives an error outcome.
db::Outcome readCustomer(QSqlDatabase db, int customer, CustomerInfo& out);

// The centre as printed at the top and in the texts: UNVANI, ADRESI, the first phone of the
// institution row (Tdm::IBKOOP): TEL ("Telefonu"), then TEL2, then CEP.
struct Centre {
    QString title;
    QString address;
    QString phone;
    static Centre fromInstitution(const QVariantMap& row);
};

QString commercialFormTitle();
QString healthFormTitle();

Document commercialConsentForm(const Centre& centre, const CustomerInfo& customer, const QDate& date);
Document healthConsentForm(const Centre& centre, const CustomerInfo& customer, const QString& formVersion,
                           const QString& retention, const QDate& date);

// The form of a channel for one customer from the data module (health data: the explicit-consent
// form, the message channels: the commercial-message form); false and a message when the customer
// cannot be read.
bool buildForm(Tdm& dm, int customer, bool health, Document& out);
// Shows the form's print preview through the session's messages.
void printForm(Tdm& dm, int customer, bool health, QWidget* parent = nullptr);

} // namespace consent
