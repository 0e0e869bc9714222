/*
 * Drives small record screens through their widgets and commands, then checks what reached the
 * datasets, the editors, the recorded messages and the database. A screen's constructor ties a
 * parent dataset to its line datasets through KARTID, or to a list beside it, and then declares
 * the card, fields and grids that show them. The screen tests open their own in-memory picture of
 * cards and lines with freshDb, hand it to a screen together with a RecordingMessages, and load or
 * show that screen before acting on it. Where a command will ask something, the answer has to be
 * queued with answerNext before the command is triggered. Checks on saved data read the tables
 * directly, so a value that only stands in an editor cannot pass for a stored one.
 */
#include "KitTable.h"
#include "Typing.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/WhenShown.h"
#include "ui/BoxMessages.h"
#include "ui/DatasetModel.h"
#include "ui/DetailGrid.h"
#include "ui/FormView.h"
#include "ui/ListBesideCard.h"
#include "ui/RecordScreen.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// Lets these enums travel through QTest::addColumn and QFETCH, which carry test data as QVariant.
// The macro has to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(ui::Dataset::State)
Q_DECLARE_METATYPE(Messages::Answer)

using ui::Command;
using ui::Dataset;
using ui::Editor;
using ui::Summary;

namespace {

// The lines of a KITDENEME row: services ("Bakım") and products ("Ürün") in one table.
const schema::Table& linesTable() {
    using namespace schema;
    // Built on the first call and kept until the program ends. linesSpec stores the address of
    // this table, so a plain local would leave the datasets with a dangling declaration.
    static const Table t{QStringLiteral("KITSATIR"),
                         {integer(QStringLiteral("SIRA"), Null::Required), integer(QStringLiteral("KARTID")),
                          varchar(QStringLiteral("TUR"), 20), dbl(QStringLiteral("TUTAR")),
                          varchar(QStringLiteral("ODEME"), 20), varchar(QStringLiteral("PARABIRIMI"), 20)}};
    return t;
}

ui::DatasetSpec linesSpec(const QString& kind) {
    return {.table = "KITSATIR",
            .keyColumn = "SIRA",
            .columns = {"SIRA", "KARTID", "TUR", "TUTAR", "ODEME", "PARABIRIMI"},
            .where = "TUR = ?",
            .whereParams = {kind},
            .orderBy = "SIRA",
            .declaration = &linesTable(),
            .pageSize = 2}; // fewer than the lines of a card: the footer must not count only these
}

// Shared by the check that refuses a line and the test that expects the message, so the two cannot
// drift apart.
const QString kNegative = QStringLiteral("Tutar eksi olamaz");

// A treatment-like card: the parent row with two sub-grids, each with its own bar and footer.
class Tfrmkitbakim : public ui::RecordScreen {
public:
    // The order in this constructor matters: the line datasets must exist before the grids that
    // take them by reference, and the grids before the card that places them on its pages.
    Tfrmkitbakim(QSqlDatabase database, Messages& messages)
        : RecordScreen(database, messages,
                       {.table = "KITDENEME",
                        .keyColumn = "SIRA",
                        .columns = {"SIRA", "AD"},
                        .orderBy = "SIRA",
                        .declaration = &kittable::declaration()}) {
        setWindowTitle(QStringLiteral("Deneme Bakım Kartı"));
        // With cards 1 to 3 stored, the next new card gets 4, the number that
        // newLineGetsTheParentKeyAndDeleteAsks looks for on both the card and its new line.
        dataset().setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        // KARTID is the column of the lines that holds the parent's key. When the parent moves,
        // the lines are read again for the new key, and a new line is given that key without any
        // code here setting it.
        services = addDetail(linesSpec(QStringLiteral("Bakım")), "KARTID");
        products = addDetail(linesSpec(QStringLiteral("Ürün")), "KARTID");
        // Gives both line datasets the same rules. The lambdas capture the pointer and the kind by
        // value, so they stay valid after the loop variables are gone.
        for (auto [lines, kind] :
             {std::pair{services, QStringLiteral("Bakım")}, {products, QStringLiteral("Ürün")}}) {
            lines->setNewKey(Dataset::nextNumberKey("KITSATIR", "SIRA"));
            // TUR has to match the condition of the dataset the line is added to; with another
            // kind the saved line would not be found again by its own sub-grid. The currency is
            // preset so that a new amount falls under TL in the footer.
            lines->setOnNew([lines, kind] {
                lines->setValue("TUR", kind);
                lines->setValue("PARABIRIMI", QStringLiteral("TL"));
            });
            // An empty string lets the save go on, any other text refuses it and is shown. An
            // amount left empty converts to 0 and passes, as 0 itself does; -12 is refused.
            lines->setValidate(
                [lines] { return lines->value("TUTAR").toDouble() < 0 ? kNegative : QString(); });
        }
        // Both sub-grids use this list. The currency column splits the sum, so TL and EURO are
        // never added together. The position of KARTID counts: it is the fifth column, and a test
        // checks that column 4 is the hidden one.
        const QList<ui::GridColumn> columns = {{.column = "SIRA", .caption = "Sıra"},
                                               {.column = "TUTAR",
                                                .caption = "Tutar",
                                                .format = ui::Format::Money,
                                                .summary = Summary::Sum,
                                                .currencyColumn = "PARABIRIMI"},
                                               {.column = "ODEME", .caption = "Ödeme"},
                                               {.column = "PARABIRIMI", .caption = "Birimi"},
                                               {.column = "KARTID", .caption = "Kart", .hidden = true}};
        // The number, the kind and the card's key have no editor here, because they are filled in
        // by the new-line rules and not by the user.
        const QList<ui::Field> lineFields = {{.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money},
                                             {.column = "ODEME",
                                              .caption = "Ödeme",
                                              .editor = Editor::Choice,
                                              .values = {"Ödendi", "Ödenmedi"}},
                                             {.column = "PARABIRIMI",
                                              .caption = "Birimi",
                                              .editor = Editor::ChoiceTyping,
                                              .values = {"TL", "EURO"}}};
        // The two conditional totals split the same amounts by payment. whenNot turns the
        // condition round, so "Kalan" takes what is not "Ödendi", including lines with no payment
        // value at all. The last entry counts lines and therefore names no column.
        serviceGrid = new ui::DetailGrid(*services, messages, columns, lineFields);
        serviceGrid->grid()->setFooterTotals({{.caption = "Ödenen",
                                               .column = "TUTAR",
                                               .whenColumn = "ODEME",
                                               .whenValues = {"Ödendi"},
                                               .currencyColumn = "PARABIRIMI"},
                                              {.caption = "Kalan",
                                               .column = "TUTAR",
                                               .whenColumn = "ODEME",
                                               .whenValues = {"Ödendi"},
                                               .whenNot = true,
                                               .currencyColumn = "PARABIRIMI"},
                                              {.caption = "Satır", .summary = Summary::Count}});
        // Given the shared columns but no field list and no footer totals, so it shows the lines
        // with just the sum declared on the amount column.
        productGrid = new ui::DetailGrid(*products, messages, columns);
        // The card's number is read-only here because the lines refer to it through KARTID;
        // Tfrmkitliste is the screen where a key can be edited.
        addCard({.column = {
                     {.title = "Kart",
                      .fields =
                          {{.column = "SIRA", .caption = "Sıra", .editor = Editor::Number, .readOnly = true},
                           {.column = "AD", .caption = "Adı"}}},
                     {.pages = {{.title = "İşlem Detayı", .widget = serviceGrid},
                                {.title = "Ürün Satış Detayı", .widget = productGrid}},
                      .name = "lower"}}});
        resize(760, 560);
    }
    // Assigned in the constructor body, and used by the tests to reach the lines and their grids
    // without searching the widget tree.
    Dataset* services;
    Dataset* products;
    ui::DetailGrid* serviceGrid;
    ui::DetailGrid* productGrid;
};

// The same card declared as sections alone: each detail's form on a page of the upper set, its grid
// on a page of the lower set, the product page and grid built when first shown.
class Tfrmkitsatis : public ui::RecordScreen {
public:
    // Unlike Tfrmkitbakim, no grid or form is created by hand here. The card builds them from the
    // sections, so the tests find them by name or by column and dataset.
    Tfrmkitsatis(QSqlDatabase database, Messages& messages)
        : RecordScreen(database, messages,
                       {.table = "KITDENEME",
                        .keyColumn = "SIRA",
                        .columns = {"SIRA", "AD", "TUTAR"},
                        .orderBy = "SIRA",
                        .declaration = &kittable::declaration()}) {
        services = addDetail(linesSpec(QStringLiteral("Bakım")), "KARTID");
        products = addDetail(linesSpec(QStringLiteral("Ürün")), "KARTID");
        // These lines get a key and a kind but no amount check and no preset currency, so this
        // screen accepts amounts that Tfrmkitbakim would refuse.
        for (auto [lines, kind] :
             {std::pair{services, QStringLiteral("Bakım")}, {products, QStringLiteral("Ürün")}}) {
            lines->setNewKey(Dataset::nextNumberKey("KITSATIR", "SIRA"));
            lines->setOnNew([lines, kind] { lines->setValue("TUR", kind); });
        }
        // No summary is set on the amount, so the total of the service lines comes from the footer
        // declared on that grid's page.
        const QList<ui::GridColumn> columns = {
            {.column = "SIRA", .caption = "Sıra"},
            {.column = "TUTAR", .caption = "Tutar", .format = ui::Format::Money}};
        // One field declaration serves the card and both line pages. That gives three editors for
        // a column of the same name, which can be told apart only by the dataset they are bound
        // to.
        const QList<ui::Field> amount = {{.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money}};
        // The names given to sections are what part, pages, bar and grid look up, and they also
        // link the sections: the upper product page names the lower page that comes forward with
        // it in shows. The sections inside that page name no dataset of their own and work on the
        // page's one. The "Toplam" footer has no currency column, so it adds TL and EURO into one
        // figure.
        card = addCard(
            {.column = {{.title = "Kart", .fields = {{.column = "AD", .caption = "Adı"}, amount.first()}},
                        {.pages = {{.title = "Bakım", .dataset = services, .fields = amount},
                                   {.title = "Ürün",
                                    .dataset = products,
                                    .lazy = true,
                                    .shows = "productGrid",
                                    .column = {{.commands = {{Command::New, "Yeni Ürün Ekle"},
                                                             {Command::Save, "Ürün Kaydet"}},
                                                .name = "productBar"},
                                               {.fields = amount}},
                                    .name = "productPage"}},
                         .stretch = 3,
                         .name = "upper"},
                        {.pages = {{.title = "Bakım Detayı",
                                    .dataset = services,
                                    .grid = columns,
                                    .footers = {{.caption = "Toplam", .column = "TUTAR"}},
                                    .name = "serviceGrid"},
                                   {.title = "Ürün Detayı",
                                    .dataset = products,
                                    .lazy = true,
                                    .grid = columns,
                                    .name = "productGrid"}},
                         .stretch = 2,
                         .name = "lower"}}});
        resize(640, 520);
    }
    Dataset* services;
    Dataset* products;
    ui::CardView* card;
};

// The kit table as a list beside a one-row card whose key column can be edited.
class Tfrmkitliste : public ui::RecordScreen {
public:
    // The card's dataset holds one row at most, chosen by the key bound to its condition. That key
    // starts as null, and in SQL a comparison with null matches nothing, so the card is empty
    // until the list supplies a key.
    Tfrmkitliste(QSqlDatabase database, Messages& messages)
        : RecordScreen(database, messages,
                       {.table = "KITDENEME",
                        .keyColumn = "SIRA",
                        .columns = {"SIRA", "AD", "TUTAR"},
                        .where = "SIRA = ?",
                        .whereParams = {QVariant()},
                        .declaration = &kittable::declaration()}) {
        dataset().setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        // The list is a second dataset over the same table, with its own paging. With three cards
        // and pages of two, card 3 is not read at first, which the tests use to see whether the
        // list reads on when it must.
        useListBesideCard({.table = "KITDENEME",
                           .keyColumn = "SIRA",
                           .columns = {"SIRA", "AD"},
                           .orderBy = "SIRA",
                           .declaration = &kittable::declaration(),
                           .pageSize = 2});
        // Must follow useListBesideCard, because the list dataset dereferenced here is the one set
        // up by that call.
        listGrid = new ui::DataGrid(*listDataset(), {{.column = "SIRA"}, {.column = "AD", .caption = "Adı"}});
        addCard({.row = {{.widget = listGrid, .stretch = 1},
                         {.title = "Kart",
                          .fields = {{.column = "SIRA", .caption = "Sıra", .editor = Editor::Number},
                                     {.column = "AD", .caption = "Adı"},
                                     {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money}}}}});
    }
    ui::DataGrid* listGrid;

protected:
    // Runs before a save; an empty string allows it and any other text refuses it. The name is
    // checked first, so a row with both an empty name and a used number reports the name.
    QString validate() override {
        if (dataset().value("AD").toString().isEmpty())
            return QStringLiteral("Adı Alanını Boş Geçmeyiniz!");
        // A number another row has is refused, never written over it.
        const QVariant typed = dataset().value("SIRA");
        // The typed number is the edited value, while rowKey still gives the key the row was read
        // with. After typing 20 over card 2 these are 20 and 2.
        const QVariant shown = dataset().rowKey(dataset().currentRow());
        // An unchanged key must skip the count, since the row would find itself and be refused. A
        // new row skips it too, as its state is not Edit.
        if (dataset().state() == Dataset::State::Edit && !ui::sameKey(typed, shown)) {
            QList<db::Row> rows;
            // A failed query is treated like a number in use, so the save is refused when the
            // answer is not known. If the query gives no rows, the value calls fall back to
            // defaults and the count reads as 0.
            if (!db::readRows(dataset().database(), "SELECT COUNT(*) FROM KITDENEME WHERE SIRA = ?", {typed},
                              rows) ||
                rows.value(0).value(0).toInt() > 0)
                return QStringLiteral("Bu sıra numarası kullanılıyor");
        }
        return {};
    }
};

// The kit table on a card of two groups with a list between them.
class Tfrmkitgruplar : public ui::RecordScreen {
public:
    // The order of the row's sections is what enterGoesOnFromGroupToGroup relies on: the list
    // stands between the two groups and must be passed over by Enter.
    Tfrmkitgruplar(QSqlDatabase database, Messages& messages)
        : RecordScreen(database, messages,
                       {.table = "KITDENEME",
                        .keyColumn = "SIRA",
                        .columns = {"SIRA", "AD", "TUTAR"},
                        .orderBy = "SIRA",
                        .declaration = &kittable::declaration()}) {
        // This list shows the screen's own dataset, not a separate one as in Tfrmkitliste, so the
        // list and the editors share one current row.
        list = new ui::DataGrid(dataset(), {{.column = "SIRA"}, {.column = "AD", .caption = "Adı"}});
        addCard({.row = {{.title = "Kart",
                          .fields = {{.column = "SIRA", .caption = "Sıra", .editor = Editor::Number},
                                     {.column = "AD", .caption = "Adı"}}},
                         {.widget = list, .stretch = 1},
                         {.title = "Ödeme",
                          .fields = {{.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money}}}}});
    }
    ui::DataGrid* list;
};

// Gives the keys of the rows read so far, in the dataset's order. With a paged dataset the result
// shows how far it has read, not what the table holds.
QList<int> keys(const Dataset& d) {
    QList<int> out;
    for (int i = 0; i < d.rowCount(); ++i)
        out.append(d.rowKey(i).toInt());
    return out;
}

} // namespace

// Qt Test runs the slots on one object, so the connection counter goes on rising through the tests
// and their data rows. The helpers stand before the slots section because they are called by the
// tests and are not tests themselves.
class TestMasterDetail : public QObject {
    Q_OBJECT

    int m_connection = 0;
    // Cards 1, 2, 3; card 1 has five service lines in two currencies and one product line.
    QSqlDatabase freshDb() {
        // The counter rises before use, so the first database is md1 and no two calls share a
        // name. Qt keeps connections by name, and a test that opens two databases at once would
        // otherwise have the second replace the first.
        QSqlDatabase database = kittable::open(QStringLiteral("md%1").arg(++m_connection),
                                               {{1, "ALİ", 0.0}, {2, "VELİ", 0.0}, {3, "CAN", 0.0}});
        // qFatal ends the run at once. QVERIFY cannot be used in this helper, because it leaves
        // the function with a plain return and the helper must return a database.
        if (!db::runUnit(database, [](db::Work& w) { w.exec(schema::createTableDdl(linesTable())); }))
            qFatal("cannot create KITSATIR");
        const db::Outcome o = db::runUnit(database, [](db::Work& w) {
            const QList<db::Row> lines = {
                {1, 1, "Bakım", 1000.0, "Ödendi", "TL"},  {2, 1, "Bakım", 200.5, "Ödenmedi", "TL"},
                {3, 1, "Bakım", 34.06, QVariant(), "TL"}, {4, 1, "Bakım", 100.0, "Ödendi", "EURO"},
                {5, 1, "Ürün", 45.0, "Ödendi", "TL"},     {6, 2, "Bakım", 70.0, "Ödendi", "TL"},
                {7, 1, "Bakım", -100.0, "Ödendi", "TL"}};
            for (const db::Row& r : lines)
                w.exec("INSERT INTO KITSATIR (SIRA, KARTID, TUR, TUTAR, ODEME, PARABIRIMI) VALUES (?, ?, ?, "
                       "?, ?, ?)",
                       r);
        });
        if (!o)
            qFatal("cannot fill KITSATIR: %s", qPrintable(o.serverError));
        return database;
    }
    static QList<db::Row> lines(QSqlDatabase database) {
        QList<db::Row> rows;
        if (!db::readRows(database, "SELECT SIRA, KARTID, TUR, TUTAR FROM KITSATIR ORDER BY SIRA", {}, rows))
            qFatal("cannot read KITSATIR");
        return rows;
    }

private slots:
    // Follows one sub-grid from a partly read state to a fully read one and then to another
    // parent, checking that the footer stays right throughout.
    void subGridFollowsTheParentAndTotalsEveryLine() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitbakim card(database, messages);
        QVERIFY(card.load());
        QTableView* view = card.serviceGrid->grid()->view();
        // Two of the five lines are read; the footer is over all five, one sum per currency.
        QCOMPARE(view->model()->rowCount(), 2);
        QVERIFY(card.services->canFetchMore());
        QCOMPARE(card.serviceGrid->grid()->footerText(),
                 QStringLiteral("Tutar: 1.134,56 TL  100,00 EURO     Ödenen: 900,00 TL  100,00 EURO     "
                                "Kalan: 234,56 TL     Satır: 5"));
        QVERIFY(card.serviceGrid->grid()->summaryValue("TUTAR").isNull()); // no sum across currencies
        // A column's own sum is asked for by column name, a footer total by its caption; "Satır"
        // is a caption and no column.
        QCOMPARE(card.serviceGrid->grid()->summaryValue("Satır").toInt(), 5);
        QVERIFY(view->isColumnHidden(4));
        // The grid reads more as it is shown and scrolled; the models hold up while rows come.
        QAbstractItemModelTester gridTester(card.serviceGrid->grid()->gridModel(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester modelTester(card.services->model(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        card.show();
        while (view->model()->canFetchMore({}))
            view->model()->fetchMore({});
        QCOMPARE(keys(*card.services), (QList<int>{1, 2, 3, 4, 7}));
        QCOMPARE(keys(*card.products), QList<int>{5}); // the second sub-grid: its own condition

        card.action(Command::Next)->trigger(); // the parent moves
        QCOMPARE(card.dataset().key().toInt(), 2);
        QCOMPARE(keys(*card.services), QList<int>{6});
        // Card 2 has the one line of 70, and it is paid. The remaining total is then written as
        // zero and not left out.
        QCOMPARE(card.serviceGrid->grid()->footerText(),
                 QStringLiteral("Tutar: 70,00 TL     Ödenen: 70,00 TL     Kalan: 0,00 TL     Satır: 1"));
        QCOMPARE(card.products->rowCount(), 0);
        QVERIFY(messages.entries().isEmpty());
    }

    // One card over three datasets: a column shown by two of them has an editor on each, bound to
    // its own. The product page and grid are built when first shown (or asked for); the lower set
    // follows the upper one; the product bar runs the product lines.
    void sectionsOnTwoDatasetsAndALazyPage() {
        // The early steps must avoid building the lazy page by accident, so the number of forms is
        // checked before and after the editors are looked up.
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitsatis screen(database, messages);
        // There is no load() before this: showing the screen is enough to have its data read, and
        // the totals checked below depend on it.
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        ui::CardView* card = screen.card;
        QCOMPARE(card->forms().size(), 2); // the card and the service page; the product page waits
        QWidget* productPage = card->part("productPage");
        QVERIFY(productPage && productPage->findChildren<ui::FormView*>().isEmpty());
        QVERIFY(card->grid("serviceGrid"));
        // One figure over both currencies, 1134,56 TL plus 100 EURO, because this footer names no
        // currency column.
        QCOMPARE(card->grid("serviceGrid")->summaryValue("Toplam").toDouble(), 1134.56 + 100);

        // The dataset has to be passed here, as the card, the service page and the product page
        // each have an editor for TUTAR. Without it, the screen gives the editor of its own
        // dataset, as checked a little further down.
        auto* cardAmount = qobject_cast<QLineEdit*>(card->editor("TUTAR", &screen.dataset()));
        auto* serviceAmount = qobject_cast<QLineEdit*>(card->editor("TUTAR", screen.services));
        QVERIFY(cardAmount && serviceAmount && cardAmount != serviceAmount);
        QCOMPARE(card->forms().size(), 2); // found among what is built: nothing more was built
        QCOMPARE(screen.editor("TUTAR"), cardAmount);
        // Typing puts the dataset bound to the editor into Edit and must leave the two others in
        // Browse, although they have a column of the same name.
        retypeText(serviceAmount, QStringLiteral("12"));
        QCOMPARE(screen.services->value("TUTAR").toDouble(), 12.0);
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(screen.products->state(), Dataset::State::Browse);
        // Drops the typed 12 so that no pending line is left. A pending line could be saved later
        // on and disturb the checks on the messages and the last stored line.
        screen.services->cancel();

        QTabWidget* upper = card->pages("upper");
        QTabWidget* lower = card->pages("lower");
        upper->setCurrentWidget(productPage);
        QCOMPARE(lower->currentIndex(), 1);
        // Looked up only after the page was shown. Asking earlier would itself have built the
        // page, and the check that showing is enough would prove nothing.
        auto* productAmount = qobject_cast<QLineEdit*>(card->editor("TUTAR", screen.products));
        QVERIFY(productAmount && productAmount->isVisible()); // shown at once, not at the next event
        QCOMPARE(card->forms().size(), 3);
        QVERIFY(card->grid("productGrid"));
        QCOMPARE(card->grid("productGrid")->cellText(0, "TUTAR"), QStringLiteral("45,00 TL"));
        upper->setCurrentIndex(0);
        QCOMPARE(lower->currentIndex(), 0);
        upper->setCurrentIndex(1);
        QCOMPARE(lower->currentIndex(), 1);

        ui::CommandBar* bar = card->bar("productBar");
        QVERIFY(bar);
        QStringList captions;
        for (QAction* a : bar->actions())
            captions.append(a->text());
        QCOMPARE(captions, QStringList({"Yeni Ürün Ekle", "Ürün Kaydet"}));
        // The actions stand in the order they were declared, so the first is the new line and the
        // last is the save.
        bar->actions().first()->trigger();
        QCOMPARE(screen.products->state(), Dataset::State::Insert);
        retypeText(productAmount, QStringLiteral("7,5"));
        bar->actions().last()->trigger();
        QCOMPARE(messages.texts(), QStringList{ui::texts::saved()});
        // The number is 8 because 7 was the highest, and the card is 1 because the parent has not
        // moved. The typed "7,5" has a decimal comma and is stored as 7.5.
        QCOMPARE(lines(database).last(), (db::Row{8, 1, "Ürün", 7.5}));
        QCOMPARE(card->grid("productGrid")->view()->model()->rowCount(), 2);
    }

    // An editor, grid or bar of a lazy section asked for before its page was shown builds it.
    void lazySectionBuiltWhenAskedFor() {
        // Uses load() without show(), so that a lazy page can only have been built by the lookups
        // below and not by being displayed.
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitsatis screen(database, messages);
        QVERIFY(screen.load());
        QVERIFY(!screen.card->editor("AD", screen.products)); // no such field: nothing to find
        QCOMPARE(screen.card->forms().size(), 3);             // but every lazy section was built
        // A second screen is needed because the search above has already built every lazy section
        // of the first. This one is neither loaded nor shown, so asking for a part must work
        // before there is any data.
        Tfrmkitsatis other(database, messages);
        QVERIFY(other.card->bar("productBar"));
        QVERIFY(other.card->grid("productGrid"));
        QVERIFY(other.card->editor("TUTAR", other.products));
    }

    void newLineGetsTheParentKeyAndDeleteAsks() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitbakim card(database, messages);
        card.show();
        // Waits for an active window, not just an exposed one, because the focus check below needs
        // the application to have a focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&card));
        // Card 3 has no lines, so the new line is its first and the footer shows that amount
        // alone.
        card.action(Command::Last)->trigger();
        QCOMPARE(card.dataset().key().toInt(), 3);
        ui::RecordController* bar = card.serviceGrid->controller();
        QVERIFY(bar->action(Command::New)->isEnabled());
        bar->action(Command::New)->trigger();
        QCOMPARE(card.services->state(), Dataset::State::Insert);
        auto* amount = qobject_cast<QLineEdit*>(card.serviceGrid->form()->editor("TUTAR"));
        // A new line must put the cursor into its first field, ready for typing.
        QCOMPARE(QApplication::focusWidget(), amount);
        typeText(amount, QStringLiteral("250,5"));
        // The footer already counts the line before it is saved. The first 20 characters reach to
        // the gap after the first total, so the remaining totals are not compared.
        QCOMPARE(card.serviceGrid->grid()->footerText().left(20), QStringLiteral("Tutar: 250,50 TL    "));
        bar->action(Command::Save)->trigger();
        QCOMPARE(messages.texts(), QStringList{ui::texts::saved()});
        QCOMPARE(lines(database).last(), (db::Row{8, 3, "Bakım", 250.5}));
        QCOMPARE(card.dataset().state(), Dataset::State::Browse); // the parent was not touched

        // The line's own delete question: No keeps it, Yes deletes only the line.
        messages.clear();
        messages.answerNext(false);
        bar->action(Command::Delete)->trigger();
        // The messages were cleared before, so the question is the single entry; without that the
        // earlier note about saving would still be in the list.
        QCOMPARE(messages.texts(), QStringList{ui::texts::deleteQuestion()});
        QCOMPARE(lines(database).size(), 8);
        messages.answerNext(true);
        bar->action(Command::Delete)->trigger();
        QCOMPARE(lines(database).size(), 7);
        QCOMPARE(card.services->rowCount(), 0);
        // The three cards are still stored, which shows that the grid's delete command worked on
        // the line and not on the parent.
        QCOMPARE(kittable::stored(database).size(), 3);

        // A new parent row is saved before it takes a line, and the line gets its new key.
        card.action(Command::New)->trigger();
        typeText(lineEditOf(card, "AD"), QStringLiteral("NUR"));
        bar->action(Command::New)->trigger();
        // The parent was in Insert with a typed name and nobody pressed its save. Being in Browse
        // with key 4 shows that asking for a new line saved it first, as the line needs a stored
        // key to refer to.
        QCOMPARE(card.dataset().state(), Dataset::State::Browse);
        QCOMPARE(card.dataset().key().toInt(), 4);
        QCOMPARE(card.services->state(), Dataset::State::Insert);
        QCOMPARE(card.services->value("KARTID").toInt(), 4);
    }

    void pendingLineIsSavedOrRefusedBeforeTheParentMoves_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("parentAfter");
        QTest::addColumn<Dataset::State>("lineState");
        QTest::newRow("saved, then the parent moves") << "12" << 2 << Dataset::State::Browse;
        QTest::newRow("refused: the parent stays") << "-12" << 1 << Dataset::State::Edit;
    }
    void pendingLineIsSavedOrRefusedBeforeTheParentMoves() {
        QFETCH(QString, typed);
        QFETCH(int, parentAfter);
        QFETCH(Dataset::State, lineState);
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitbakim card(database, messages);
        card.show();
        retypeText(qobject_cast<QLineEdit*>(card.serviceGrid->form()->editor("TUTAR")), typed);
        QCOMPARE(card.services->state(), Dataset::State::Edit);
        // The move must deal with the pending line first, since reading the next card's lines
        // replaces those of this card.
        card.action(Command::Next)->trigger();
        QCOMPARE(card.dataset().key().toInt(), parentAfter);
        QCOMPARE(card.services->state(), lineState);
        const double stored = lines(database).first().at(3).toDouble();
        if (lineState == Dataset::State::Browse) {
            QCOMPARE(stored, 12.0);
            QVERIFY(messages.entries().isEmpty());
        } else {
            QCOMPARE(stored, 1000.0);
            QCOMPARE(messages.texts(), QStringList{kNegative});
            QCOMPARE(card.services->value("TUTAR").toDouble(), -12.0); // nothing typed is lost
            // Closing asks about the pending line too.
            messages.answerNext(Messages::Answer::Cancel);
            // The parent itself has no change at this point, so the question can only be about the
            // line. The queued Cancel must keep the window open.
            card.close();
            QVERIFY(card.isVisible());
        }
    }

    // Deletes card 2 of 1, 2 and 3, the case where a neighbour exists on both sides and the
    // following one must be chosen.
    void deletingInTheMiddleLandsOnTheNextRecord() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitbakim card(database, messages);
        card.show();
        card.action(Command::Next)->trigger();
        messages.answerNext(true);
        card.action(Command::Delete)->trigger();
        QCOMPARE(kittable::stored(database).size(), 2);
        QCOMPARE(card.dataset().key().toInt(), 3);
        QCOMPARE(lineEditOf(card, "AD")->text(), QStringLiteral("CAN"));
        // Card 2 had one line and card 3 has none, so a count of 0 shows that the lines were read
        // again and are not left over from the deleted card.
        QCOMPARE(card.services->rowCount(), 0); // the lines follow the row landed on

        // The same in the list beside a card.
        testsupport::RecordingMessages listMessages;
        // Opens a database of its own, because the first one has already lost card 2. QSqlDatabase
        // is a handle to a connection Qt keeps by name, so passing a temporary is enough.
        Tfrmkitliste screen(freshDb(), listMessages);
        screen.show();
        screen.listGrid->view()->selectRow(1);
        QCOMPARE(screen.dataset().key().toInt(), 2);
        listMessages.answerNext(true);
        screen.action(Command::Delete)->trigger();
        // Card 3 was on the second page and had not been read before the delete. The list has to
        // fill the gap from the database, and then the list, the card and the editor must agree on
        // 3.
        QCOMPARE(keys(*screen.listDataset()), (QList<int>{1, 3}));
        QCOMPARE(screen.listDataset()->key().toInt(), 3);
        QCOMPARE(screen.dataset().key().toInt(), 3);
        QCOMPARE(lineEditOf(screen, "AD")->text(), QStringLiteral("CAN"));
    }

    // A bounded list reads on only for a row that is there: after its row was deleted it stays on
    // the pages it showed; locating a row outside its condition reads nothing more.
    void boundedListReadsOnlyForARowThatIsThere() {
        // Six rows with pages of two, and row 5 shut out by the condition, so what was read can be
        // told from the keys alone.
        QSqlDatabase database = kittable::open(
            QStringLiteral("md%1").arg(++m_connection),
            {{1, "A", 0.0}, {2, "B", 0.0}, {3, "C", 0.0}, {4, "D", 0.0}, {5, "E", 0.0}, {6, "F", 0.0}});
        testsupport::RecordingMessages messages;
        Dataset list(database, messages,
                     {.table = "KITDENEME",
                      .keyColumn = "SIRA",
                      .columns = {"SIRA", "AD"},
                      .where = "SIRA <> ?",
                      .whereParams = {5},
                      .orderBy = "SIRA",
                      .declaration = &kittable::declaration(),
                      .pageSize = 2});
        QVERIFY(list.open());
        QVERIFY(list.next());
        // Deletes the current row behind the dataset's back. The dataset learns of it only through
        // the refresh that follows.
        QVERIFY(db::runUnit(database, [](db::Work& w) { w.exec("DELETE FROM KITDENEME WHERE SIRA = 2"); }));
        QVERIFY(list.refresh());
        // The list stays at two rows: row 2 is gone and row 3 moves up into its place. Searching
        // for the lost row through the remaining pages would have read 4 and 6 as well.
        QCOMPARE(keys(list), (QList<int>{1, 3}));
        QCOMPARE(list.key().toInt(), 3); // the row that followed
        QVERIFY(!list.locate(5));        // outside the condition
        QCOMPARE(list.rowCount(), 2);
        QVERIFY(list.locate(6)); // read on to it
        // One more page is enough: it holds 4 and 6, because 5 does not meet the condition.
        QCOMPARE(keys(list), (QList<int>{1, 3, 4, 6}));
        QVERIFY(list.fetchMore()); // a full page may have been the last: the next read says so
        QCOMPARE(list.rowCount(), 4);
        QVERIFY(!list.canFetchMore());
        QVERIFY(messages.entries().isEmpty());
    }

    // Goes through one long sequence on a single screen; each part starts from the row and state
    // the part before it left behind.
    void listBesideCardThroughTheWidgets() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitliste screen(database, messages);
        QVERIFY(screen.load());
        QCOMPARE(screen.listDataset()->rowCount(), 2);
        // The total is waited for because it may arrive after load() has returned, while the rows
        // of the first page are there at once.
        QTRY_COMPARE(screen.listBesideCard()->total(), 3); // counted by the database: two rows are read
        QAbstractItemModelTester tester(screen.listGrid->gridModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        screen.show();
        QTableView* view = screen.listGrid->view();
        // A click in the list shows the row on the card.
        view->selectRow(1);
        QCOMPARE(lineEditOf(screen, "AD")->text(), QStringLiteral("VELİ"));
        QCOMPARE(screen.dataset().rowCount(), 1); // a one-row card
        // An edit is saved when another row is chosen; the list shows what was saved.
        retypeText(lineEditOf(screen, "AD"), QStringLiteral("VELİ BEY"));
        view->selectRow(0);
        QCOMPARE(screen.dataset().key().toInt(), 1);
        // Row 1 of the stored cards is card 2, and column 1 is its name. The list is checked
        // separately, since it is another dataset and would keep the old name if it were not
        // updated.
        QCOMPARE(kittable::stored(database).at(1).at(1).toString(), QStringLiteral("VELİ BEY"));
        QCOMPARE(view->model()->index(1, 1).data().toString(), QStringLiteral("VELİ BEY"));
        // A refused edit keeps the card and takes the list back to it.
        retypeText(lineEditOf(screen, "AD"), QString());
        // The view moves its selection before the refusal is known, so it has to be taken back.
        // The dataset, the view and the card's state are checked to make sure that none of them is
        // left on the other row.
        view->selectRow(1);
        QCOMPARE(messages.last(), QStringLiteral("Adı Alanını Boş Geçmeyiniz!"));
        QCOMPARE(screen.listDataset()->key().toInt(), 1);
        QCOMPARE(view->currentIndex().row(), 0);
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        // The card is still in Edit with an empty name. A valid name is needed before the next
        // command, or that command would be refused in the same way.
        typeText(lineEditOf(screen, "AD"), QStringLiteral("ALİ"));
        // The navigation commands move the list; the last row is read from the next page.
        screen.action(Command::Last)->trigger();
        QCOMPARE(screen.dataset().key().toInt(), 3);
        QCOMPARE(screen.listDataset()->currentRow(), 2);
        // A new card goes into the list and the list stays on it.
        screen.action(Command::New)->trigger();
        typeText(lineEditOf(screen, "AD"), QStringLiteral("NUR"));
        // The new row gets number 4 after 1, 2 and 3, and it passes the check because a name was
        // typed.
        QVERIFY(screen.save());
        QCOMPARE(keys(*screen.listDataset()), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(screen.listDataset()->key().toInt(), 4);
        QCOMPARE(screen.dataset().key().toInt(), 4);
        QTRY_COMPARE(screen.listBesideCard()->total(), 4);
        QCOMPARE(view->currentIndex().row(), 3);
    }

    // Enter on the last field of one group goes on to the first field of the next, past the list
    // between them, and from the last field of the card back to its first.
    void enterGoesOnFromGroupToGroup() {
        // Walks round the card once: number, name, amount, and back to the number. The list must
        // never take the focus on the way.
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitgruplar screen(database, messages);
        QVERIFY(screen.load());
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QWidget* sira = screen.editor("SIRA");
        sira->setFocus();
        // Focus may take a moment to arrive, and the first key press goes to whatever has it, so
        // the walk starts only once it is there.
        QTRY_VERIFY(sira->hasFocus());
        const QList<QWidget*> expected = {screen.editor("AD"), screen.editor("TUTAR"), sira};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // An editor may hand the focus to a widget inside it, so the focus may be on the
            // expected editor or on a child of it.
            QVERIFY(next->isAncestorOf(QApplication::focusWidget()) || next == QApplication::focusWidget());
        }
    }

    // Card 2 is the one renumbered. In the saved cases 2 disappears from the stored keys, which
    // shows that the row was renumbered and not copied; in the refused case the three keys stay as
    // they were.
    void editedKeyIsSavedOrRefusedNeverLost_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byMoving"); // saved by choosing another row instead of "Kaydet"
        QTest::addColumn<QList<int>>("storedKeys");
        QTest::newRow("saved") << "20" << false << QList<int>{1, 3, 20};
        QTest::newRow("saved by moving on") << "30" << true << QList<int>{1, 3, 30};
        QTest::newRow("a number in use is refused") << "3" << false << QList<int>{1, 2, 3};
    }
    void editedKeyIsSavedOrRefusedNeverLost() {
        QFETCH(QString, typed);
        QFETCH(bool, byMoving);
        QFETCH(QList<int>, storedKeys);
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitliste screen(database, messages);
        screen.show();
        // Row 1 of the list is card 2, so that is the card whose number is typed over.
        screen.listGrid->view()->selectRow(1);
        retypeText(lineEditOf(screen, "SIRA"), typed);
        // Both ways must reach the same check in validate. The result of save() is not looked at
        // here, because one of the cases expects a refusal.
        if (byMoving)
            screen.listGrid->view()->selectRow(0);
        else
            screen.save();
        QList<int> stored;
        for (const db::Row& r : kittable::stored(database))
            stored.append(r.at(0).toInt());
        QCOMPARE(stored, storedKeys);
        // Finding the typed number among the stored ones is not enough to tell a save from a
        // refusal: 3 is stored in either case, because another card has it. It is therefore
        // excluded by name.
        if (storedKeys.contains(typed.toInt()) && typed != QLatin1String("3")) {
            // The card and the list are on the saved row, under its new number.
            QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
            // After moving on, the card shows row 1, so the renumbered row can be looked for only
            // in the list.
            if (!byMoving) {
                QCOMPARE(screen.dataset().key().toInt(), typed.toInt());
                QCOMPARE(lineEditOf(screen, "SIRA")->text(), typed);
                QCOMPARE(screen.listDataset()->key().toInt(), typed.toInt());
            }
            // The list has its own copy of the rows and must show the new number as well, even
            // when the user has moved to another row.
            QVERIFY(keys(*screen.listDataset()).contains(typed.toInt()));
        } else {
            QCOMPARE(messages.last(), QStringLiteral("Bu sıra numarası kullanılıyor"));
            // The refused number stays in the editor and the card stays in Edit, so the user can
            // correct it without typing the rest again.
            QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
            QCOMPARE(lineEditOf(screen, "SIRA")->text(), typed); // still there to be corrected
        }
    }

    // The desktop's three-way question: Turkish buttons, and each button's answer.
    void boxQuestionWithCancel_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Messages::Answer>("answer");
        QTest::newRow("Evet") << "Evet" << Messages::Answer::Yes;
        QTest::newRow("Hayır") << "Hayır" << Messages::Answer::No;
        QTest::newRow("Vazgeç") << "Vazgeç" << Messages::Answer::Cancel;
        QTest::newRow("Escape calls it off") << "" << Messages::Answer::Cancel;
    }
    void boxQuestionWithCancel() {
        QFETCH(QString, button);
        QFETCH(Messages::Answer, answer);
        QStringList captions;
        // Arranged before the question is asked, because the call below does not return until the
        // box is answered. The captions are collected first, so they are complete for the Escape
        // case too, which leaves the function early.
        whenShown<QMessageBox>([&captions, button](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                captions.append(b->text());
            if (button.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
        ui::BoxMessages messages;
        QCOMPARE(messages.questionWithCancel(ui::texts::saveBeforeClosing()), answer);
        // Sorted because the order of the buttons is not what is tested, and Qt arranges them
        // differently from one platform to another.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Evet", "Hayır", "Vazgeç"}));
    }

    void screenshot() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitbakim card(database, messages);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // SCREENSHOT_DIR must be defined as a string literal, since it is joined with the file
        // name at compile time. mkpath also creates missing parent directories and does not mind
        // if the path exists.
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        // Checks that the picture could be written, not what it looks like.
        QVERIFY(ui::saveScreenshot(&card, QStringLiteral(SCREENSHOT_DIR "/Tfrmkitbakim.png")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc code, which is required because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestMasterDetail)
#include "tst_masterdetail.moc"
