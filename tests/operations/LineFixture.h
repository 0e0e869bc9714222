/*
 * Writes customer cards and service lines directly into KART and BORC, so tests need no entry
 * screen. The defaults in Line let a test name only the fields it is about.
 */
#pragma once
#include "rules/ServiceLine.h"
#include "tests/support/DmFixture.h"

#include <QDate>

// Service lines written straight into BORC for the search and the report tests.
struct Line {
    // 0 makes a general entry: addLine then leaves UYENO null.
    int kartid = 1;
    QDate date = QDate(2026, 3, 10);
    QString kind = QStringLiteral("Lazer Epilasyon");
    QVariant practitioner = QStringLiteral("Şule Yıldırım");
    QString service = QStringLiteral("Tüm Vücut");
    double amount = 100;
    // When false, addLine stores MAY and OZELKOD as null instead of deriving them from the date.
    bool withMonth = true;
    QString method = QStringLiteral("Nakit");
    QString currency = QStringLiteral("TL");
    QString result = QStringLiteral("İşlem Tamamlandı");
};

inline void addCustomer(DmFixture& f, int sira, const QString& name, const QString& surname,
                        const QString& identity = {}) {
    f.exec(
        QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO) VALUES (?, ?, ?, ?, ?)"),
        {sira, QString::number(sira), name, surname, identity.isEmpty() ? QVariant() : QVariant(identity)});
}

inline void addLine(DmFixture& f, const Line& l) {
    // Runs on for the whole process, across fixtures: SIRA follows insertion order, but a new
    // database need not start at 1.
    static int sira = 0;
    ++sira;
    const rules::LineMonth month = rules::lineMonth(l.date);
    f.exec(QStringLiteral(
               "INSERT INTO BORC (SIRA, KARTID, UYENO, ISLEMTAR, ISLEMTIPI, PERSONEL, ODEMEAD, ODEMETURU, "
               "TUTAR, FIYATI, MAY, OZELKOD, ISLEMTUR, PARABIRIMI, SONUC, DURUMU, GSEANS) VALUES "
               "(?, ?, ?, ?, ?, ?, ?, 'H1', ?, ?, ?, ?, ?, ?, ?, '1. Seans', 1)"),
           {sira, l.kartid, l.kartid == 0 ? QVariant() : QVariant(QString::number(l.kartid)), l.date, l.kind,
            l.practitioner, l.service, l.amount, l.amount, l.withMonth ? QVariant(month.number) : QVariant(),
            l.withMonth ? QVariant(month.name) : QVariant(), l.method, l.currency, l.result});
}
