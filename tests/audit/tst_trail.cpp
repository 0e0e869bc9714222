/*
 * Drives saves, deletes, page readings, console statements, anonymisation and retention against a
 * database, then reads LAV_ISLEM_GECMISI back and compares the entries. Each test builds its own
 * TrailFixture, so no entries carry over from one test or data row to the next. Changes made
 * through a dataset are recorded in the same unit as the write, while rows seeded with f.exec
 * leave no entry, which keeps the expected counts small. f.trail() gives the newest entry first:
 * at(0) is the last action, and tests that want the order of events walk it backwards. Expected
 * columns are written as name|before|after, with a dash for no value.
 */
#include "audit/HistoryLines.h"
#include "consent/PersonalData.h"
#include "tests/audit/TrailFixture.h"

#include <QtTest>

using audit::HistoryEntry;

// The trail of the kit's saves and deletes, the read entries, the console's entries, the
// anonymisation and the retention, against a real database.
class Trail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachWriteIsRecordedWithItsValues_data();
    void eachWriteIsRecordedWithItsValues();
    void aPictureIsNotedNotCopied();
    void aPasswordIsNotedNotKept();
    void aFailedWriteLeavesNoEntry_data();
    void aFailedWriteLeavesNoEntry();
    void anUnfollowedConnectionRecordsNothing();
    void healthReadsOncePerOpening_data();
    void healthReadsOncePerOpening();
    void consoleStatementInItsUnit();
    void anonymisationBlanksThePersonalValues();
    void retentionRemovesOnlyExpiredEntries();
    void retentionSetting_data();
    void retentionSetting();
    void historyFiltersAndPages();
};

void Trail::eachWriteIsRecordedWithItsValues_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("columns");
    // A new row lists just the columns that were given a value, with nothing before them. ACIKLAMA
    // is never set in this case and so is absent from the list.
    QTest::newRow("new row") << "new"
                             << "yeni"
                             << "2"
                             << QStringList{"SIRA|-|2", "KARTID|-|7", "ODEMEAD|-|Yüz", "TUTAR|-|250,5",
                                            "ISLEMTAR|-|14.02.2026"};
    // A value set back to what it was is no change; a cleared value becomes NULL.
    QTest::newRow("change") << "change"
                            << "değişiklik"
                            << "1" << QStringList{"TUTAR|100|120", "ACIKLAMA|ilk seans|-"};
    // A delete lists the old value of each column and nothing after, so the lost row can still be
    // read from its entry.
    QTest::newRow("delete") << "delete"
                            << "silme"
                            << "1" << QStringList{"SIRA|1|-",
                                                  "KARTID|7|-",
                                                  "ODEMEAD|Bacak|-",
                                                  "TUTAR|100|-",
                                                  "ISLEMTAR|05.01.2026|-",
                                                  "ACIKLAMA|ilk seans|-"};
}

// Performs one write per data row on BORC, then checks both the header of the entry (who, where,
// which record) and its columns. The last branch serves the delete row, so a new action added to
// the data needs its own branch here or it will run as a delete.
void Trail::eachWriteIsRecordedWithItsValues() {
    QFETCH(QString, action);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QStringList, columns);
    TrailFixture f;
    auto lines = f.lines();
    if (action == QLatin1String("new")) {
        lines->append();
        lines->setValue(QStringLiteral("SIRA"), 2);
        lines->setValue(QStringLiteral("KARTID"), 7);
        lines->setValue(QStringLiteral("ODEMEAD"), QStringLiteral("Yüz"));
        lines->setValue(QStringLiteral("TUTAR"), 250.5);
        lines->setValue(QStringLiteral("ISLEMTAR"), QDate(2026, 2, 14));
        QVERIFY2(lines->post(), qPrintable(f.messages.texts().join(QLatin1Char('\n'))));
    } else if (action == QLatin1String("change")) {
        // ODEMEAD goes from Bacak to Yüz and back before the post. The comparison is between the
        // stored row and the row being saved, not between single setValue calls, so ODEMEAD must
        // be missing from the entry while TUTAR|100|120 is there.
        lines->setValue(QStringLiteral("ODEMEAD"), QStringLiteral("Yüz"));
        lines->setValue(QStringLiteral("ODEMEAD"), QStringLiteral("Bacak"));
        lines->setValue(QStringLiteral("TUTAR"), 120.0);
        lines->setValue(QStringLiteral("ACIKLAMA"), QVariant());
        QVERIFY(lines->post());
        QCOMPARE(f.scalar(QStringLiteral("SELECT TUTAR FROM BORC WHERE SIRA = 1")).toDouble(), 120.0);
    } else {
        QVERIFY(lines->remove());
    }
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 1);
    const HistoryEntry& e = trail.first();
    QCOMPARE(e.kind, kind);
    QCOMPARE(e.table, QStringLiteral("BORC"));
    QCOMPARE(e.key, key);
    // The customer comes from KARTID of the charge, not from its key: in the change case the
    // record is 1 and the customer is 7.
    QCOMPARE(e.customer.toInt(), 7);
    QCOMPARE(e.user, QStringLiteral("Deniz Yılmaz"));
    QCOMPARE(e.personelRow.toInt(), 3);
    QCOMPARE(e.workstation, QStringLiteral("RESEPSIYON/deniz"));
    QCOMPARE(e.institution, QStringLiteral("7"));
    // The time can't be known exactly, so anything within an hour of now, before or after, is
    // accepted.
    QVERIFY(qAbs(e.at.secsTo(QDateTime::currentDateTime())) < 3600);
    QCOMPARE(columnsOf(e), columns);
    // A save that stores nothing new records nothing.
    if (action != QLatin1String("delete")) {
        // Writes the value the row already holds. The post must still succeed, and the trail must
        // stay at one entry. After a delete the record is gone, so that case is left out.
        lines->setValue(QStringLiteral("TUTAR"), lines->value(QStringLiteral("TUTAR")));
        QVERIFY(lines->post());
        QCOMPARE(f.trail().size(), 1);
    }
}

void Trail::aPictureIsNotedNotCopied() {
    TrailFixture f;
    auto cards = f.card();
    QVERIFY(cards->locate(7));
    // 20000 bytes make a copied picture impossible to miss: the check at the end allows fewer than
    // 200 characters for all the stored values together.
    QByteArray picture(20000, 'x');
    cards->setValue(QStringLiteral("RESIM"), picture);
    cards->setValue(QStringLiteral("ADI"), QStringLiteral("AYŞEGÜL"));
    QVERIFY(cards->post());
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 1);
    QCOMPARE(trail.first().customer.toInt(), 7); // the card is its own customer's
    // The word resim stands in for the picture on both sides, so the entry tells that it changed
    // without holding it. RESIM was set first but is listed second: the entry does not follow the
    // order of the setValue calls.
    QCOMPARE(columnsOf(trail.first()), (QStringList{"ADI|AYŞE|AYŞEGÜL", "RESIM|resim|resim"}));
    QVERIFY(f.scalar(QStringLiteral("SELECT CHAR_LENGTH(DEGERLER) FROM LAV_ISLEM_GECMISI")).toInt() < 200);
}

void Trail::aPasswordIsNotedNotKept() {
    TrailFixture f;
    // Seeded with plain SQL, which is not recorded. The two entries expected below are therefore
    // the change and the delete.
    f.exec(QStringLiteral(
        "INSERT INTO PERSONEL (SIRA, AD, KULLANICI, PAROLA) VALUES (1, 'Deniz', 'deniz', 'eski-1')"));
    ui::Dataset users(f.dm->database(), f.messages,
                      {.table = QStringLiteral("PERSONEL"),
                       .keyColumn = QStringLiteral("SIRA"),
                       .columns = {QStringLiteral("SIRA"), QStringLiteral("AD"), QStringLiteral("PAROLA")}});
    QVERIFY(users.open());
    users.setValue(QStringLiteral("AD"), QStringLiteral("Deniz Can"));
    users.setValue(QStringLiteral("PAROLA"), QStringLiteral("yeni-2"));
    QVERIFY(users.post());
    QVERIFY(users.remove());
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 2);
    // at(1) is the change, the older of the two. PAROLA is listed to show that it was touched, but
    // both sides are empty.
    QCOMPARE(columnsOf(trail.at(1)), (QStringList{"AD|Deniz|Deniz Can", "PAROLA|-|-"}));
    // An empty pair alone could also mean that there was no value, so the secret flag is what
    // marks a withheld one. In the delete the columns are SIRA, AD, PAROLA, which puts the
    // password at index 2.
    QVERIFY(trail.at(1).columns.at(1).secret);
    QVERIFY(trail.at(0).columns.at(2).secret);
    // Searches the stored text itself rather than the entries as read back, so a password that was
    // merely hidden on reading would be found. CONTAINING matches anywhere in the text and ignores
    // case.
    QCOMPARE(f.scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM LAV_ISLEM_GECMISI WHERE DEGERLER CONTAINING 'eski-1' OR "
                          "DEGERLER CONTAINING 'yeni-2'"))
                 .toInt(),
             0);
}

// Each row makes the write fail at a different point: after the row was written, on comparing it
// with what was read, and on the database refusing the value.
void Trail::aFailedWriteLeavesNoEntry_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("a later statement of the unit fails") << "extra";
    QTest::newRow("another workstation changed the row") << "elsewhere";
    QTest::newRow("a delete after another workstation's change") << "delete elsewhere";
    QTest::newRow("a text longer than its column") << "too long";
}

void Trail::aFailedWriteLeavesNoEntry() {
    QFETCH(QString, failure);
    TrailFixture f;
    auto lines = f.lines();
    // The extra step runs in the same unit as the post. Its failure has to roll back the charge
    // and the entry together, although the charge itself could have been stored.
    if (failure == QLatin1String("extra"))
        lines->setPostExtra([](db::Work& w) { w.exec(QStringLiteral("UPDATE NO_SUCH_TABLE SET A = 1")); });
    // Matches both "elsewhere" and "delete elsewhere". The change is made on the second connection
    // after the dataset has read row 1, so the dataset still holds TUTAR 100 while the table has
    // 999, and its write must be refused.
    if (failure.endsWith(QLatin1String("elsewhere"))) {
        const db::Outcome o = db::runUnit(f.other(), [](db::Work& w) {
            w.exec(QStringLiteral("UPDATE BORC SET TUTAR = 999 WHERE SIRA = 1"));
        });
        QVERIFY(o);
    }
    if (failure == QLatin1String("delete elsewhere")) {
        QVERIFY(!lines->remove());
    } else {
        lines->setValue(QStringLiteral("TUTAR"), 120.0);
        lines->setValue(QStringLiteral("ODEMEAD"), failure == QLatin1String("too long")
                                                       ? QString(500, QLatin1Char('a'))
                                                       : QStringLiteral("Yüz"));
        QVERIFY(!lines->post());
    }
    QVERIFY(!f.messages.entries().isEmpty()); // the user was told
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI")).toInt(), 0);
    // Holds for all four cases: the row was neither deleted nor given a new ODEMEAD. TUTAR is left
    // out of the condition because the other workstation has set it to 999 in two of them.
    QCOMPARE(
        f.scalar(QStringLiteral("SELECT COUNT(*) FROM BORC WHERE SIRA = 1 AND ODEMEAD = 'Bacak'")).toInt(),
        1);
}

// Recording depends on the connection being followed. Once it is forgotten, saves and deletes go
// on working, and recordRead returns true although it stores nothing, so callers need no special
// case for such a connection.
void Trail::anUnfollowedConnectionRecordsNothing() {
    TrailFixture f;
    audit::forget(f.dm->database());
    auto lines = f.lines();
    lines->setValue(QStringLiteral("TUTAR"), 120.0);
    QVERIFY(lines->post());
    QVERIFY(lines->remove());
    QVERIFY(audit::recordRead(f.dm->database(), 7, QStringLiteral("Ön Görüşme İşlemi")));
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI")).toInt(), 0);
}

// Each string in shown is one change of the screen, and reads holds the entries expected, oldest
// first. A reading counts when the customer or the page differs from what was shown just before,
// so 7, 8, 7 on Anket 1 gives three entries, and the same page shown three times gives one.
void Trail::healthReadsOncePerOpening_data() {
    QTest::addColumn<QStringList>("shown"); // "customer page" after each change of the screen
    QTest::addColumn<QStringList>("reads");
    QTest::newRow("opened once, read again in place")
        << QStringList{"7 Ön Görüşme", "7 Ön Görüşme", "7 Ön Görüşme"} << QStringList{"7 Ön Görüşme"};
    // "7 " has an empty page, meaning that no health page is open. It records nothing itself but
    // ends the reading, so the next showing of the same page counts again.
    QTest::newRow("left and opened again")
        << QStringList{"7 Ön Görüşme", "7 ", "7 Ön Görüşme"} << QStringList{"7 Ön Görüşme", "7 Ön Görüşme"};
    QTest::newRow("another customer on the open page") << QStringList{"7 Anket 1", "8 Anket 1", "7 Anket 1"}
                                                       << QStringList{"7 Anket 1", "8 Anket 1", "7 Anket 1"};
    QTest::newRow("another health page")
        << QStringList{"7 Anket 1", "7 Anket 2"} << QStringList{"7 Anket 1", "7 Anket 2"};
    // Customer 0 stands for a card not yet saved. It gives no entry even with a health page open.
    QTest::newRow("no page of health, no saved card") << QStringList{"7 ", "0 Anket 1"} << QStringList{};
}

void Trail::healthReadsOncePerOpening() {
    QFETCH(QStringList, shown);
    QFETCH(QStringList, reads);
    TrailFixture f;
    audit::HealthReads watch(f.dm->database(), f.messages);
    for (const QString& s : shown) {
        // Splits at the first blank only, because page names contain blanks themselves: "7 Ön
        // Görüşme" becomes 7 and "Ön Görüşme", and "7 " becomes 7 and an empty page.
        const int blank = int(s.indexOf(QLatin1Char(' ')));
        watch.shown(s.left(blank).toInt(), s.mid(blank + 1));
    }
    QStringList got;
    const QList<HistoryEntry> trail = f.trail();
    // The trail is newest first, so walking it backwards gives the readings in the order they
    // happened.
    for (auto it = trail.crbegin(); it != trail.crend(); ++it) {
        QCOMPARE(it->kind, QStringLiteral("okuma"));
        QCOMPARE(it->user, QStringLiteral("Deniz Yılmaz"));
        got << QStringLiteral("%1 %2").arg(it->customer.toInt()).arg(it->page);
    }
    QCOMPARE(got, reads);
    QVERIFY(f.messages.entries().isEmpty());
}

void Trail::consoleStatementInItsUnit() {
    TrailFixture f;
    f.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, TUTAR) VALUES (2, 7, 50)"));
    const QString statement = QStringLiteral("UPDATE BORC SET TUTAR = TUTAR * 2 WHERE KARTID = 7");
    // The statement runs first, as an argument, and its result is passed on as the number of rows.
    // It touches the fixture's charge and the one added above, hence rows 2 below. Both calls use
    // the same unit, so statement and entry are committed together.
    QVERIFY(db::runUnit(f.dm->database(),
                        [&](db::Work& w) { audit::recordStatement(w, statement, w.write(statement)); }));
    // A statement that fails takes its entry with it.
    const QString failing = QStringLiteral("DELETE FROM BORC WHERE SIRA = 1");
    QVERIFY(!db::runUnit(f.dm->database(), [&](db::Work& w) {
        audit::recordStatement(w, failing, w.write(failing));
        // The delete and its entry have both gone through by now. This failing query must undo the
        // pair, which the single entry and the two rows left in BORC confirm at the end.
        w.exec(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    }));
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 1);
    QCOMPARE(trail.first().kind, QStringLiteral("konsol"));
    QCOMPARE(trail.first().statement, statement);
    QCOMPARE(trail.first().rows.toInt(), 2);
    QCOMPARE(trail.first().user, QStringLiteral("Deniz Yılmaz"));
    // Its line names no table, record or customer.
    QStringList shown;
    for (const QVariant& v : audit::lineValues(audit::linesOf(trail.first()).first()))
        shown << v.toString();
    // Skips the first four values of the line and compares the next six: three blanks, the label,
    // the row count and the statement text.
    QCOMPARE(shown.mid(4, 6), (QStringList{"", "", "", "Komut", "2 satır", statement}));
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM BORC")).toInt(), 2);
}

// Builds three entries for customer 7 (card, charge, reading) and one for customer 8, then
// anonymises 7. The entries must all survive with their personal values emptied, while amounts,
// page names and the other customer's values stay as they were.
void Trail::anonymisationBlanksThePersonalValues() {
    TrailFixture f;
    auto cards = f.card();
    // Both cards get the same new values, so a difference between their entries afterwards can
    // come only from the anonymisation.
    for (const int customer : {7, 8}) {
        QVERIFY(cards->locate(customer));
        cards->setValue(QStringLiteral("ADI"), QStringLiteral("YENİ AD"));
        cards->setValue(QStringLiteral("EVCEP"), QStringLiteral("05550000000"));
        QVERIFY(cards->post());
    }
    auto lines = f.lines();
    lines->setValue(QStringLiteral("TUTAR"), 120.0);
    lines->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("alerjisi var"));
    QVERIFY(lines->post());
    audit::HealthReads watch(f.dm->database(), f.messages);
    watch.shown(7, QStringLiteral("Ön Görüşme İşlemi"));

    // The customer's data on request lists who changed and read it.
    consent::PersonalDataDump dump;
    QVERIFY(consent::readPersonalData(f.dm->database(), 7, dump));
    // Starting at -1 tells a dump without a section for the trail from one whose section is empty.
    // Three rows are expected: the card change, the charge change and the reading.
    int listed = -1;
    for (const consent::DumpSection& section : dump.sections)
        if (section.table == QStringLiteral("LAV_ISLEM_GECMISI"))
            listed = int(section.rows.size());
    QCOMPARE(listed, 3);

    QVERIFY(db::runUnit(f.dm->database(), [&](db::Work& w) { consent::anonymise(w, 7, f.actor.user); }));

    // The entries are still found under customer 7 after the anonymisation, so the customer number
    // in them is kept.
    audit::HistoryFilter seven;
    seven.customer = 7;
    const QList<HistoryEntry> trail = f.trail(seven);
    QCOMPARE(trail.size(), 3); // every entry stays
    QCOMPARE(trail.at(0).page, QStringLiteral("Ön Görüşme İşlemi"));
    // The amount stays, the free text goes. A blanked value reads back as empty on both sides just
    // like a missing one, and the blanked flag checked next is what tells them apart.
    QCOMPARE(columnsOf(trail.at(1)), (QStringList{"TUTAR|100|120", "ACIKLAMA|-|-"}));
    QVERIFY(trail.at(1).columns.at(1).blanked);
    QCOMPARE(columnsOf(trail.at(2)), (QStringList{"ADI|-|-", "EVCEP|-|-"}));
    QVERIFY(trail.at(2).columns.at(0).blanked && trail.at(2).columns.at(1).blanked);
    audit::HistoryFilter eight;
    eight.customer = 8;
    QCOMPARE(columnsOf(f.trail(eight).value(0)), (QStringList{"ADI|FATMA|YENİ AD", "EVCEP|-|05550000000"}));
    // Looks into the stored text, so values that were only flagged and not erased would be found.
    // YENİ AD and 05550000000 are not searched for, since the entry of customer 8 rightly still
    // holds them.
    QCOMPARE(
        f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI WHERE DEGERLER CONTAINING 'AYŞE' OR "
                                "DEGERLER CONTAINING '0532' OR DEGERLER CONTAINING 'alerji'"))
            .toInt(),
        0);
}

void Trail::retentionRemovesOnlyExpiredEntries() {
    TrailFixture f;
    audit::HealthReads watch(f.dm->database(), f.messages);
    // Three different pages give three entries, and the page name then serves to pick each one
    // when its time is rewritten.
    for (const QString& page : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        watch.shown(7, page);
    // A fixed moment puts the limit at 1 June 2016, 12:00. A lies one second before it and is
    // removed, B lies one minute after it and stays.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    f.exec(QStringLiteral("UPDATE LAV_ISLEM_GECMISI SET ZAMAN = ? WHERE SAYFA = 'A'"),
           {now.addYears(-10).addSecs(-1)});
    f.exec(QStringLiteral("UPDATE LAV_ISLEM_GECMISI SET ZAMAN = ? WHERE SAYFA = 'B'"),
           {now.addYears(-10).addSecs(60)});
    f.exec(QStringLiteral("UPDATE LAV_ISLEM_GECMISI SET ZAMAN = ? WHERE SAYFA = 'C'"), {now});
    int removed = -1;
    QVERIFY(audit::removeOlderThan(f.dm->database(), 10, now, &removed));
    QCOMPARE(removed, 1);
    QStringList left;
    for (const HistoryEntry& e : f.trail())
        left << e.page;
    QCOMPARE(left, (QStringList{"C", "B"}));
}

// Ten years is the fallback whenever the typed text is not a positive whole number. Zero and
// negative values fall back as well, since taken literally they would put even fresh entries past
// their term.
void Trail::retentionSetting_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("years");
    QTest::newRow("not set") << QString() << 10;
    QTest::newRow("set") << "3" << 3;
    QTest::newRow("blanks around") << " 12 " << 12;
    QTest::newRow("zero") << "0" << 10;
    QTest::newRow("negative") << "-2" << 10;
    QTest::newRow("no number") << "on yıl" << 10;
}

void Trail::retentionSetting() {
    QFETCH(QString, typed);
    QFETCH(int, years);
    TrailFixture f;
    // The null string of the "not set" row leaves the key out of the settings altogether, which is
    // not the same as storing an empty text.
    if (!typed.isNull())
        f.settings->setValue(QStringLiteral("gecmis/saklama_yili"), typed);
    QCOMPARE(audit::retentionYears(*f.settings), years);
}

void Trail::historyFiltersAndPages() {
    TrailFixture f;
    auto lines = f.lines();
    for (int i = 0; i < 12; ++i) {
        // The acting user is looked up at each write, so changing it between posts is enough to
        // alternate the names. Odd i gives Selin Kara six of the twelve entries.
        f.actor.user = i % 2 ? QStringLiteral("Selin Kara") : QStringLiteral("Deniz Yılmaz");
        // Runs from 101 to 112. Each value has to differ from the last one, starting at 100,
        // because a save without a change leaves no entry.
        lines->setValue(QStringLiteral("TUTAR"), 100.0 + i + 1);
        QVERIFY(lines->post());
    }
    f.actor.user = QStringLiteral("Deniz Yılmaz");
    auto cards = f.card();
    QVERIFY(cards->locate(8));
    cards->setValue(QStringLiteral("ADI"), QStringLiteral("FATOŞ"));
    QVERIFY(cards->post());
    // Moves the card's entry to the last second of 10 March. With from and to both on that day it
    // must still be found, so the end day counts in full.
    f.exec(QStringLiteral("UPDATE LAV_ISLEM_GECMISI SET ZAMAN = ? WHERE TABLO = 'KART'"),
           {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59))});

    const auto numbers = [](const QList<HistoryEntry>& entries) {
        QList<qint64> out;
        for (const HistoryEntry& e : entries)
            out << e.number;
        return out;
    };
    QCOMPARE(f.trail().size(), 13);
    audit::HistoryFilter byCustomer;
    byCustomer.customer = 7;
    QCOMPARE(f.trail(byCustomer).size(), 12);
    audit::HistoryFilter byUser;
    // Part of the name in small letters finds "Selin Kara": the user filter matches a part of the
    // name and ignores case.
    byUser.user = QStringLiteral("selin");
    QCOMPARE(f.trail(byUser).size(), 6);
    audit::HistoryFilter byTable;
    byTable.table = QStringLiteral("KART");
    QCOMPARE(f.trail(byTable).size(), 1);
    audit::HistoryFilter byDays;
    byDays.from = QDate(2026, 3, 10);
    byDays.to = QDate(2026, 3, 10);
    QCOMPARE(f.trail(byDays).size(), 1);
    byDays.from = byDays.to = QDate(2026, 3, 11);
    QCOMPARE(f.trail(byDays).size(), 0);
    audit::HistoryFilter longUser;
    longUser.user = QString(100, QLatin1Char('x')); // longer than the column: matches nothing, fails nothing
    QCOMPARE(f.trail(longUser).size(), 0);

    // Pages of 5 newest first: every entry once, none twice.
    QList<qint64> paged;
    qint64 before = 0;
    QList<bool> mores;
    for (bool more = true; more;) {
        QList<HistoryEntry> page;
        // A before of 0 starts at the newest entry; afterwards the last number of a page is the
        // limit for the next, older one. The 12 entries come as 5, 5 and 2, so more is true, true,
        // false. The second connection reads them, so they must have been committed.
        QVERIFY(audit::readHistory(f.other(), byCustomer, before, 5, &page, &more));
        paged += numbers(page);
        mores << more;
        before = page.last().number;
    }
    QCOMPARE(mores, (QList<bool>{true, true, false}));
    // The joined pages must equal one unpaged reading. The check after it reads the numbers
    // backwards and expects them ascending, which means newest first across page borders too.
    QCOMPARE(paged, numbers(f.trail(byCustomer)));
    QVERIFY(std::is_sorted(paged.crbegin(), paged.crend()));
}

// The class with Q_OBJECT sits in this source file, so its moc output has to be included below it;
// without that the test does not link.
QTEST_GUILESS_MAIN(Trail)
#include "tst_trail.moc"
