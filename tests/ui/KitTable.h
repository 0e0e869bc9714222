#pragma once
#include "db/UnitOfWork.h"
#include "schema/Schema.h"
#include "tests/support/TestDatabase.h"

#include <QTest>

// A small table of the kit's own tests, created in a fresh database: one column per kind of
// editor the record screen offers.
namespace kittable {

inline const schema::Table& declaration() {
    using namespace schema;
    static const Table t{QStringLiteral("KITDENEME"),
                         {integer(QStringLiteral("SIRA"), Null::Required), varchar(QStringLiteral("AD"), 10),
                          dbl(QStringLiteral("TUTAR")), date(QStringLiteral("TARIH")),
                          varchar(QStringLiteral("TUR"), 20), varchar(QStringLiteral("ONAY"), 5),
                          textBlob(QStringLiteral("NOTLAR")), blob(QStringLiteral("RESIM"))}};
    return t;
}

inline QStringList columns() {
    return {"SIRA", "AD", "TUTAR", "TARIH", "TUR", "ONAY", "NOTLAR", "RESIM"};
}

// A fresh database holding the table and the given (SIRA, AD, TUTAR) rows.
inline QSqlDatabase open(const QString& connection, const QList<db::Row>& rows = {}) {
    QSqlDatabase database = testsupport::openFreshDatabase(connection);
    const db::Outcome created =
        db::runUnit(database, [](db::Work& w) { w.exec(schema::createTableDdl(declaration())); });
    if (!created)
        qFatal("cannot create KITDENEME: %s", qPrintable(created.serverError));
    const db::Outcome filled = db::runUnit(database, [&](db::Work& w) {
        for (const db::Row& r : rows)
            w.exec(QStringLiteral("INSERT INTO KITDENEME (SIRA, AD, TUTAR) VALUES (?, ?, ?)"), r);
    });
    if (!filled)
        qFatal("cannot fill KITDENEME: %s", qPrintable(filled.serverError));
    return database;
}

inline QList<db::Row> stored(QSqlDatabase database, const QString& columnsSql = QStringLiteral("SIRA, AD")) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        database, QStringLiteral("SELECT %1 FROM KITDENEME ORDER BY SIRA").arg(columnsSql), {}, rows);
    if (!o)
        qFatal("cannot read KITDENEME: %s", qPrintable(o.serverError));
    return rows;
}

} // namespace kittable
