/*
 * Pins down the descriptions of the ten treatment kinds, which are plain data that the screens are
 * built from. One table spells out the expected texts, columns and options per kind, and a second
 * test checks the bound columns against the schema, so a mistyped column fails here and not at a
 * query. The others cover the memo columns that kinds share, the values a picked service writes to
 * a line, and the uniqueness of the keys. The kinds are handled by address throughout, so they
 * have to outlive the test rows that point to them. No database or window is needed.
 */
#include "schema/Schema.h"
#include "treatments/TreatmentKind.h"

#include <QtTest>

using namespace treatments;

// Needed for the pointer to be used as a test data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(const TreatmentKind*)

class TreatmentKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kinds_data();
    void kinds();
    void columnsExist_data();
    void columnsExist();
    void sharedMemos();
    void pickedSessions_data();
    void pickedSessions();
    void oneEntryPerKind();
};

namespace {
// A null value comes back as the marker <boş>, because toString() would turn it into an empty text
// and ODEME=<boş> could not be told from a column set to "". A column the kind does not set gives
// an invalid QVariant. If a column were listed twice, the first entry would win.
QVariant newValue(const TreatmentKind& k, const QString& column) {
    for (const ColumnValue& v : k.newLine)
        if (v.column == column)
            return v.value.isNull() ? QVariant(QStringLiteral("<boş>")) : v.value;
    return {};
}
} // namespace

// The expectations are written out by hand and not taken from treatmentKinds(), so a new kind
// needs its own row here. columnsExist() picks it up by itself, and oneEntryPerKind() fails until
// its counts are raised.
void TreatmentKinds::kinds_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("serviceKind");
    QTest::addColumn<QString>("treatmentPage");
    QTest::addColumn<QString>("wishes"); // "KART.X" or "BORC.X"
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("resultPage");
    QTest::addColumn<QString>("lineOrder");
    QTest::addColumn<QString>("pickerOrder");
    QTest::addColumn<bool>("countsSessions"); // TSEANS/GSEANS variant of the picker
    QTest::addColumn<QString>("newLine");     // the kind's own new-line values, "COLUMN=value;..."
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("forms"); // printed forms besides list, statement and receipt
    QTest::addColumn<QString>("extraPages");

    // The sort orders are compared as text, so even a changed space in "SIRA, ISLEMTAR" fails the
    // row.
    const QString bySira = "SIRA, ISLEMTAR";
    const QString byDate = "ISLEMTAR";
    const QString byName = "ACIKLAMA";
    const QString catalogue = "SIRA";
    // The two messages differ in one ending, Bilgiler and Bilgileri, and which one a kind shows is
    // part of what is checked.
    const QString shortSaved = "Bilgiler Kayıt Edildi";
    const QString longSaved = "Bilgileri Kayıt Edildi";
    // Hairdressing is the one kind without an interview form, hence the empty forms column.
    QTest::newRow("hairdressing") << &hairdressingKind() << "Tfrmkuafor"
                                  << "Kuaför ve Cilt Bakım İşlemi"
                                  << "Kuaför ve Cilt Bakımı"
                                  << "Kuaför ve Cilt Bakım İşlemi"
                                  << "KART.KUAFOROZGECMIS"
                                  << "KART.KUAFORSONUC"
                                  << "Sonuç" << byDate << catalogue << false << "" << longSaved << ""
                                  << "";
    QTest::newRow("laser") << &laserKind() << "Tfrmborcislemi"
                           << "Lazer Epilasyon İşlemi"
                           << "Lazer Epilasyon"
                           << "Lazer Epilasyon İşlemi"
                           << "KART.LAZEROZGECMIS"
                           << "KART.LAZERSONUC"
                           << "Sonuç" << bySira << byName << false << "HIZMETTUR=Lazer Epilasyon"
                           << shortSaved << "Ön Görüşme Formu"
                           << "Operasyon İşlemi";
    QTest::newRow("spa") << &spaKind() << "Tfrmspa"
                         << "Masaj Spa Solarium İşlemi"
                         << "Spa Solarium Masaj"
                         << "Masaj Spa Solarium İşlemi"
                         << "KART.SPAOZGECMIS"
                         << "KART.SPASONUC"
                         << "Sonucu" << byDate << byName << false << "GSEANS=1" << shortSaved
                         << "Ön Görüşme Formu"
                         << "";
    // New mesotherapy lines set ODEME to null explicitly, which the marker from newValue makes
    // visible.
    QTest::newRow("mesotherapy") << &mesotherapyKind() << "Tfrmmezoterapi"
                                 << "Mezoterapi İşlemi"
                                 << "Mezoterapi"
                                 << "Mezoterapi İşlemi"
                                 << "KART.MEZOOZGECMIS"
                                 << "KART.MEZOOSONUC"
                                 << "Sonuç" << byDate << byName << true << "ODEME=<boş>" << shortSaved
                                 << "Ön Görüşme Formu;Onay Formu"
                                 << "Vücut Ölçüleri";
    // The service kind is spelled Akapunktur while the title says Akupunktur. The first is the key
    // kindOf() searches by, so the two spellings cannot be swapped.
    QTest::newRow("acupuncture") << &acupunctureKind() << "Tfrmakapunktur"
                                 << "Akupunktur ve Diyet İşlemi"
                                 << "Akapunktur ve Zayıflama"
                                 << "Akupunktur ve Diyet İşlemi"
                                 << "KART.AKAOZGECMIS"
                                 << "KART.AKASONUC"
                                 << "Sonucu" << bySira << byName << false << "" << shortSaved
                                 << "Ön Görüşme Formu;Onay Formu"
                                 << "Uygulanan Diyet İşlemi";
    // This is the one kind whose wishes and result live in BORC, so they belong to a single line
    // and not to the customer's card.
    QTest::newRow("bio-resonance") << &bioresonanceKind() << "Tfrmbio"
                                   << "Biorezonans İşlemi"
                                   << "Biorezonans"
                                   << "Biorezonans İşlemi"
                                   << "BORC.BIOGORUSME"
                                   << "BORC.BIOSONUC"
                                   << "Sonuç" << bySira << catalogue << true << "" << shortSaved
                                   << "Ön Görüşme Formu"
                                   << "";
    QTest::newRow("botox") << &botoxKind() << "Tfrmbotox"
                           << "Botox İşlemi"
                           << "Botox"
                           << "Botox İşlemi"
                           << "KART.BOTOXOZGECMIS"
                           << "KART.BOTOXSONUC"
                           << "Sonuç" << bySira << byName << false << "" << longSaved
                           << "Ön Görüşme Formu;Onay Formu"
                           << "";
    // Cavitation uses the botox columns of the card, and its treatment page has a longer name than
    // its title.
    QTest::newRow("cavitation") << &cavitationKind() << "Tfrmkav"
                                << "Kavitasyon İşlemi"
                                << "Kavitasyon"
                                << "Kavitasyon - G5 Masajı İşlemi"
                                << "KART.BOTOXOZGECMIS"
                                << "KART.BOTOXSONUC"
                                << "Sonuç" << byDate << byName << true << "" << longSaved
                                << "Ön Görüşme Formu"
                                << "";
    QTest::newRow("power plate") << &powerPlateKind() << "Tfrmpower"
                                 << "Power Plate İşlemi"
                                 << "Power"
                                 << "Power Plate İşlemi"
                                 << "KART.LAZEROZGECMIS"
                                 << "KART.LAZERSONUC"
                                 << "Sonuç" << byDate << byName << false << "" << shortSaved
                                 << "Ön Görüşme Formu"
                                 << "";
    QTest::newRow("lymph drainage") << &lymphDrainageKind() << "Tfrmlenf"
                                    << "Lenf Dranej İşlemi"
                                    << "Lenf Dranej"
                                    << "Lenf Dranej İşlemi"
                                    << "KART.LAZEROZGECMIS"
                                    << "KART.LAZERSONUC"
                                    << "Sonuç" << byDate << byName << false << "" << shortSaved
                                    << "Ön Görüşme Formu"
                                    << "";
}

void TreatmentKinds::kinds() {
    QFETCH(const TreatmentKind*, kind);
    const TreatmentKind& k = *kind;
    QTEST(k.className, "className");
    QTEST(k.title, "title");
    QTEST(k.serviceKind, "serviceKind");
    QTEST(k.treatmentPage, "treatmentPage");
    // Joins the record and the column into one text such as KART.LAZERSONUC, so a right column in
    // the wrong table fails as well.
    auto memo = [](const KindMemo& m) { return (m.record == Record::Card ? "KART." : "BORC.") + m.column; };
    QTEST(memo(k.wishes), "wishes");
    QTEST(memo(k.result), "result");
    QTEST(k.resultPage, "resultPage");
    QTEST(k.lineOrder, "lineOrder");
    QTEST(k.pickerOrder, "pickerOrder");
    QTEST(k.pickVariant == PickVariant::SessionCount, "countsSessions");
    QStringList own;
    // The order of newLine counts here, since the pairs are joined in sequence before they are
    // compared.
    for (const ColumnValue& v : k.newLine)
        own.append(v.column + '=' + newValue(k, v.column).toString());
    QTEST(own.join(';'), "newLine");
    QTEST(k.savedMessage, "saved");
    QStringList forms;
    if (k.interviewForm)
        forms.append("Ön Görüşme Formu");
    if (k.consentForm) {
        forms.append("Onay Formu");
        // The text is required only where the form is offered; the limit catches an empty or stub
        // text without fixing the wording.
        QVERIFY(k.consentText.size() > 200);
    }
    QTEST(forms.join(';'), "forms");
    QStringList pages;
    for (const KindPage& p : k.extraPages)
        pages.append(p.title);
    QTEST(pages.join(';'), "extraPages");
    QVERIFY(!k.printTitle.isEmpty());
    QVERIFY(!k.command.isEmpty());
    // Addresses are compared, not contents: kindOf() has to return the same object that the kind's
    // own function returns, not a copy of it.
    QCOMPARE(kindOf(k.serviceKind), &k);
    // This holds for hairdressing too, although it prints no interview form.
    QVERIFY(!k.healthQuestions().isEmpty());
}

void TreatmentKinds::columnsExist_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    // The address of the element is kept in the row, so treatmentKinds() has to refer to a lasting
    // list. The class name labels the row.
    for (const TreatmentKind& k : treatmentKinds())
        QTest::newRow(qPrintable(k.className)) << &k;
}

// Every column a kind binds is a column of the stored tables, and a check box's column holds
// "False".
void TreatmentKinds::columnsExist() {
    QFETCH(const TreatmentKind*, kind);
    const schema::Table* kart = schema::findTable("KART");
    const schema::Table* borc = schema::findTable("BORC");
    QVERIFY(kart && borc);
    for (const QString& c : kind->cardColumns())
        QVERIFY2(kart->column(c), qPrintable("KART." + c));
    for (const QString& c : kind->lineColumns())
        QVERIFY2(borc->column(c), qPrintable("BORC." + c));
    // Only Varchar columns have a length to exceed; other types pass, and so does an empty list of
    // values. With "False" a check box needs 5 characters, so a Varchar of 4 would hold "True" and
    // still fail. It returns a bool because a QVERIFY inside the lambda would leave only the
    // lambda.
    auto fits = [](const schema::Column* c, const QStringList& values) {
        for (const QString& v : values)
            if (c->type == schema::Type::Varchar && v.size() > c->length)
                return false;
        return true;
    };
    for (const FieldGroup& g : kind->interview.groups)
        for (const KindField& f : g.fields) {
            // An interview can mix fields of both tables, so the table is chosen per field.
            const schema::Column* c = (f.record == Record::Card ? kart : borc)->column(f.field.column);
            QVERIFY2(c, qPrintable(f.field.column));
            if (f.field.editor == ui::Editor::Check)
                QVERIFY2(fits(c, {"False", "True"}), qPrintable(f.field.column));
            QVERIFY2(fits(c, f.field.values), qPrintable(f.field.column));
        }
    // The kind's own boxes carry no record and are looked up in BORC alone.
    for (const ui::Field& f : kind->ownBoxes)
        QVERIFY2(fits(borc->column(f.column), f.values), qPrintable(f.column));
}

// Laser, power plate and lymph drainage keep the customer's wishes and result in the same card
// columns, so each screen shows what the others stored.
void TreatmentKinds::sharedMemos() {
    for (const TreatmentKind* k : {&powerPlateKind(), &lymphDrainageKind()}) {
        QCOMPARE(k->wishes.column, laserKind().wishes.column);
        QCOMPARE(k->result.column, laserKind().result.column);
        // The same column name in the other table would be a different memo, so the record is
        // checked along with it.
        QVERIFY(k->wishes.record == Record::Card);
    }
    // Cavitation and botox share a memo in the same way.
    QCOMPARE(cavitationKind().wishes.column, botoxKind().wishes.column);
}

// The first three rows are the kinds marked countsSessions in kinds_data(). They start at session
// 1 of 6, while the other two write the 6 into GSEANS and leave TSEANS alone.
void TreatmentKinds::pickedSessions_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    QTest::addColumn<int>("gseans");
    QTest::addColumn<QVariant>("tseans");
    QTest::newRow("mesotherapy") << &mesotherapyKind() << 1 << QVariant(6);
    QTest::newRow("bio-resonance") << &bioresonanceKind() << 1 << QVariant(6);
    QTest::newRow("cavitation") << &cavitationKind() << 1 << QVariant(6);
    QTest::newRow("botox") << &botoxKind() << 6 << QVariant();
    QTest::newRow("laser") << &laserKind() << 6 << QVariant();
}

void TreatmentKinds::pickedSessions() {
    QFETCH(const TreatmentKind*, kind);
    QFETCH(int, gseans);
    QFETCH(QVariant, tseans);
    // The first 6 is the session count of the service, the number that has to turn up in TSEANS or
    // GSEANS depending on the variant.
    const ServiceRow service{"B-1", "Alın", 6, 30, 2, 1000.0, 18, 0};
    QVariant g, t;
    for (const ColumnValue& v : PickService(service, kind->pickVariant)) {
        if (v.column == "GSEANS")
            g = v.value;
        if (v.column == "TSEANS")
            t = v.value;
    }
    QCOMPARE(g.toInt(), gseans);
    // For botox and laser t was never assigned, so it equals the invalid QVariant of the row; a
    // TSEANS written as 0 would fail.
    QCOMPARE(t, tseans);
}

void TreatmentKinds::oneEntryPerKind() {
    QStringList kinds, classes, commands;
    for (const TreatmentKind& k : treatmentKinds()) {
        kinds.append(k.serviceKind);
        classes.append(k.className);
        commands.append(k.command);
    }
    // The size is checked before duplicates are removed as well as after. Otherwise an eleventh
    // kind that repeats an existing name would shrink back to 10 and pass.
    QCOMPARE(kinds.size(), 10);
    kinds.removeDuplicates();
    classes.removeDuplicates();
    commands.removeDuplicates();
    QCOMPARE(kinds.size(), 10);
    QCOMPARE(classes.size(), 10);
    QCOMPARE(commands.size(), 10);
}

// A core application is enough, as the test creates no widgets.
QTEST_GUILESS_MAIN(TreatmentKinds)
#include "tst_treatmentkinds.moc"
