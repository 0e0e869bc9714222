/*
 * Runs the treatment screen of one customer over three datasets: the service lines, the customer's
 * card and the product lines. Forms and grids are bound to these datasets, and their change
 * signals lead to handlers that derive month, charge, remainder and product total, so the amounts
 * follow what is typed. Most tab pages are built on first use, and openScreen() loads the data
 * once, at the latest when the screen is shown. Planned sessions and printouts go through the
 * plain functions of the rules and print code, with this class supplying the values and showing
 * errors.
 */
#include "treatments/TreatmentScreen.h"

#include "consent/ConsentGroup.h"

#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "treatments/LineAmount.h"
#include "treatments/ServiceStore.h"
#include "treatments/Tfrmtaksit.h"
#include "treatments/Tfrmturtanim.h"
#include "treatments/TreatmentPrints.h"
#include "treatments/TreatmentStore.h"
#include "ui/FormView.h"
#include "ui/PopupPicker.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::Command;
using ui::Editor;
using ui::Field;
using ui::Format;
using ui::GridColumn;

namespace treatments {

namespace {

const QString kNameRequired = QStringLiteral("Lütfen Üye Adı, Soyadı Boş Geçmeyiniz!");
const QString kRegions = QStringLiteral("BOLGELER");
// Longest text that addRegion() lets the region field reach, counted with the line breaks between
// regions.
const int kRegionsLength = 120;

// Columns of the lower grid for service lines. TUTAR, BORCTUTAR and KALANTUTAR are also totalled
// in its footer, so they have to stay in step with the footer list in buildPages().
QList<GridColumn> lineColumns() {
    return {{.column = "ISLEMTAR", .caption = " ", .format = Format::Date, .width = 80},
            {.column = "ODEMEAD", .caption = "Hizmet Adı", .width = 170},
            {.column = "PERSONEL", .caption = "Uygulayan Kişi", .width = 110},
            {.column = "BOLGELER", .caption = "Uygulanan Bölge", .width = 140},
            {.column = "DURUMU", .caption = "Seans", .width = 80},
            {.column = "SURE", .caption = "Süre", .format = Format::Number, .width = 80},
            {.column = "PUAN", .caption = "Puan", .format = Format::Number, .width = 80},
            {.column = "FIYATI", .caption = "Fiyatı", .format = Format::Money, .width = 80},
            {.column = "KDV", .caption = "Kdv %", .format = Format::Number, .width = 80},
            {.column = "ISKONTO", .caption = "İnd %", .format = Format::Number, .width = 80},
            {.column = "KUR", .caption = "Kur", .format = Format::Number, .width = 80},
            {.column = "BORCTUTAR", .caption = "Borç Tutar", .format = Format::Money, .width = 80},
            {.column = "TUTAR", .caption = "Ödenen Tutar", .format = Format::Money, .width = 80},
            {.column = "KALANTUTAR", .caption = "Kalan", .format = Format::Money, .width = 80},
            {.column = "ODEME", .caption = "İşlem Durumu", .width = 80}};
}

QList<GridColumn> productGridColumns() {
    return {{.column = "TARIHI", .caption = "İşlem Tarihi", .format = Format::Date, .width = 80},
            {.column = "URUNAD", .caption = "Ürün Adı", .width = 170},
            {.column = "MARKA", .caption = "Marka", .width = 80},
            {.column = "MODEL", .caption = "Model", .width = 80},
            {.column = "ODEMESEKLI", .caption = "Ödeme Şekli", .width = 80},
            {.column = "DURUMU", .caption = "Ödeme Durumu", .width = 80},
            {.column = "MIKTAR", .caption = "Miktarı", .format = Format::Number, .width = 80},
            {.column = "FIYATI", .caption = "Fiyatı", .format = Format::Money, .width = 80},
            {.column = "KDV", .caption = "Kdv %", .format = Format::Number, .width = 80},
            {.column = "ISKONTO", .caption = "İnd %", .format = Format::Number, .width = 80},
            {.column = "KUR", .caption = "Kur", .format = Format::Number, .width = 80},
            {.column = "TUTAR", .caption = "Tutar", .format = Format::Money, .width = 80}};
}

// Blanks count as empty, so a name made of spaces does not get past validate().
bool isEmptyText(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A page's content in a scroll area, so that long question lists stay reachable.
QWidget* scrolled(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the content, which is why callers may create it without a
    // parent.
    area->setWidget(content);
    return area;
}

} // namespace

// Sets up datasets, signals and product commands before any page is built, because the pages bind
// to them. The base class is constructed before the members, so its arguments come from the
// parameters and not from m_kind or m_customer.
TreatmentScreen::TreatmentScreen(Tdm& dm, const TreatmentKind& kind, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), lineSpec(kind, dm.CustomerId.toLongLong()), parent),
      m_dm(dm), m_kind(kind), m_customer(dm.CustomerId.toLongLong()) {
    setObjectName(kind.className);
    setWindowTitle(kind.title);
    setSavedMessage(kind.savedMessage);
    // New lines take their SIRA from the next number of BORC; product lines get theirs from their
    // own table further down.
    dataset().setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("BORC"), QStringLiteral("SIRA")));

    m_header = new ui::Dataset(dm.database(), dm.messages(), headerSpec(kind, m_customer), this);
    m_products = new ui::Dataset(dm.database(), dm.messages(), productSpec(m_customer), this);
    m_products->setNewKey(
        ui::Dataset::nextNumberKey(QStringLiteral("STOKHAREKETLERI"), QStringLiteral("SIRA")));
    m_products->setOnNew([this] { onNewProduct(); });
    // The card's pages (pre-interview, wishes, result) are stored in the line's unit of work:
    // "Bilgileri Kaydet" stores both or neither.
    dataset().saveTogetherWith(*m_header);
    // The card and the product lines are separate datasets from the one the base class owns, so
    // they are registered for pending changes explicitly.
    watchPending(*m_header);
    watchPending(*m_products);

    connect(&dataset(), &ui::Dataset::fieldChanged, this, [this](const QString& c) { lineChanged(c); });
    connect(&dataset(), &ui::Dataset::currentChanged, this, &TreatmentScreen::updateHeader);
    connect(m_products, &ui::Dataset::fieldChanged, this, [this](const QString& c) { productChanged(c); });
    // An answer typed on the card's pages makes the line pending too, so that "Bilgileri Kaydet"
    // (which stores both) is offered.
    connect(m_header, &ui::Dataset::fieldChanged, this, [this] {
        // Editing starts only when a line exists and is not already being edited; with no current
        // row there is nothing to make pending.
        if (!dataset().isEditing() && dataset().currentRow() >= 0)
            dataset().edit();
    });

    // Product lines have their own controller, so their New, Delete and Save act on m_products and
    // leave the service line alone. It must exist before the product page is built, which takes
    // its toolbar actions from it.
    m_productCommands = new ui::RecordController(*m_products, dm.messages(), this);
    m_productCommands->setCommand(Command::First, QStringLiteral("İlk Kayıt"));
    m_productCommands->setCommand(Command::Previous, QStringLiteral("Önceki"));
    m_productCommands->setCommand(Command::Next, QStringLiteral("Sonraki"));
    m_productCommands->setCommand(Command::Last, QStringLiteral("Son Kayıt"));
    m_productCommands->setCommand(Command::New, QStringLiteral("Yeni Ürün Ekle"));
    m_productCommands->setCommand(Command::Delete, QStringLiteral("Ürün Sil"));
    m_productCommands->setCommand(Command::Save, QStringLiteral("Ürün Kaydet"));
    m_productCommands->setSavedMessage(QStringLiteral("Bilgiler Kayıt Edildi"));
    buildPages();
    buildCommands();
    resize(1180, 820);
}

TreatmentScreen::~TreatmentScreen() = default;

// Creates a form and files it by the dataset it is bound to. lineEditor(), cardEditor() and
// productEditor() search these lists, so a form made without this method could not be found by
// them. Any dataset other than the line's or the card's counts as the product one.
ui::FormView* TreatmentScreen::addForm(QWidget* parent, ui::Dataset& d, const QList<Field>& fields,
                                       int columns) {
    auto* form = new ui::FormView(d, messages(), fields, columns, parent);
    if (&d == &dataset())
        m_lineForms.append(form);
    else if (&d == m_header)
        m_cardForms.append(form);
    else
        m_productForms.append(form);
    return form;
}

// Builds a page from the kind's description: a titled group gets a box, an untitled one goes
// straight into the page. One form can bind to a single dataset only, so fields are collected into
// runs and a new form starts wherever the record changes.
QWidget* TreatmentScreen::buildPage(const KindPage& page) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (const FieldGroup& g : page.groups) {
        QWidget* holder = content;
        QVBoxLayout* inner = layout;
        if (!g.title.isEmpty()) {
            auto* box = new QGroupBox(g.title, content);
            inner = new QVBoxLayout(box);
            layout->addWidget(box);
            holder = box;
        }
        // Runs of fields bound to the same row make one form each.
        QList<Field> run;
        // Record of the run being collected. The starting value does not matter, as the first
        // field overwrites it before anything is flushed.
        Record record = Record::Card;
        auto flush = [&] {
            if (run.isEmpty())
                return;
            // A run made only of check boxes is laid out in two columns; one other editor in it
            // brings the whole run back to one.
            const bool checks =
                std::all_of(run.begin(), run.end(), [](const Field& f) { return f.editor == Editor::Check; });
            inner->addWidget(
                addForm(holder, record == Record::Card ? *m_header : dataset(), run, checks ? 2 : 1));
            run.clear();
        };
        for (const KindField& f : g.fields) {
            // The flush has to come before record is updated, because it picks the dataset from
            // the old value. Fields stored as card, card, line, card make three forms of two, one
            // and one fields, in the order given.
            if (!run.isEmpty() && f.record != record)
                flush();
            record = f.record;
            run.append(f.field);
        }
        // The last run has no change of record after it, so it is flushed here or its fields would
        // be missing.
        flush();
    }
    layout->addStretch(1);
    return scrolled(content, m_upper);
}

// A page with one memo editor, bound to the card or to the line as the kind says. The wishes and
// result pages both come from here.
QWidget* TreatmentScreen::memoPage(const KindMemo& memo) {
    auto* page = new QWidget(m_upper);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(addForm(page, memo.record == Record::Card ? *m_header : dataset(),
                              {{.column = memo.column, .caption = "", .editor = Editor::Memo}}, 1));
    return page;
}

// Builds the main page: the service details with their pickers, the price block and the note, all
// bound to the current line.
QWidget* TreatmentScreen::treatmentPage() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);

    ui::PickerSource services{
        .captions = {QStringLiteral("Hizmet No"), QStringLiteral("Hizmet Adı")},
        .load =
            [this] {
                QList<db::Row> rows;
                QString error;
                // A failed read is reported and the picker is given whatever rows were collected,
                // so the screen itself stays usable.
                if (!servicesOf(m_dm.database(), m_kind.serviceKind, m_kind.pickerOrder, &rows, &error))
                    messages().error(error);
                return rows;
            },
        .valueColumn = 0};
    QList<Field> detail = {
        // The practitioners offered are read when the screen opens.
        {.column = "PERSONEL", .caption = "Uygulayan Kişi", .editor = Editor::ChoiceTyping},
        {.column = "ISLEMTAR", .caption = "İşlem Tarihi", .editor = Editor::Date},
        {.column = "ODEMETURU", .caption = "Hizmet Türü", .editor = Editor::Picker, .picker = services},
        {.column = "ODEMEAD", .caption = "Hizmet Adı", .readOnly = true},
        {.column = "ISLEMTIPI", .caption = "İşlem Tipi", .readOnly = true},
        {.column = "SIRA", .caption = "Sıra", .editor = Editor::Number, .readOnly = true},
        {.column = "DURUMU", .caption = "Seans", .editor = Editor::Choice, .values = sessionLabels()},
        {.column = "SONUC", .caption = "İşlem Durumu", .editor = Editor::Choice, .values = operationStates()},
    };
    // The kind's own fields go between the shared ones and the region memo, which stays last in
    // the form.
    detail.append(m_kind.ownBoxes);
    detail.append({.column = kRegions, .caption = "Uygulanan Bölge", .editor = Editor::Memo});
    auto* detailBox = new QGroupBox(QStringLiteral("İşlem Detayı"), content);
    auto* detailLayout = new QVBoxLayout(detailBox);
    ui::FormView* detailForm = addForm(detailBox, dataset(), detail, 2);
    detailLayout->addWidget(detailForm);

    auto* tools = new QHBoxLayout;
    auto* catalogue = new QPushButton(QStringLiteral("Hizmet Tanımı..."), detailBox);
    catalogue->setObjectName(QStringLiteral("catalogueButton"));
    catalogue->setAutoDefault(false);
    connect(catalogue, &QPushButton::clicked, this, &TreatmentScreen::openCatalogue);
    // This picker is not bound to a column. It only offers regions, and addRegion() appends the
    // chosen one to the memo above.
    m_regionPicker = new ui::PopupPicker(detailBox);
    m_regionPicker->setObjectName(QStringLiteral("regionPicker"));
    m_regionPicker->setCaptions({QStringLiteral("Bölgeler")});
    m_regionPicker->setLoader([this] {
        QList<db::Row> rows;
        QString error;
        if (!regionsOf(m_dm.database(), m_kind.serviceKind, &rows, &error))
            messages().error(error);
        return rows;
    });
    connect(m_regionPicker, &ui::PopupPicker::picked, this, [this](const db::Row& row) {
        addRegion(row.value(0).toString());
        // Cleared after each pick, so that the box is ready for the next region and does not look
        // like a stored value.
        m_regionPicker->setText({});
    });
    tools->addWidget(catalogue);
    tools->addStretch(1);
    tools->addWidget(new QLabel(QStringLiteral("Bölge Ekle"), detailBox));
    tools->addWidget(m_regionPicker, 1);
    detailLayout->addLayout(tools);
    // Picking a service fills several columns, not just ODEMETURU, so the signal goes to
    // pickService(). The cast guards against an editor of another type.
    if (auto* picker = qobject_cast<ui::PopupPicker*>(detailForm->editor(QStringLiteral("ODEMETURU"))))
        connect(picker, &ui::PopupPicker::picked, this, &TreatmentScreen::pickService);
    layout->addWidget(detailBox);

    // Six of these fields, BORCTUTAR, FIYATI, PARABIRIMI, KDV, ISKONTO and KUR, are charge
    // triggers, so changing one recalculates the line. KALANTUTAR is read-only because
    // lineChanged() and validate() derive it.
    QList<Field> price = {
        {.column = "ISLEMTUR",
         .caption = "Ödeme Şekli",
         .editor = Editor::Choice,
         .values = paymentMethods()},
        {.column = "EVRAKNO", .caption = "Makbuz No", .editor = Editor::Number},
        {.column = "ODEME", .caption = "Ödeme Durumu", .editor = Editor::Choice, .values = paymentStates()},
        {.column = "SURE", .caption = "Süre (Dk)", .editor = Editor::Number},
        {.column = "PUAN", .caption = "Puan", .editor = Editor::Number},
        {.column = "BORCTUTAR", .caption = "Toplam Borç", .editor = Editor::Money},
        {.column = "FIYATI", .caption = "Toplam Ödenen", .editor = Editor::Money},
        {.column = "PARABIRIMI",
         .caption = "Para Birimi",
         .editor = Editor::Choice,
         .values = lineCurrencies()},
        {.column = "KDV", .caption = "Kdv", .editor = Editor::Number},
        {.column = "ISKONTO", .caption = "İndirim", .editor = Editor::Number},
        {.column = "KUR", .caption = "Kur", .editor = Editor::Number},
        {.column = "KALANTUTAR", .caption = "Kalan", .editor = Editor::Money, .readOnly = true},
    };
    // Some kinds also show the calculated paid amount. It is read-only, since the next trigger
    // would overwrite anything typed there.
    if (m_kind.paidBesideRate)
        price.append({.column = "TUTAR", .caption = "", .editor = Editor::Money, .readOnly = true});
    auto* priceBox = new QGroupBox(QStringLiteral("İşlem Fiyat Detayı"), content);
    auto* priceLayout = new QVBoxLayout(priceBox);
    priceLayout->addWidget(addForm(priceBox, dataset(), price, 3));
    layout->addWidget(priceBox);

    auto* noteBox = new QGroupBox(QStringLiteral("Açıklama ve Detaylar"), content);
    auto* noteLayout = new QVBoxLayout(noteBox);
    noteLayout->addWidget(
        addForm(noteBox, dataset(), {{.column = "ACIKLAMA", .caption = "", .editor = Editor::Memo}}, 1));
    layout->addWidget(noteBox);
    layout->addStretch(1);
    return scrolled(content, m_upper);
}

// Builds the sales page over m_products: a toolbar of its own, the product details and the price
// block. It runs late, through m_pending, so m_productBar is set only once the page has been
// built.
QWidget* TreatmentScreen::productPage() {
    auto* page = new QWidget(m_upper);
    auto* layout = new QVBoxLayout(page);
    m_productBar = new QToolBar(page);
    m_productBar->setObjectName(QStringLiteral("productBar"));
    // The actions belong to the product controller. Those of the same commands on the screen's
    // main bar move and save the service lines instead.
    for (Command c : {Command::First, Command::Previous, Command::Next, Command::Last, Command::New,
                      Command::Delete, Command::Save})
        m_productBar->addAction(m_productCommands->action(c));
    layout->addWidget(m_productBar);

    ui::PickerSource cards{.captions = {QStringLiteral("Barkodu"), QStringLiteral("Ürün Adı"),
                                        QStringLiteral("Marka"), QStringLiteral("Model")},
                           .load =
                               [this] {
                                   QList<db::Row> rows;
                                   QString error;
                                   if (!productCards(m_dm.database(), &rows, &error))
                                       messages().error(error);
                                   return rows;
                               },
                           .valueColumn = 1};
    ui::FormView* product =
        addForm(page, *m_products,
                {{.column = "TARIHI", .caption = "İşlem Tarihi", .editor = Editor::Date},
                 {.column = "ISLEMAD", .caption = "İşlem", .readOnly = true},
                 {.column = "URUNAD", .caption = "Ürün Adı", .editor = Editor::Picker, .picker = cards},
                 {.column = "SIRA", .caption = "Sıra", .editor = Editor::Number, .readOnly = true},
                 {.column = "MARKA", .caption = "Marka"},
                 {.column = "MODEL", .caption = "Model"},
                 {.column = "BARKODU", .caption = "Barkodu"},
                 {.column = "SERINO", .caption = "Seri No"}},
                2);
    // The picked card also supplies other columns, which pickProduct() copies into the line.
    if (auto* picker = qobject_cast<ui::PopupPicker*>(product->editor(QStringLiteral("URUNAD"))))
        connect(picker, &ui::PopupPicker::picked, this, &TreatmentScreen::pickProduct);
    layout->addWidget(product);
    auto* priceBox = new QGroupBox(QStringLiteral("Ürün Fiyat Detayı"), page);
    auto* priceLayout = new QVBoxLayout(priceBox);
    priceLayout->addWidget(addForm(
        priceBox, *m_products,
        {{.column = "ODEMESEKLI",
          .caption = "Ödeme Şekli",
          .editor = Editor::Choice,
          .values = paymentMethods()},
         {.column = "DURUMU", .caption = "Ödeme Durumu", .editor = Editor::Choice, .values = paymentStates()},
         {.column = "FIYATI", .caption = "Fiyatı", .editor = Editor::Money},
         {.column = "BIRIMI", .caption = "Para Birimi", .editor = Editor::Choice, .values = lineCurrencies()},
         {.column = "KDV", .caption = "Kdv", .editor = Editor::Number},
         {.column = "ISKONTO", .caption = "İndirim", .editor = Editor::Number},
         {.column = "KUR", .caption = "Kur", .editor = Editor::Number},
         {.column = "MIKTAR", .caption = "Miktarı", .editor = Editor::Number},
         {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money, .readOnly = true}},
        3));
    layout->addWidget(priceBox);
    layout->addStretch(1);
    return page;
}

// Lays out the customer title, the upper pages and the lower grids. Tab positions matter here:
// interview is 0, wishes 1 and treatment 2, and openScreen() selects the treatment page by that
// number.
void TreatmentScreen::buildPages() {
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("header"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_title->setFont(big);
    body()->addWidget(m_title);

    m_upper = new QTabWidget(this);
    m_upper->setObjectName(QStringLiteral("upperPages"));
    // The treatment page is built at once; the others when first shown (or an editor of theirs is
    // asked for), so that the screen opens quickly.
    auto later = [this](const QString& title, std::function<QWidget*()> build) {
        // An empty holder takes the tab's place at once, so page indexes are final from the start
        // and the real content can be put into it later without moving any tab.
        auto* holder = new QWidget(m_upper);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        const int page = m_upper->addTab(holder, title);
        // Keyed by tab index, which is what currentChanged reports. The stored function is run by
        // buildPendingPage().
        m_pending.insert(page, [holder, layout, build = std::move(build)] { layout->addWidget(build()); });
        return page;
    };
    later(m_kind.interview.title, [this] {
        // The health answers are asked on the customer's explicit consent: a notice says when none
        // is recorded (it informs, the page stays usable).
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_healthNotice = new consent::HealthConsentNotice(m_dm, page);
        m_healthNotice->setCustomer(int(m_customer.toLongLong()));
        layout->addWidget(m_healthNotice);
        // The notice sits above the questions in a wrapper page, and the stretch of 1 gives the
        // remaining height to the questions.
        layout->addWidget(buildPage(m_kind.interview), 1);
        return page;
    });
    later(QStringLiteral("Müşterinin İstek ve Şikayetleri"), [this] { return memoPage(m_kind.wishes); });
    // Built immediately because openScreen() needs its PERSONEL and ODEMETURU editors straight
    // away.
    m_upper->addTab(treatmentPage(), m_kind.treatmentPage);
    // The closure keeps a reference to the list element, not a copy, so m_kind.extraPages must not
    // change while one of these pages is still pending.
    for (const KindPage& p : m_kind.extraPages)
        later(p.title, [this, &p] { return buildPage(p); });
    // The index depends on how many extra pages the kind has: with two of them it is 5. It is kept
    // so that the lower tabs can follow this page.
    m_productPage = later(QStringLiteral("Ürün Satış İşlemi"), [this] { return productPage(); });
    later(m_kind.resultPage, [this] { return memoPage(m_kind.result); });
    // Connected after the tabs are added. The first tab becomes current as it is added, and an
    // earlier connection would have built the interview page right then.
    connect(m_upper, &QTabWidget::currentChanged, this, &TreatmentScreen::buildPendingPage);
    body()->addWidget(m_upper, 5);

    m_lower = new QTabWidget(this);
    m_lower->setObjectName(QStringLiteral("lowerPages"));
    m_lineGrid = new ui::DataGrid(dataset(), lineColumns(), m_lower);
    // Totals for the paid amount, the debt and the remainder, the same three columns that the
    // charge rule ties together.
    m_lineGrid->setFooterTotals(
        {{.caption = QStringLiteral("Ödenen Tutar"), .column = QStringLiteral("TUTAR")},
         {.caption = QStringLiteral("Borç Tutar"), .column = QStringLiteral("BORCTUTAR")},
         {.caption = QStringLiteral("Kalan"), .column = QStringLiteral("KALANTUTAR")}});
    m_lower->addTab(m_lineGrid, QStringLiteral("İşlem Detayı"));
    // The product lines' grid is built when its page is first shown, as the upper pages are.
    auto* productHolder = new QWidget(m_lower);
    m_productGridHolder = new QVBoxLayout(productHolder);
    m_productGridHolder->setContentsMargins(0, 0, 0, 0);
    m_lower->addTab(productHolder, QStringLiteral("Ürün Satış Detayı"));
    connect(m_lower, &QTabWidget::currentChanged, this, [this](int page) {
        // Page 1 is the product tab, the second one added to m_lower.
        if (page == 1)
            productGrid();
    });
    body()->addWidget(m_lower, 2);

    // The lower set follows the upper one: the product grid under the product page.
    connect(m_upper, &QTabWidget::currentChanged, this,
            [this](int page) { m_lower->setCurrentIndex(page == m_productPage ? 1 : 0); });
}

// Returns the product grid and creates it on the first call, whether that comes from the tab or
// from other code. Later calls return the same grid.
ui::DataGrid* TreatmentScreen::productGrid() const {
    if (!m_productGrid) {
        // The method is const for its callers, but creating the grid changes a member, so the
        // constness is cast away for that single assignment.
        auto* self = const_cast<TreatmentScreen*>(this);
        self->m_productGrid =
            new ui::DataGrid(*m_products, productGridColumns(), m_productGridHolder->parentWidget());
        m_productGrid->setFooterTotals(
            {{.caption = QStringLiteral("Tutar"), .column = QStringLiteral("TUTAR")}});
        m_productGridHolder->addWidget(m_productGrid);
    }
    return m_productGrid;
}

// Names the commands of the service lines and adds session creation and the report menu to the
// command bar.
void TreatmentScreen::buildCommands() {
    setCommand(Command::First, QStringLiteral("İlk Kayıt"));
    setCommand(Command::Previous, QStringLiteral("Önceki kayıt"));
    setCommand(Command::Next, QStringLiteral("Sonraki Kayıt"));
    setCommand(Command::Last, QStringLiteral("Son Kayıt"));
    setCommand(Command::New, QStringLiteral("Yeni Kayıt"));
    setCommand(Command::Save, QStringLiteral("Bilgileri Kaydet"));
    setCommand(Command::Delete, QStringLiteral("Üye Kaydını Sil"));
    setCommand(Command::Close, QStringLiteral("Kapat"));

    auto* sessions = new QAction(QStringLiteral("Seans Oluştur"), this);
    sessions->setObjectName(QStringLiteral("createSessions"));
    connect(sessions, &QAction::triggered, this, &TreatmentScreen::createSessions);
    // Placed directly before the New button, as both create lines.
    commandBar()->insertAction(action(Command::New), sessions);

    m_reports = new QMenu(QStringLiteral("Raporlar {Dökümler}"), this);
    m_reports->addAction(QStringLiteral("Müşteri İşlem Listesi"), this, &TreatmentScreen::printOperationList);
    // The interview and consent forms are offered only by kinds that have them; the three other
    // printouts are always in the menu.
    if (m_kind.interviewForm)
        m_reports->addAction(QStringLiteral("Ön Görüşme Formu"), this, &TreatmentScreen::printInterviewForm);
    m_reports->addAction(QStringLiteral("Cari Hesap Ekstresi"), this, &TreatmentScreen::printStatement);
    m_reports->addAction(QStringLiteral("Ödeme Makbuzu"), this, &TreatmentScreen::printReceipt);
    if (m_kind.consentForm)
        m_reports->addAction(QStringLiteral("Onay Formu"), this, &TreatmentScreen::printConsentForm);
    auto* button = new QToolButton(commandBar());
    button->setText(m_reports->title());
    button->setMenu(m_reports);
    button->setPopupMode(QToolButton::InstantPopup);
    commandBar()->insertWidget(action(Command::Close), button);
}

// Builds a page the first time it is needed. A page already built, or never deferred, has no entry
// and is left alone, so every tab change may call this.
void TreatmentScreen::buildPendingPage(int page) {
    const auto build = m_pending.find(page);
    if (build == m_pending.end())
        return;
    // The function is copied and its entry erased before it runs. A nested request for the same
    // page then finds nothing and cannot build it twice, and the copy stays valid after the erase.
    const std::function<void()> run = build.value();
    m_pending.erase(build);
    run();
}

void TreatmentScreen::buildAllPages() {
    // Ends because each call removes the entry it was given, even before building it.
    while (!m_pending.isEmpty())
        buildPendingPage(m_pending.firstKey());
}

QToolBar* TreatmentScreen::productBar() {
    // The bar is created together with the product page, so the pending pages are built before the
    // pointer is returned.
    buildAllPages();
    return m_productBar;
}

// Fills the screen: practitioner names, then the card, the service lines and the product lines. A
// failure to read the names is only reported, but a dataset that does not open ends the method
// with false, and the later steps are left undone.
bool TreatmentScreen::openScreen() {
    // Set before anything can fail, so that showEvent() does not start a second attempt after an
    // explicit call that returned false.
    m_opened = true;
    QStringList staff;
    QString error;
    if (!practitionerNames(m_dm.database(), &staff, &error))
        messages().error(error);
    if (auto* offered = qobject_cast<QComboBox*>(lineEditor(QStringLiteral("PERSONEL")))) {
        // Offered, not chosen: the first name added must not become the line's practitioner.
        const QSignalBlocker quiet(offered);
        // The text is saved and put back around addItems(), which may select the first entry of an
        // empty combo box.
        const QString shown = offered->currentText();
        offered->addItems(staff);
        offered->setEditText(shown);
    }
    // The card opens before the lines because onNew() and updateHeader() take the customer's code
    // and name from it.
    if (!m_header->open())
        return false;
    if (!load())
        return false;
    if (!m_products->open())
        return false;
    // A customer without product sales starts with a new product line, so the product page has a
    // row to type into.
    if (m_products->isEmpty())
        m_products->append();
    // Index 2 is the treatment page; it has to change if a tab is ever added before it.
    m_upper->setCurrentIndex(2);
    if (QWidget* w = lineEditor(QStringLiteral("ODEMETURU")))
        w->setFocus(Qt::OtherFocusReason);
    updateHeader();
    return true;
}

void TreatmentScreen::showEvent(QShowEvent* event) {
    // A screen opened by code before it is shown is not loaded again, and showing it a second time
    // does not reload it either.
    if (!m_opened)
        openScreen();
    RecordScreen::showEvent(event);
}

// Finds the editor of a column in one group of forms. If the built pages do not have it, all
// pending pages are built and the search runs once more.
QWidget* TreatmentScreen::editorIn(const QList<ui::FormView*>& forms, const QString& column) const {
    // The pages built so far first: asking for an editor of the treatment page builds nothing.
    for (ui::FormView* f : forms)
        if (QWidget* w = f->editor(column))
            return w;
    if (m_pending.isEmpty())
        return nullptr;
    const_cast<TreatmentScreen*>(this)->buildAllPages();
    // The list is a reference to the member that addForm() appends to, so the second search sees
    // the new forms. Nothing is pending by then, so an unknown column ends with a null pointer
    // instead of another round.
    return editorIn(forms, column);
}

QWidget* TreatmentScreen::lineEditor(const QString& column) const {
    return editorIn(m_lineForms, column);
}

QWidget* TreatmentScreen::cardEditor(const QString& column) const {
    return editorIn(m_cardForms, column);
}

QWidget* TreatmentScreen::productEditor(const QString& column) const {
    return editorIn(m_productForms, column);
}

// Gives a new line its customer, date, states and user. The values go through setValue(), so
// lineChanged() reacts to them: a date of 15 March, for example, also sets MAY to 3 and OZELKOD to
// "Mart".
void TreatmentScreen::onNew() {
    ui::Dataset& d = dataset();
    d.setValue(QStringLiteral("KARTID"), m_customer);
    // The code is stored as text, but a missing one stays null instead of turning into an empty
    // string.
    d.setValue(QStringLiteral("UYENO"),
               m_header->value(QStringLiteral("CARIKODU")).isNull()
                   ? QVariant()
                   : QVariant(m_header->value(QStringLiteral("CARIKODU")).toString()));
    d.setValue(QStringLiteral("ADI"), m_header->value(QStringLiteral("ADI")));
    d.setValue(QStringLiteral("SOYADI"), m_header->value(QStringLiteral("SOYADI")));
    d.setValue(QStringLiteral("ISLEMTAR"), QDate::currentDate());
    d.setValue(QStringLiteral("ODEME"), QStringLiteral("Ödendi"));
    d.setValue(QStringLiteral("ISLEMTUR"), QStringLiteral("Nakit"));
    d.setValue(QStringLiteral("SONUC"), QStringLiteral("İşlem Tamamlandı"));
    d.setValue(QStringLiteral("DURUMU"), sessionLabel(1));
    d.setValue(QStringLiteral("PARABIRIMI"), QStringLiteral("TL"));
    d.setValue(QStringLiteral("TUR"), QStringLiteral("Borç"));
    d.setValue(QStringLiteral("KULLANICI"), m_dm.UserFullName);
    d.setValue(QStringLiteral("ISLEMTIPI"), m_kind.serviceKind);
    // Applied last, so a kind can replace any of the defaults above.
    for (const ColumnValue& v : m_kind.newLine)
        d.setValue(v.column, v.value);
}

// Fills a new product line for this customer as a paid cash sale of one piece in TL. Unlike a
// service line it stores the full name in one column, CINSI, and the customer's id as text.
void TreatmentScreen::onNewProduct() {
    ui::Dataset& p = *m_products;
    const QString name = (m_header->value(QStringLiteral("ADI")).toString() + QLatin1Char(' ') +
                          m_header->value(QStringLiteral("SOYADI")).toString())
                             .trimmed();
    const LineValues defaults = {{"KARTID", QString::number(m_customer.toLongLong())},
                                 {"CINSI", name.isEmpty() ? QVariant() : QVariant(name)},
                                 {"TARIHI", QDate::currentDate()},
                                 {"ODEMESEKLI", QStringLiteral("Nakit")},
                                 {"ISLEMAD", QStringLiteral("Ürün Çıkış İşlemi")},
                                 {"ISLEMTIPI", QStringLiteral("Çıkış")},
                                 {"DURUMU", QStringLiteral("Ödendi")},
                                 {"ISLEMTURU", m_kind.serviceKind},
                                 {"BIRIMI", QStringLiteral("TL")},
                                 {"MIKTAR", 1.0}};
    // Columns the kind wants to leave empty are skipped altogether, so they are not written even
    // as null.
    for (const ColumnValue& v : defaults)
        if (!m_kind.productLeftEmpty.contains(v.column))
            p.setValue(v.column, v.value);
}

// Keeps the derived columns of a line in step with the one just changed: the month with the date,
// paid amount and remainder with the charge triggers, and the screen title with the name.
void TreatmentScreen::lineChanged(const QString& column) {
    // True while this class writes a derived amount itself, so the signals from those writes end
    // here.
    if (m_settingCharge)
        return;
    ui::Dataset& d = dataset();
    if (column == QLatin1String("ISLEMTAR")) {
        // Every kind keeps the month with the date, so the monthly lists never miss a line.
        const LineMonth m = lineMonth(d.value(column).toDate());
        // A cleared or invalid date leaves the former month in place.
        if (m.isValid()) {
            d.setValue(QStringLiteral("MAY"), m.number);
            d.setValue(QStringLiteral("OZELKOD"), m.name);
        }
    }
    // The editing check keeps signals that arrive outside an edit from rewriting the stored
    // amounts.
    if (chargeTriggers().contains(column) && d.isEditing()) {
        // All inputs are read afresh from the line, so it does not matter which trigger fired.
        // With price 100, VAT 18, no discount, TL and a debt of 150, TUTAR becomes 118 and
        // KALANTUTAR 32.
        const Charge c = LineCharge({d.value("FIYATI"), d.value("KDV"), d.value("ISKONTO"),
                                     d.value("PARABIRIMI").toString(), d.value("KUR"), d.value("BORCTUTAR")});
        m_settingCharge = true;
        d.setValue(QStringLiteral("TUTAR"), c.paid);
        d.setValue(QStringLiteral("KALANTUTAR"), c.remainder);
        m_settingCharge = false;
    }
    if (column == QLatin1String("ADI") || column == QLatin1String("SOYADI"))
        updateHeader();
}

void TreatmentScreen::productChanged(const QString& column) {
    ui::Dataset& p = *m_products;
    // Only the columns that the product rule depends on count, and only during an edit, as for the
    // service line.
    if (!productAmountTriggers().contains(column) || !p.isEditing())
        return;
    const ProductAmount a = LineAmount({p.value("FIYATI"), p.value("KDV"), p.value("ISKONTO"),
                                        p.value("BIRIMI").toString(), p.value("KUR"), p.value("MIKTAR")});
    p.setValue(QStringLiteral("TUTAR"), a.total);
}

// Returns the message that refuses the save, or an empty string to allow it. On the way it
// corrects the month and the remainder, so a line can be altered by being validated.
QString TreatmentScreen::validate() {
    ui::Dataset& d = dataset();
    // Only kinds that need a name insist on it, and then both first name and surname must be
    // filled.
    if (m_kind.needsName && (isEmptyText(d.value("ADI")) || isEmptyText(d.value("SOYADI"))))
        return kNameRequired;
    const LineMonth m = lineMonth(d.value("ISLEMTAR").toDate());
    // Catches a line whose stored month does not match its date although the date was not changed
    // in this edit. A line without a valid date is left as it is.
    if (m.isValid() && d.value("MAY").toInt() != m.number) {
        d.setValue(QStringLiteral("MAY"), m.number);
        d.setValue(QStringLiteral("OZELKOD"), m.name);
    }
    // A stored line always holds its remainder, also one read with a stale one.
    if (d.isEditing()) {
        // Computed from the TUTAR the line already holds; the charge itself is not recalculated
        // here. An empty debt counts as 0, so the remainder is then minus the paid amount.
        const double remainder = number(d.value("BORCTUTAR")) - number(d.value("TUTAR"));
        // A null is tested separately because number() would read it as 0 and take it for a
        // settled line. The value is written only when it differs.
        if (d.value("KALANTUTAR").isNull() || number(d.value("KALANTUTAR")) != remainder) {
            m_settingCharge = true;
            d.setValue(QStringLiteral("KALANTUTAR"), remainder);
            m_settingCharge = false;
        }
    }
    return {};
}

// Shows the kind's title and the customer. The name on the current line comes first, and the
// card's name stands in when there is no line or it has no name.
void TreatmentScreen::updateHeader() {
    const ui::Dataset& d = dataset();
    QString name = (d.value("ADI").toString() + QLatin1Char(' ') + d.value("SOYADI").toString()).trimmed();
    if (name.isEmpty())
        name = (m_header->value("ADI").toString() + QLatin1Char(' ') + m_header->value("SOYADI").toString())
                   .trimmed();
    m_title->setText(m_kind.title + QStringLiteral("   ") + name);
}

void TreatmentScreen::pickService(const db::Row& service) {
    ui::Dataset& d = dataset();
    // Must come before the values are set: lineChanged() recalculates the charge only during an
    // edit, so the remainder would otherwise keep its old value.
    if (!d.isEditing())
        d.edit();
    // The order from PickService() matters, as each trigger recalculates the line and BORCTUTAR
    // comes last. A price of 200 with VAT 18 in TL ends with 236 as debt and as paid amount and a
    // remainder of 0; in another currency TUTAR is recalculated with the line's rate.
    for (const ColumnValue& v : PickService(serviceFromRow(service), m_kind.pickVariant))
        d.setValue(v.column, v.value);
    if (QWidget* w = lineEditor(QStringLiteral("ODEMETURU")))
        w->setFocus(Qt::OtherFocusReason);
}

// Adds a region on a new line of the memo. The same region can be added twice, as existing entries
// are not compared.
void TreatmentScreen::addRegion(const QString& region) {
    ui::Dataset& d = dataset();
    const QString current = d.value(kRegions).toString();
    const QString regions = current.isEmpty() ? region : current + QLatin1Char('\n') + region;
    // The line break counts too: 60 characters, a break and 60 more make 121, one too many. The
    // test comes before edit(), so a refused region does not put the line into editing.
    if (regions.size() > kRegionsLength) {
        messages().warning(
            QStringLiteral("\"Uygulanan Bölge\" alanına en fazla %1 karakter sığar; \"%2\" eklenmedi.")
                .arg(kRegionsLength)
                .arg(region));
        return;
    }
    if (!d.isEditing())
        d.edit();
    d.setValue(kRegions, regions);
}

// Copies the picked product card into the product line, starting an edit if needed so that
// productChanged() can work out the total. The focus then moves to the quantity, which the user is
// likely to enter next.
void TreatmentScreen::pickProduct(const db::Row& card) {
    ui::Dataset& p = *m_products;
    if (!p.isEditing())
        p.edit();
    for (const ColumnValue& v : productCopy(card))
        p.setValue(v.column, v.value);
    if (QWidget* w = productEditor(QStringLiteral("MIKTAR")))
        w->setFocus(Qt::OtherFocusReason);
}

void TreatmentScreen::openCatalogue() {
    Tfrmturtanim catalogue(m_dm, this);
    catalogue.exec();
}

// Asks for a session plan and turns it into lines. The dialog's result code is not looked at; what
// counts is the session count left in m_dm once it has closed.
void TreatmentScreen::createSessions() {
    // Unsaved work on the current line is settled first, because the dataset is refreshed after
    // the sessions are stored. If that does not succeed, no plan is asked for.
    if (!dataset().postPending())
        return;
    // The plan lives in m_dm and outlasts the dialog, so it is cleared first to keep an earlier
    // plan from being carried out again.
    m_dm.clearPlan();
    // A dialog function, when set, takes the place of the built-in one and has to leave its plan
    // in m_dm just the same.
    if (m_planDialog) {
        m_planDialog(m_dm, this);
    } else {
        Tfrmtaksit plan(m_dm, this);
        plan.exec();
    }
    createPlannedSessions();
}

// Creates the lines of the plan held in m_dm. Returns true only when they were stored; no planned
// sessions and a database error both give false, but only the error shows a message.
bool TreatmentScreen::createPlannedSessions() {
    if (m_dm.PlanSessionCount <= 0)
        return false;
    // Name and code are copied into every line, so the card is read again to take them as they are
    // stored now.
    m_header->refresh();
    const CustomerCopy customer{
        m_customer,
        m_header->value("CARIKODU").isNull() ? QVariant() : QVariant(m_header->value("CARIKODU").toString()),
        m_header->value("ADI"), m_header->value("SOYADI")};
    // The values are matched to the fields of Plan by position, so their order must follow the
    // struct; several neighbours are of the same type and would be swapped without a compile
    // error.
    const Plan plan{m_dm.PlanSessionCount, m_dm.PlanFirstDate,       m_dm.PlanDayInterval,
                    m_dm.PlanUnitPrice,    m_dm.PlanVatPercent,      m_dm.PlanDiscountPercent,
                    m_dm.PlanPoints,       m_dm.PlanDurationMinutes, m_dm.PlanSessions,
                    m_dm.PlanTotal,        m_dm.PlanServiceCode,     m_dm.PlanServiceName,
                    m_dm.PlanStaff,        m_dm.PlanPaymentState,    m_dm.PlanCurrency};
    QList<LineValues> lines;
    int n = 0;
    // The number goes up with each date, so three sessions seven days apart from 1 March become
    // "1. Seans" on the 1st, "2. Seans" on the 8th and "3. Seans" on the 15th.
    for (const QDate& date : planSessionDates(plan.firstDate, plan.sessionCount, plan.dayInterval))
        lines.append(
            planLine(plan, ++n, date, customer, {m_kind.serviceKind, m_kind.planExtra}, m_dm.UserFullName));
    QString error;
    // The whole course is handed over in one call instead of line by line, with a single result to
    // test.
    if (!createPlanLines(m_dm.database(), lines, &error)) {
        messages().error(error);
        return false;
    }
    // The new lines were written past the dataset, which shows them only after reading again.
    dataset().refresh();
    return true;
}

// Reads the rows for the two list printouts from the database, so they show stored lines and not
// an edit in progress. After an error it still returns its data, and preview() stops if that is
// empty.
reports::ReportData TreatmentScreen::printSource() {
    reports::ReportData d;
    QString error;
    if (!printLines(m_dm.database(), m_kind, m_customer, &d.columns, &d.rows, &error))
        messages().error(error);
    return d;
}

void TreatmentScreen::preview(const reports::ReportTemplate& tpl, const reports::ReportData& data) {
    // With no rows nothing opens, not even an empty page.
    if (data.isEmpty())
        return;
    // A previewer function, when set, receives the template and the rows in place of the dialog.
    if (m_previewer) {
        m_previewer(tpl, data);
        return;
    }
    reports::ReportPreviewDialog dialog(tpl, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()),
                                        this);
    dialog.setMessages(messages());
    // The dialog is shown only if its preparation succeeds.
    if (dialog.prepare())
        dialog.exec();
}

void TreatmentScreen::printOperationList() {
    const PrintJob job = operationList(m_kind, printSource());
    preview(job.tpl, job.data);
}

void TreatmentScreen::printStatement() {
    const PrintJob job = accountStatement(m_kind, printSource());
    preview(job.tpl, job.data);
}

// Prints the receipt of the current line from the dataset and not from the database, so values
// typed but not yet saved appear on it.
void TreatmentScreen::printReceipt() {
    const ui::Dataset& d = dataset();
    // A line being edited may be printed even when it has no row index yet; with neither a row nor
    // an edit there is nothing to print.
    if (d.currentRow() < 0 && !d.isEditing())
        return;
    QVariantMap line;
    for (const QString& c : d.columns())
        line.insert(c, d.value(c));
    QVariantMap card;
    // The name comes from the line, not from the customer card, so the receipt names the person
    // recorded with this service.
    card.insert(QStringLiteral("ADI"), d.value("ADI"));
    card.insert(QStringLiteral("SOYADI"), d.value("SOYADI"));
    const PrintJob job = paymentReceipt(line, card, QDateTime::currentDateTime());
    preview(job.tpl, job.data);
}

// Common path of the two card forms: reads the card row, passes it to the given builder and
// previews the result. A failed read is reported and ends here, and a missing card ends quietly,
// so the builder always gets a card row.
void TreatmentScreen::printCardForm(PrintJob (*form)(const TreatmentKind&, const reports::ReportData&)) {
    reports::ReportData card;
    QString error;
    if (!printCard(m_dm.database(), m_kind, m_customer, &card.columns, &card.rows, &error)) {
        messages().error(error);
        return;
    }
    if (card.isEmpty())
        return;
    const PrintJob job = form(m_kind, card);
    preview(job.tpl, job.data);
}

void TreatmentScreen::printInterviewForm() {
    printCardForm(&interviewForm);
}

void TreatmentScreen::printConsentForm() {
    printCardForm(&consentForm);
}

} // namespace treatments
