#pragma once
#include "tests/support/DmFixture.h"
#include "tests/support/FakeGateway.h"
#include "tests/support/WhenShown.h"

// The data module fixture with institution 7, customers and appointments to send to, and a fake
// gateway whose host the settings name for all three gateways.
struct MessagingFixture : DmFixture {
    MessagingFixture() {
        dm->InstitutionCode = QStringLiteral("7");
        exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (7, ?)"),
             {QStringLiteral("Lavinta Güzellik")});
        dm->refreshInstitution();
        for (const char* key : {"sms/cmfcell", "sms/mobilus", "sms/netgsm"})
            settings->setValue(QString::fromLatin1(key), gateway.host());
        settings->setValue(QStringLiteral("sms/zaman_asimi_ms"), QStringLiteral("2000"));
        // A message the gateway asks to be sent later goes again after moments, not seconds.
        settings->setValue(QStringLiteral("sms/deneme_araligi_ms"), QStringLiteral("20"));
        settings->setValue(QStringLiteral("istasyon/ad"), QStringLiteral("MASA-1"));
        // Customers without a consent row take part in the commercial lists and messages go as
        // typed, unless a test sets the consent settings itself.
        settings->setValue(QStringLiteral("izin/bilinmiyor_dahil"), QStringLiteral("true"));
        settings->setValue(QStringLiteral("izin/ret_metni"), QString());
    }

    void addCustomer(int number, const QString& name, const QString& surname, const QString& mobile,
                     const QVariant& birth = {}, const QString& email = {}) {
        exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP, DOGUMTARIHI, E_MAIL) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {double(number), number, name, surname, mobile,
              birth.isValid() ? birth : QVariant(QMetaType(QMetaType::QDate)),
              email.isEmpty() ? QVariant() : QVariant(email)});
    }
    void addAccount(const QString& type, int sira = 1) {
        exec(QStringLiteral(
                 "INSERT INTO SMSCONNECT (SIRA, KULLANICI, SIFRE, CLIENT, ORGIN) VALUES (?, ?, ?, ?, ?)"),
             {sira, QStringLiteral("lavuser"), QStringLiteral("gizli"), QStringLiteral("BAYI9"), type});
    }
    void addAppointment(int id, const QDate& day, const QString& caption, const QString& mobile,
                        const QString& label, const QString& note = {}) {
        exec(QStringLiteral(
                 "INSERT INTO RANDEVU (ID, \"START\", ACTUALSTART, CAPTION, LOCATION, LABELCOLOR, MESSAGE) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {id, QDateTime(day, QTime(10, 0)), day, caption, mobile,
              label.isNull() ? QVariant() : QVariant(label), note});
    }

    testsupport::FakeGateway gateway;
};
