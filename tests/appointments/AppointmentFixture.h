#pragma once
#include "tests/support/DmFixture.h"
#include "tests/support/WhenShown.h"

#include <QDateTime>
#include <QDir>

// The data module fixture with helpers to put practitioners, customers and appointments in.
struct AppointmentFixture : DmFixture {
    AppointmentFixture() { dm->InstitutionCode = QStringLiteral("7"); }

    void addPractitioner(int sira, const QString& name, const QVariant& flag) {
        exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (?, ?, ?, ?)"),
             {sira, QStringLiteral("Uzman"), name, flag});
    }
    void addCustomer(int sira, const QString& name, const QString& surname, const QVariant& mobile) {
        exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP) VALUES (?, ?, ?, ?, ?)"),
             {double(sira), sira, name, surname, mobile});
    }
    // An appointment as the entry form writes it: plain, busy, 15-minute reminder, no label colour.
    void addEntryFormRow(int id, const QDate& day, const QTime& start, const QTime& finish,
                         const QString& caption, const QString& practitioner,
                         const QString& phone = QStringLiteral("5321112233")) {
        exec(QStringLiteral(
                 "INSERT INTO RANDEVU (ID, TYPE, \"START\", FINISH, OPTIONS, CAPTION, RECURRENCEINDEX, "
                 "RESOURCEID, LOCATION, MESSAGE, REMINDERDATE, REMINDERMINUTES, STATE, LABELCOLOR, "
                 "ACTUALSTART, ACTUALFINISH, SEANS, ISLEMDURUM) "
                 "VALUES (?, 0, ?, ?, 2, ?, -1, ?, ?, ?, ?, 15, 2, '536870912', ?, ?, '1. Seans', ?)"),
             {id, QDateTime(day, start), QDateTime(day, finish), caption, practitioner, phone,
              QStringLiteral("Cilt bakımı"), day, day, day, QStringLiteral("İşlem Tamamlandı")});
    }
    // START, FINISH, ACTUALSTART, ACTUALFINISH of one row as another workstation sees them.
    db::Row times(int id) {
        const QList<db::Row> r = rows(
            QStringLiteral("SELECT \"START\", FINISH, ACTUALSTART, ACTUALFINISH FROM RANDEVU WHERE ID = ?"),
            {id});
        return r.isEmpty() ? db::Row{} : r.first();
    }
    int count(const QString& where = {}, const db::Params& params = {}) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RANDEVU%1")
                          .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      params)
            .toInt();
    }
};

// Ayşe and Fatma take appointments; Zehra's flag is "False", so she is no resource.
inline void seedPractitioners(AppointmentFixture& f) {
    f.inOneUnit([&] {
        f.addPractitioner(1, QStringLiteral("Ayşe"), QStringLiteral("True"));
        f.addPractitioner(2, QStringLiteral("Fatma"), QStringLiteral("True"));
        f.addPractitioner(3, QStringLiteral("Zehra"), QStringLiteral("False"));
    });
}

#ifdef SCREENSHOT_DIR
// A file in the test's screenshot folder.
inline QString shotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/") + name;
}
#endif
