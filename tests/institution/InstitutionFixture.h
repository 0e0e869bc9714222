/*
 * Supplies the data and the checks for comparing a main database with a copy lying beside it. The
 * filler reaches the database only through the function passed in, while countIn() opens any
 * database by its spec, so both sides can be counted alike.
 */
#pragma once
#include "tests/support/DmFixture.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>

// Rows of every kind in a database, for checking what a new institution's copy keeps: three
// institutions, services, stock, customers with charges, payments and bank movements.
inline void fillInstitutionData(const std::function<void(const QString&, const db::Params&)>& exec) {
    // Codes 1 to 3 are taken, so the next institution is number 4.
    for (int code = 1; code <= 3; ++code)
        exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (?, ?)"),
             {double(code), QStringLiteral("Merkez %1 Güzellik").arg(code)});
    exec(QStringLiteral("INSERT INTO TURTANIM (SIRA, TURAD, ACIKLAMA) VALUES (1, 'LZR', 'Lazer Bacak')"), {});
    exec(QStringLiteral("INSERT INTO STOKKART (SNO, STOKKODU) VALUES (1, 'KRM-01')"), {});
    exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD) VALUES (1, 'Müdür', 'Elif')"), {});
    // Five rows in each of these tables make an emptied copy, 0, easy to tell from an untouched
    // one, 5.
    for (int i = 1; i <= 5; ++i) {
        exec(QStringLiteral("INSERT INTO KART (SIRA, ADI, KOOPID) VALUES (?, ?, '1')"),
             {i, QStringLiteral("Müşteri %1").arg(i)});
        exec(QStringLiteral("INSERT INTO BORC (SIRA, TUTAR, KARTID) VALUES (?, 100, ?)"), {i, i});
        exec(QStringLiteral("INSERT INTO ODEME (SIRA, TUTAR) VALUES (?, 50)"), {i});
        exec(QStringLiteral("INSERT INTO BANKAHAREKET (SIRA, KARTID) VALUES (?, ?)"), {i, i});
    }
}

// Each call uses a fresh connection name, since Qt replaces an existing connection of the same
// name. The connection is closed before a failed read is reported.
inline int countIn(const db::ConnectionSpec& spec, const QString& table) {
    static int n = 0;
    const QString name = QStringLiteral("institution-check%1").arg(++n);
    QString error;
    if (!db::openConnection(name, spec, &error))
        qFatal("%s", qPrintable(error));
    QList<db::Row> rows;
    const db::Outcome read =
        db::readRows(QSqlDatabase::database(name), QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, rows);
    db::closeConnection(name);
    if (!read)
        qFatal("%s", qPrintable(read.error));
    return rows.value(0).value(0).toInt();
}

// Gives "/a/LavKoop4.GDB" for "/a/MAIN.GDB" and "LavKoop4.GDB".
inline QString besideMain(const QString& mainPath, const QString& file) {
    return QFileInfo(mainPath).absolutePath() + QLatin1Char('/') + file;
}
