/*
 * Writes customers, charges and stock movements straight into the test database and counts rows
 * afterwards, so a test can set up and check data without going through the window. Charges and
 * movements refer to a customer by KARTID, which takes the number given to addCustomer(); nothing
 * here checks that such a customer exists.
 */
#pragma once
#include "tests/support/DmFixture.h"
#include "tests/support/WhenShown.h"

// The data module fixture with institution 7 and a few helpers to put customers and their rows in.
struct CustomerFixture : DmFixture {
    CustomerFixture() { dm->InstitutionCode = QStringLiteral("7"); }

    // A customer with SIRA = CARIKODU = number.
    void addCustomer(int number, const QString& name, const QString& surname, const QString& identity = {},
                     const QString& cardNumber = {}) {
        // An empty identity or card number is stored as NULL, not as an empty string.
        exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO, PARSEL) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {double(number), number, name, surname, identity.isEmpty() ? QVariant() : QVariant(identity),
              cardNumber.isEmpty() ? QVariant() : QVariant(cardNumber)});
    }
    void addCharge(int customer, const QDate& day, const QString& service, double amount) {
        // The new SIRA is the row count plus one: with two charges stored, the next gets 3. This
        // stays unique while charges are only added, so add them before a test deletes some.
        const int sira = scalar(QStringLiteral("SELECT COUNT(*) FROM BORC")).toInt() + 1;
        exec(
            QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTAR, ISLEMTIPI, ODEMEAD, TUTAR, PARABIRIMI) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {sira, customer, day, QStringLiteral("Lazer Epilasyon"), service, amount, QStringLiteral("TL")});
    }
    // A sale to the customer ("Çıkış"); a purchase ("Giriş") carries the supplier's code instead.
    void addMovement(int customer, const QDate& day, const QString& product, double quantity, double amount,
                     const QString& kind = QStringLiteral("Çıkış")) {
        // Numbered by count like the charges. KARTID is bound as text here but as a number in
        // BORC, so conditions on this table compare with '2', not 2.
        const int sira = scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKETLERI")).toInt() + 1;
        exec(QStringLiteral(
                 "INSERT INTO STOKHAREKETLERI (SIRA, KARTID, TARIHI, ISLEMTIPI, URUNAD, MIKTAR, TUTAR) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {sira, QString::number(customer), day, kind, product, quantity, amount});
    }
    int count(const QString& table, const QString& where = {}, const db::Params& params = {}) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      params)
            .toInt();
    }
};
