#pragma once
#include "db/UnitOfWork.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/TestDatabase.h"
#include "ui/RecordingMessages.h"

#include <QApplication>
#include <QTimer>
#include <memory>

// A data module on a fresh database file with its own settings file, recording its messages, and
// a few helpers to put customers and their rows in.
struct CustomerFixture {
    CustomerFixture() {
        static int n = 0;
        path = testsupport::freshDatabaseFile();
        settings = std::make_unique<Settings>(testsupport::scratchDir() +
                                              QStringLiteral("/customers%1.ini").arg(++n));
        settings->setDatabasePath(path);
        dm = std::make_unique<Tdm>(*settings, messages);
        QString error;
        if (!dm->open(&error))
            qFatal("%s", qPrintable(error));
        dm->InstitutionCode = QStringLiteral("7");
    }
    ~CustomerFixture() { dm->close(); }

    void exec(const QString& sql, const db::Params& params = {}) {
        const db::Outcome o = db::runUnit(dm->database(), [&](db::Work& w) { w.exec(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
    }
    QVariant scalar(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        const db::Outcome o = db::runUnit(dm->database(), [&](db::Work& w) { v = w.scalar(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return v;
    }
    QList<db::Row> rows(const QString& sql, const db::Params& params = {}) {
        QList<db::Row> out;
        const db::Outcome o = db::readRows(dm->database(), sql, params, out);
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return out;
    }

    // A customer with SIRA = CARIKODU = number.
    void addCustomer(int number, const QString& name, const QString& surname, const QString& identity = {},
                     const QString& cardNumber = {}) {
        exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO, PARSEL) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {double(number), number, name, surname, identity.isEmpty() ? QVariant() : QVariant(identity),
              cardNumber.isEmpty() ? QVariant() : QVariant(cardNumber)});
    }
    void addCharge(int customer, const QDate& day, const QString& service, double amount) {
        const int sira = scalar(QStringLiteral("SELECT COUNT(*) FROM BORC")).toInt() + 1;
        exec(
            QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTAR, ISLEMTIPI, ODEMEAD, TUTAR, PARABIRIMI) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {sira, customer, day, QStringLiteral("Lazer Epilasyon"), service, amount, QStringLiteral("TL")});
    }
    void addMovement(int customer, const QDate& day, const QString& product, double quantity, double amount) {
        const int sira = scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKETLERI")).toInt() + 1;
        exec(QStringLiteral(
                 "INSERT INTO STOKHAREKETLERI (SIRA, KARTID, TARIHI, ISLEMTIPI, URUNAD, MIKTAR, TUTAR) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {sira, QString::number(customer), day, QStringLiteral("Satış"), product, quantity, amount});
    }
    int count(const QString& table, const QString& where = {}, const db::Params& params = {}) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      params)
            .toInt();
    }

    QString path;
    ui::RecordingMessages messages;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Tdm> dm;
};

// Runs action on the next modal dialog of the given class as soon as it is shown.
template <class Dialog, class Action> void whenShown(Action action) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(d);
        }
    });
    timer->start();
}
