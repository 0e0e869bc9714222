/*
 * Drives the code-list editors the way a user does, through form widgets, command bar actions and
 * message answers, then compares the screen with what the tables hold. Each test builds a
 * DmFixture, inserts its starting rows, makes an editor on f.dm and opens the table, in that
 * order, so that the editor loads those rows. An answer to a question is queued in f.messages
 * before the call that asks it. The helpers at the top hide that the name field is a combo box in
 * one editor and a line edit in the others.
 */
#include "Editors.h"
#include "db/NextNumber.h"
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "ui/FormView.h"
#include "ui/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using ui::Dataset;

namespace {
// Compared whole in newRow(), so it has to match the editor's message to the letter.
const QString kEmptyName = QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!");

// Finds the widget bound to a column and casts it. A missing editor and one of another type both
// give null here, and qFatal then ends the run, so callers use the result without checking it.
template <typename T> T* editorOf(CodeListEditor& e, const char* column) {
    T* w = qobject_cast<T*>(e.form()->editor(QString::fromLatin1(column)));
    if (!w)
        qFatal("%s: editor of %s is not a %s", e.metaObject()->className(), column,
               T::staticMetaObject.className());
    return w;
}

// GRUPAD is a combo box in Tfrmgruptanim and a line edit in the other three. The combo is tried
// first; anything that is neither ends in the qFatal of editorOf().
QString nameText(CodeListEditor& e) {
    if (auto* combo = qobject_cast<QComboBox*>(e.form()->editor(QStringLiteral("GRUPAD"))))
        return combo->currentText();
    return editorOf<QLineEdit>(e, "GRUPAD")->text();
}

// Adds to what the field already holds, as nothing is cleared here; a caller that wants to replace
// a filled-in name clears it first.
void typeName(CodeListEditor& e, const QString& text) {
    QWidget* w = e.form()->editor(QStringLiteral("GRUPAD"));
    // Key presses for an editable combo box belong to its inner line edit. That is null for a
    // combo that is not editable, which members() rules out.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    typeText(w, text);
}

// Each row must give exactly three values in the order SIRA, GRUPAD, ACIKLAMA. The table name goes
// in by arg() because a placeholder can stand for a value but not for a table. The test picks SIRA
// itself here instead of claiming it with db::NextNumber.
void insertRows(DmFixture& f, const QString& table, const QList<db::Row>& rows) {
    for (const db::Row& r : rows)
        f.exec(QStringLiteral("INSERT INTO %1 (SIRA, GRUPAD, ACIKLAMA) VALUES (?, ?, ?)").arg(table), r);
}

// Keeps the order of the dataset's rows, so a comparison checks the sorting as well as which rows
// were loaded.
QList<int> datasetKeys(const Dataset& d) {
    QList<int> keys;
    for (int i = 0; i < d.rowCount(); ++i)
        keys.append(d.rowKey(i).toInt());
    return keys;
}
} // namespace

// Qt Test runs a slot once for each row of its _data partner, and QFETCH finds the columns by
// name, so a column and the variable fetched from it must be spelled alike.
class TestEditors : public QObject {
    Q_OBJECT
private slots:
    void members_data();
    void members();
    void newRow_data();
    void newRow();
    void checkBoxStoresTrueOrFalse_data();
    void checkBoxStoresTrueOrFalse();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void savedNumberIsTheClaimedOne_data();
    void savedNumberIsTheClaimedOne();
    void closingDiscardsTheUnsavedRow();
};

// The three rows tell the sort orders apart: by GRUPAD they come as Botox, Kavitasyon, Lazer,
// which is 3, 1, 2, while by SIRA or ACIKLAMA they come as 1, 2, 3. They are inserted as 2, 1, 3,
// so plain insertion order matches neither.
void TestEditors::members_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("panelTitle");
    QTest::addColumn<QStringList>("listCaptions");
    QTest::addColumn<QString>("nameEditor");
    QTest::addColumn<QString>("secondEditor");
    QTest::addColumn<QList<int>>("order"); // SIRA of the rows 2 Lazer, 1 Kavitasyon, 3 Botox as listed
    QTest::addColumn<int>("openOn");       // SIRA of the row the editor opens on
    // Listed by name and opened on the last row of the list, Lazer with SIRA 2. Tfrmhizmetgrup
    // below behaves alike.
    QTest::newRow("Tfrmgruptanim") << "Tfrmgruptanim"
                                   << "Uygulanan Bölge Tanımı"
                                   << "GRUPTANIM"
                                   << "" << QStringList{"Adı", "Açıklama"} << "QComboBox"
                                   << "QLineEdit" << QList<int>{3, 1, 2} << 2;
    QTest::newRow("Tfrmhizmetgrup") << "Tfrmhizmetgrup"
                                    << "İşlem Tanım"
                                    << "HIZMETGRUPTANIM"
                                    << "Hizmet Grup Tanım" << QStringList{"Adı", "Görünsün"} << "QLineEdit"
                                    << "QCheckBox" << QList<int>{3, 1, 2} << 2;
    // This editor and the next list 1, 2, 3 and open on the first row instead of the last.
    QTest::newRow("Tfrmgidergruptanim") << "Tfrmgidergruptanim"
                                        << "Masraf Hizmet Tanım"
                                        << "GIDERGRUPTANIM"
                                        << "" << QStringList{"Masraf No", "Masraf Adı"} << "QLineEdit"
                                        << "QLineEdit" << QList<int>{1, 2, 3} << 1;
    QTest::newRow("Tfrmgelirgruptanim") << "Tfrmgelirgruptanim"
                                        << "Gelir Grup Tanım"
                                        << "GELIRGRUPTANIM"
                                        << "" << QStringList{"Gelir No", "Gelir Adı"} << "QLineEdit"
                                        << "QLineEdit" << QList<int>{1, 2, 3} << 1;
}

// Checks everything that can be seen right after opening: captions, command bar, list headers,
// editor types, row order and current row.
void TestEditors::members() {
    QFETCH(QString, cls);
    QFETCH(QString, title);
    QFETCH(QString, table);
    QFETCH(QString, panelTitle);
    QFETCH(QStringList, listCaptions);
    QFETCH(QString, nameEditor);
    QFETCH(QString, secondEditor);
    QFETCH(QList<int>, order);
    QFETCH(int, openOn);

    DmFixture f;
    insertRows(f, table,
               {{2, QStringLiteral("Lazer"), QStringLiteral("b")},
                {1, QStringLiteral("Kavitasyon"), QStringLiteral("a")},
                {3, QStringLiteral("Botox"), QStringLiteral("c")}});
    auto e = makeEditor(cls, *f.dm);
    QVERIFY(e->openTable());

    QCOMPARE(e->windowTitle(), title);
    QCOMPARE(e->dataset().spec().table, table);
    QCOMPARE(e->panel()->title(), panelTitle);
    QStringList bar;
    // A separator would add an empty text to the list, so this also fixes that the bar holds just
    // these eight entries in this order.
    for (QAction* a : e->commandBar()->actions())
        bar.append(a->text());
    QCOMPARE(bar, QStringList({"İlk", "Önce", "Sonra", "Son", "Yeni", "Kaydet", "Sil", "Çıkış"}));
    QStringList headers;
    for (int c = 0; c < e->grid()->gridModel()->columnCount(); ++c)
        headers.append(e->grid()->gridModel()->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(headers, listCaptions);

    // Compares the class name itself, which is stricter than a qobject_cast: a subclass with its
    // own Q_OBJECT would fail here.
    QCOMPARE(QString::fromLatin1(e->form()->editor("GRUPAD")->metaObject()->className()), nameEditor);
    QCOMPARE(QString::fromLatin1(e->form()->editor("ACIKLAMA")->metaObject()->className()), secondEditor);
    auto* number = editorOf<QLineEdit>(*e, "SIRA");
    QVERIFY(number->isReadOnly());
    // Applies to Tfrmgruptanim alone. The kinds are suggestions, since the combo must also accept
    // typed text, and their order counts.
    if (auto* kinds = qobject_cast<QComboBox*>(e->form()->editor("GRUPAD"))) {
        QVERIFY(kinds->isEditable());
        QStringList offered;
        for (int i = 0; i < kinds->count(); ++i)
            offered.append(kinds->itemText(i));
        QCOMPARE(offered, QStringList({"Akapunktur ve Zayıflama", "Kuaför ve Cilt Bakımı", "Lazer Epilasyon",
                                       "Spa Solarium Masaj", "Kavitasyon", "Biorezonans", "Botox",
                                       "Mezoterapi", "Lenf Dranej", "Genel Gider Masrafları"}));
    }

    QCOMPARE(datasetKeys(e->dataset()), order);
    QCOMPARE(e->dataset().state(), Dataset::State::Browse);
    QCOMPARE(e->dataset().key().toInt(), openOn);
    // The number field has to show the current row, not just the dataset's key.
    QCOMPARE(number->text(), QString::number(openOn));
    QVERIFY(f.messages.texts().isEmpty());
}

// With 7 as the highest number the new row gets 8. The gider and gelir editors also put that
// number into the name, so their name is "8", while the other two leave it empty. Only
// Tfrmgruptanim refuses to save an empty name.
void TestEditors::newRow_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("highest");  // 0: empty table
    QTest::addColumn<QString>("name"); // the name "Yeni" fills in
    QTest::addColumn<bool>("emptyNameRefused");
    QTest::newRow("Tfrmgruptanim, empty table") << "Tfrmgruptanim" << 0 << "" << true;
    QTest::newRow("Tfrmgruptanim, highest 7") << "Tfrmgruptanim" << 7 << "" << true;
    QTest::newRow("Tfrmhizmetgrup, highest 7") << "Tfrmhizmetgrup" << 7 << "" << false;
    QTest::newRow("Tfrmgidergruptanim, empty table") << "Tfrmgidergruptanim" << 0 << "1" << false;
    QTest::newRow("Tfrmgidergruptanim, highest 7") << "Tfrmgidergruptanim" << 7 << "8" << false;
    QTest::newRow("Tfrmgelirgruptanim, highest 7") << "Tfrmgelirgruptanim" << 7 << "8" << false;
}

// Follows a new row from its first display to the stored record, with a detour through the refused
// save where the editor insists on a name.
void TestEditors::newRow() {
    QFETCH(QString, cls);
    QFETCH(int, highest);
    QFETCH(QString, name);
    QFETCH(bool, emptyNameRefused);

    DmFixture f;
    auto e = makeEditor(cls, *f.dm);
    const QString table = e->dataset().spec().table;
    // The rows are 3 and 7, leaving gaps on purpose. Counting rows would suggest 3 and filling the
    // first gap 1, so the expected 8 can only come from the highest number plus one.
    if (highest > 0)
        insertRows(
            f, table,
            {{3, QStringLiteral("Üç"), QStringLiteral("Ç")}, {highest, QStringLiteral("Yedi"), QString()}});
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    const qsizetype before = f.rows(count).first().first().toInt();

    QVERIFY(e->openTable());
    if (highest == 0) {
        QCOMPARE(e->dataset().state(), Dataset::State::Insert); // an empty table starts a new row
    } else {
        QCOMPARE(e->dataset().state(), Dataset::State::Browse);
        e->action(ui::Command::New)->trigger();
        QCOMPARE(e->dataset().state(), Dataset::State::Insert);
    }
    const int number = highest + 1;
    QCOMPARE(editorOf<QLineEdit>(*e, "SIRA")->text(), QString::number(number));
    QCOMPARE(nameText(*e), name);

    // The first save leaves the name just as the editor filled it in.
    e->action(ui::Command::Save)->trigger();
    // A refusal must leave no trace: the one message, the row still in Insert and the row count as
    // before. Typing a name then has to be enough for the same row to be saved.
    if (emptyNameRefused) {
        QCOMPARE(f.messages.texts(), QStringList{kEmptyName});
        QCOMPARE(e->dataset().state(), Dataset::State::Insert);
        QCOMPARE(f.rows(count).first().first().toInt(), before);
        typeName(*e, QStringLiteral("Botox"));
        // Without this the refusal would still be in the list, and the check below for a single
        // "saved" message would fail.
        f.messages.clear();
        e->action(ui::Command::Save)->trigger();
        // QFETCH made a local copy, so this changes the expectation for the checks below and not
        // the test table.
        name = QStringLiteral("Botox");
    }
    QCOMPARE(f.messages.texts(), QStringList{ui::texts::saved()});
    QCOMPARE(e->dataset().state(), Dataset::State::Browse);
    QCOMPARE(e->dataset().key().toInt(), number);
    // Committed by "Kaydet" itself: another connection sees the row at once.
    const QList<db::Row> stored =
        f.rows(QStringLiteral("SELECT GRUPAD FROM %1 WHERE SIRA = ?").arg(table), {number});
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().first().toString(), name);
    // An empty name is stored as NULL. The line above cannot tell, because a NULL value also
    // converts to an empty string. The Tfrmhizmetgrup row is the case that gets here with no name.
    QCOMPARE(stored.first().first().isNull(), name.isEmpty());
}

// The second row matters most: ticking and clearing again has to store "False", not leave the
// column without a value.
void TestEditors::checkBoxStoresTrueOrFalse_data() {
    QTest::addColumn<QString>("stored"); // ACIKLAMA of an existing row; empty: a new row
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("expected");
    QTest::newRow("new row ticked") << "" << 1 << "True";
    QTest::newRow("new row ticked and cleared") << "" << 2 << "False";
    QTest::newRow("visible row cleared") << "True" << 1 << "False";
    QTest::newRow("hidden row ticked") << "False" << 1 << "True";
}

// ACIKLAMA holds the text "True" or "False" in this table, and the check box translates in both
// directions.
void TestEditors::checkBoxStoresTrueOrFalse() {
    QFETCH(QString, stored);
    QFETCH(int, clicks);
    QFETCH(QString, expected);

    DmFixture f;
    if (!stored.isEmpty())
        insertRows(f, QStringLiteral("HIZMETGRUPTANIM"), {{1, QStringLiteral("Cilt Bakımı"), stored}});
    Tfrmhizmetgrup e(*f.dm);
    QVERIFY(e.openTable());
    auto* box = editorOf<QCheckBox>(e, "ACIKLAMA");
    // With no stored text the comparison is false, so a new row has to start unticked.
    QCOMPARE(box->isChecked(), stored == QLatin1String("True"));
    // The table is empty in this case, so opening it has already started a new row. That row gets
    // number 1, which is why the query below can ask for SIRA = 1 in every case.
    if (stored.isEmpty())
        typeName(e, QStringLiteral("Cilt Bakımı"));
    // click() also emits clicked() as a real press would, which setChecked() does not.
    for (int i = 0; i < clicks; ++i)
        box->click();
    QVERIFY(e.save());
    QCOMPARE(f.rows("SELECT ACIKLAMA FROM HIZMETGRUPTANIM WHERE SIRA = 1"), QList<db::Row>{{expected}});
    // The box must still agree with the stored text once the row has been saved.
    QCOMPARE(box->isChecked(), expected == QLatin1String("True"));
}

// Row 2 is the one up for deletion, so "Yes" leaves only 1 and "No" leaves both.
void TestEditors::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<int>>("left");
    QTest::newRow("No leaves the row") << false << QList<int>{1, 2};
    QTest::newRow("Yes removes it") << true << QList<int>{1};
}

void TestEditors::deleteAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(QList<int>, left);

    DmFixture f;
    insertRows(f, QStringLiteral("GRUPTANIM"),
               {{1, QStringLiteral("Botox"), QStringLiteral("Alın")},
                {2, QStringLiteral("Lazer Epilasyon"), QStringLiteral("Bacak")}});
    Tfrmgruptanim e(*f.dm);
    QVERIFY(e.openTable());
    QCOMPARE(e.dataset().key().toInt(), 2); // opened on the last row
    // The answer has to be waiting before the action runs, since the question comes up while
    // trigger() is still executing.
    f.messages.answerNext(yes);
    e.action(ui::Command::Delete)->trigger();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question),
             QStringList{ui::texts::deleteQuestion()});
    QCOMPARE(f.messages.unansweredQuestions(), 0);
    QList<int> stored;
    // Reads the table itself, so the result does not depend on what the dataset believes.
    for (const db::Row& r : f.rows("SELECT SIRA FROM GRUPTANIM ORDER BY SIRA"))
        stored.append(r.first().toInt());
    QCOMPARE(stored, left); // committed at once when deleted
    QCOMPARE(datasetKeys(e.dataset()).size(), left.size());
    QCOMPARE(e.dataset().state(), Dataset::State::Browse);
}

// A new row shows 8 first but is saved as 9. A name left as "8" has to follow the number and
// become "9", while a typed "Kira" stays as it is.
void TestEditors::savedNumberIsTheClaimedOne_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>(
        "deletedRow"); // 8 was claimed by a row since deleted; else another workstation saved 8
    QTest::addColumn<QString>("typedName"); // empty: the user leaves the name "Yeni" gave
    QTest::addColumn<QString>("storedName");
    QTest::newRow("gider, other workstation") << "Tfrmgidergruptanim" << false << ""
                                              << "9";
    QTest::newRow("gider, other workstation, own name") << "Tfrmgidergruptanim" << false << "Kira"
                                                        << "Kira";
    QTest::newRow("gider, deleted row") << "Tfrmgidergruptanim" << true << ""
                                        << "9";
    QTest::newRow("gelir, deleted row, own name") << "Tfrmgelirgruptanim" << true << "Kira"
                                                  << "Kira";
    QTest::newRow("gruptanim, other workstation") << "Tfrmgruptanim" << false << "Botox"
                                                  << "Botox";
}

// The number shown for a new row is provisional; the one that counts is claimed on saving.
// Starting from rows 1 to 7, each case uses up 8 in its own way, and the saved row must then get
// 9.
void TestEditors::savedNumberIsTheClaimedOne() {
    QFETCH(QString, cls);
    QFETCH(bool, deletedRow);
    QFETCH(QString, typedName);
    QFETCH(QString, storedName);

    DmFixture f;
    auto e = makeEditor(cls, *f.dm);
    const QString table = e->dataset().spec().table;
    for (int n = 1; n <= 7; ++n)
        insertRows(f, table, {{n, QString::number(n), QStringLiteral("Kalem %1").arg(n)}});
    QVERIFY(e->openTable());
    // Saves 8 and deletes it again. The highest stored number is back to 7, so the next new row
    // shows 8 once more, yet saving must not hand out 8 a second time.
    if (deletedRow) {
        e->newRecord();
        if (cls == QLatin1String("Tfrmgruptanim"))
            typeName(*e, QStringLiteral("Botox"));
        QVERIFY(e->save());
        QCOMPARE(e->dataset().key().toInt(), 8);
        f.messages.answerNext(true);
        QVERIFY(e->deleteRecord());
    }
    e->newRecord();
    QCOMPARE(e->provisionalNumber(), 8);
    QCOMPARE(editorOf<QLineEdit>(*e, "SIRA")->text(), QStringLiteral("8"));
    // The order is the point: the other connection takes 8 after this editor has shown it and
    // before this editor saves.
    if (!deletedRow) {
        const db::Outcome o = db::runUnit(f.other(), [&](db::Work& w) {
            // Claims the number and inserts the row in one unit of work, on the fixture's other
            // connection.
            const qint64 n = db::NextNumber(w, {table, QStringLiteral("SIRA")});
            w.exec(QStringLiteral("INSERT INTO %1 (SIRA, GRUPAD, ACIKLAMA) VALUES (?, ?, ?)").arg(table),
                   {n, QString::number(n), QStringLiteral("Başka bilgisayar")});
        });
        QVERIFY2(o.ok, qPrintable(o.serverError));
    }
    if (!typedName.isEmpty()) {
        auto* name = e->form()->editor(QStringLiteral("GRUPAD"));
        // The gider and gelir editors have already put "8" here, so typing without clearing would
        // give "8Kira". The combo box of Tfrmgruptanim starts empty and is skipped by the cast.
        if (auto* line = qobject_cast<QLineEdit*>(name))
            line->clear();
        typeName(*e, typedName);
    }
    typeText(e->form()->editor(QStringLiteral("ACIKLAMA")), QStringLiteral("Elektrik"));
    // Drops what the earlier save and delete reported, so that the next check sees this save
    // alone.
    f.messages.clear();
    QVERIFY(e->save());
    QCOMPARE(f.messages.texts(), QStringList{ui::texts::saved()});
    QCOMPARE(e->dataset().key().toInt(), 9);
    // The field that showed 8 has to be refreshed to the claimed number.
    QCOMPARE(editorOf<QLineEdit>(*e, "SIRA")->text(), QStringLiteral("9"));
    QCOMPARE(nameText(*e), storedName);
    QCOMPARE(f.rows(QStringLiteral("SELECT GRUPAD, ACIKLAMA FROM %1 WHERE SIRA = 9").arg(table)),
             QList<db::Row>({{storedName, QStringLiteral("Elektrik")}}));
    const int eights =
        f.rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SIRA = 8").arg(table)).first().first().toInt();
    QCOMPARE(eights, deletedRow ? 0 : 1); // the other workstation's row is untouched
}

// Closes an editor with a half-typed new row and answers No to the question about saving.
void TestEditors::closingDiscardsTheUnsavedRow() {
    DmFixture f;
    insertRows(f, QStringLiteral("GIDERGRUPTANIM"), {{1, QStringLiteral("1"), QStringLiteral("Kira")}});
    Tfrmgidergruptanim e(*f.dm);
    // Shown without a call to openTable(); the key check that follows needs the row to be loaded
    // by then.
    e.show();
    QCOMPARE(e.dataset().key().toInt(), 1);
    e.action(ui::Command::New)->trigger();
    typeText(e.form()->editor(QStringLiteral("ACIKLAMA")), QStringLiteral("Su"));
    f.messages.answerNext(Messages::Answer::No); // "Hayır": the new row is forgotten
    e.action(ui::Command::Close)->trigger();
    QVERIFY(!e.isVisible());
    QCOMPARE(e.dataset().state(), Dataset::State::Browse);
    // Nothing typed into the new row may have reached the table, so row 1 is still alone there.
    QCOMPARE(f.rows("SELECT SIRA FROM GIDERGRUPTANIM"), QList<db::Row>{{1}});
    QCOMPARE(f.messages.texts(), QStringList{ui::texts::saveBeforeClosing()});
}

// Starts a QApplication, which the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
