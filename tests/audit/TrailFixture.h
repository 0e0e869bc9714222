/*
 * Sets up a database whose changes are logged under a known user, and gives tests the means to
 * change rows and read the log back. Construction registers the recorder on the connection and
 * then seeds two customers and one service line. Tests edit through the datasets from lines() or
 * card(), fetch the resulting entries with trail(), and flatten them with columnsOf() for
 * comparison.
 */
#pragma once
#include "audit/HealthReads.h"
#include "audit/Trail.h"
#include "audit/TrailStore.h"
#include "tests/support/DmFixture.h"
#include "ui/Dataset.h"

#include <memory>

// A data module whose connection records its changes, with a customer and a service line, and a
// dataset over the customer's lines.
struct TrailFixture : DmFixture {
    TrailFixture() {
        actor = {QStringLiteral("Deniz Yılmaz"), 3, QStringLiteral("RESEPSIYON/deniz"), QStringLiteral("7")};
        // The callback holds this and reads actor each time it is called, so a test that changes
        // actor changes the user handed over from then on. It also ties the registration to this
        // object's address.
        audit::follow(dm->database(), [this] { return actor; });
        exec(QStringLiteral(
            "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP) VALUES (7, 107, 'AYŞE', 'KAYA', "
            "'05321234567')"));
        exec(QStringLiteral(
            "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (8, 108, 'FATMA', 'DEMİR')"));
        exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ODEMEAD, TUTAR, ISLEMTAR, ACIKLAMA) "
                            "VALUES (1, 7, 'Bacak', 100, ?, 'ilk seans')"),
             {QDate(2026, 1, 5)});
    }
    // Runs before actor and the base's dm are destroyed, so the callback is dropped while both
    // still exist.
    ~TrailFixture() { audit::forget(dm->database()); }

    std::unique_ptr<ui::Dataset> lines(int customer = 7) {
        auto d = std::make_unique<ui::Dataset>(
            dm->database(), messages,
            ui::DatasetSpec{.table = QStringLiteral("BORC"),
                            .keyColumn = QStringLiteral("SIRA"),
                            .columns = {QStringLiteral("SIRA"), QStringLiteral("KARTID"),
                                        QStringLiteral("ODEMEAD"), QStringLiteral("TUTAR"),
                                        QStringLiteral("ISLEMTAR"), QStringLiteral("ACIKLAMA")},
                            .where = QStringLiteral("KARTID = ?"),
                            .whereParams = {customer},
                            .orderBy = QStringLiteral("SIRA")});
        // QVERIFY contains a bare return and cannot be used in a function that returns a value,
        // hence qFatal here and in the other helpers.
        if (!d->open())
            qFatal("lines not read");
        return d;
    }
    std::unique_ptr<ui::Dataset> card() {
        // There is no where clause, so both seeded cards are in the dataset, 7 before 8.
        auto d = std::make_unique<ui::Dataset>(
            dm->database(), messages,
            ui::DatasetSpec{.table = QStringLiteral("KART"),
                            .keyColumn = QStringLiteral("SIRA"),
                            .columns = {QStringLiteral("SIRA"), QStringLiteral("ADI"),
                                        QStringLiteral("SOYADI"), QStringLiteral("EVCEP"),
                                        QStringLiteral("RESIM")},
                            .orderBy = QStringLiteral("SIRA")});
        if (!d->open())
            qFatal("cards not read");
        return d;
    }
    // The trail as another workstation reads it, newest first.
    QList<audit::HistoryEntry> trail(const audit::HistoryFilter& filter = {}) {
        QList<audit::HistoryEntry> out;
        bool more = false;
        const db::Outcome o = audit::readHistory(other(), filter, 0, 1000, &out, &more);
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return out;
    }

    audit::Actor actor;
};

// An entry's columns as "COLUMN|before|after", a NULL value as "-".
inline QStringList columnsOf(const audit::HistoryEntry& e) {
    QStringList out;
    // Only a null string becomes "-"; an empty one stays empty. TUTAR going from NULL to 5 gives
    // "TUTAR|-|5". Binary columns show "resim" on both sides, whatever they held.
    const auto v = [](const QString& s) { return s.isNull() ? QStringLiteral("-") : s; };
    for (const audit::ColumnChange& c : e.columns)
        out << c.column + QLatin1Char('|') + (c.binary ? QStringLiteral("resim") : v(c.before)) +
                   QLatin1Char('|') + (c.binary ? QStringLiteral("resim") : v(c.after));
    return out;
}
