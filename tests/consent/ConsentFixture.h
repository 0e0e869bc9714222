/*
 * Gives the consent tests a data module tied to one institution, with shortcuts that write
 * customers, charges and consent changes. Customers and charges go in as plain SQL rows, while
 * consent changes pass through consent::recordChange, so the tests read back what that call
 * stored. The user name set in the constructor is copied into the changes that setConsent records.
 */
#pragma once
#include "consent/ConsentStore.h"
#include "tests/support/DmFixture.h"

#include <QDateTime>

// The data module fixture with an institution row and helpers to put customers, their rows and
// their consent changes in.
struct ConsentFixture : DmFixture {
    ConsentFixture() {
        dm->InstitutionCode = QStringLiteral("7");
        dm->UserFullName = QStringLiteral("Deniz Yönetici");
        // TEL1 holds the login's connection choice (as on the first row), TEL the centre's phone.
        exec(QStringLiteral(
                 "INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, ADRESI, TEL1, TEL) VALUES (7, ?, ?, ?, ?)"),
             {QStringLiteral("IŞIL GÜZELLİK MERKEZİ"), QStringLiteral("Atatürk Cad. No: 12 Çankaya / Ankara"),
              QStringLiteral("OFLİNE"), QStringLiteral("0312 444 55 66")});
        // Has to follow the insert, since the row for code 7 must exist before the data module can
        // read it.
        dm->refreshInstitution();
    }

    void addCustomer(int number, const QString& name, const QString& surname, const QString& mobile = {},
                     const QString& email = {}) {
        // The one number fills both SIRA and CARIKODU. A mobile or e-mail left out and one passed
        // as "" give the same row.
        exec(QStringLiteral(
                 "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP, E_MAIL) VALUES (?, ?, ?, ?, ?, ?)"),
             {double(number), number, name, surname,
              mobile.isEmpty() ? QVariant(QString()) : QVariant(mobile),
              email.isEmpty() ? QVariant(QString()) : QVariant(email)});
    }
    void addCharge(int customer, int sira, const QDate& day, const QString& service, double amount) {
        exec(
            QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTAR, ISLEMTIPI, ODEMEAD, TUTAR, PARABIRIMI) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {sira, customer, day, QStringLiteral("Lazer Epilasyon"), service, amount, QStringLiteral("TL")});
    }
    void setConsent(int customer, consent::Channel channel, consent::State state,
                    const QString& source = QStringLiteral("Sözlü"), const QDateTime& at = {}) {
        // The default source lets an approval be recorded without naming one, and the fixed form
        // version does the same for health approvals.
        consent::Change c;
        c.customer = customer;
        c.channel = channel;
        c.state = state;
        c.source = source;
        c.user = dm->UserFullName;
        c.at = at;
        c.formVersion = QStringLiteral("1.0");
        const db::Outcome o = consent::recordChange(dm->database(), c);
        // Ends the whole test program: a QVERIFY here would return from this helper only, and the
        // test would go on without its data.
        if (!o)
            qFatal("%s", qPrintable(o.error + o.serverError));
    }
    int count(const QString& table, const QString& where = {}, const db::Params& params = {}) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      params)
            .toInt();
    }
};
