/*
 * Runs the screen on which one customer's treatment lines, card answers and product sales are
 * typed, saved, planned as sessions and printed, for the kind of treatment described by a
 * TreatmentKind. Three datasets carry it: the lines, the customer's card saved together with them,
 * and the product lines with a command bar of their own. Editors write into a dataset, whose
 * fieldChanged signal leads back to recalculate amounts and texts. The constructor only builds
 * datasets and pages; the data is read at the first show, the card first, since new lines copy
 * from it. Prints read stored rows, so typed work is settled before receipts and forms.
 */
#include "treatments/TreatmentScreen.h"

#include "audit/HealthReads.h"
#include "consent/ConsentGroup.h"
#include "reports/ReportPreview.h"
#include "rules/LineAmount.h"
#include "rules/Money.h"
#include "session/Tdm.h"
#include "treatments/ServiceStore.h"
#include "treatments/Tfrmtaksit.h"
#include "treatments/Tfrmturtanim.h"
#include "treatments/TreatmentPrints.h"
#include "treatments/TreatmentStore.h"
#include "ui/Formats.h"
#include "ui/PopupPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

using ui::Command;
using ui::Editor;
using ui::Field;
using ui::Format;
using ui::GridColumn;
using ui::Section;

namespace treatments {

namespace {

// Returned by validate when the kind requires a name and the line's ADI or SOYADI holds nothing
// but blanks.
const QString kNameRequired = QStringLiteral("Lütfen Üye Adı, Soyadı Boş Geçmeyiniz!");
// One constant serves both the editor's field in treatmentPage and the writes of addRegion, so
// that the two cannot drift to different columns.
const QString kRegions = QStringLiteral("BOLGELER");
// The most characters addRegion lets the regions text grow to, the line breaks between regions
// included.
const int kRegionsLength = 120;

// The columns of the lower grid of treatment lines. TUTAR and KALANTUTAR are results written by
// lineChanged, while BORCTUTAR can also be typed on the treatment page.
QList<GridColumn> lineColumns() {
    return {{.column = "ISLEMTAR", .caption = " ", .format = Format::Date, .width = 80},
            {.column = "ODEMEAD", .caption = "Hizmet Adı", .width = 170},
            {.column = "PERSONEL", .caption = "Uygulayan Kişi", .width = 110},
            {.column = "BOLGELER", .caption = "Uygulanan Bölge", .width = 140},
            {.column = "DURUMU", .caption = "Seans", .width = 80},
            {.column = "SURE", .caption = "Süre", .format = Format::Number, .width = 80},
            {.column = "PUAN", .caption = "Puan", .format = Format::Number, .width = 80},
            // The price is in the line's currency; debt, paid amount and remainder are lira.
            {.column = "FIYATI",
             .caption = "Fiyatı",
             .format = Format::Money,
             .width = 80,
             .currencyColumn = "PARABIRIMI"},
            {.column = "KDV", .caption = "Kdv %", .format = Format::Number, .width = 80},
            {.column = "ISKONTO", .caption = "İnd %", .format = Format::Number, .width = 80},
            {.column = "KUR", .caption = "Kur", .format = Format::Number, .width = 80},
            {.column = "BORCTUTAR", .caption = "Borç Tutar", .format = Format::Money, .width = 80},
            {.column = "TUTAR", .caption = "Ödenen Tutar", .format = Format::Money, .width = 80},
            {.column = "KALANTUTAR", .caption = "Kalan", .format = Format::Money, .width = 80},
            {.column = "ODEME", .caption = "İşlem Durumu", .width = 80}};
}

// The columns of the product lines' grid. Only FIYATI names a currency column, BIRIMI, because the
// unit price is typed in the currency chosen on the product line; TUTAR is the total that
// productChanged writes.
QList<GridColumn> productGridColumns() {
    return {{.column = "TARIHI", .caption = "İşlem Tarihi", .format = Format::Date, .width = 80},
            {.column = "URUNAD", .caption = "Ürün Adı", .width = 170},
            {.column = "MARKA", .caption = "Marka", .width = 80},
            {.column = "MODEL", .caption = "Model", .width = 80},
            {.column = "ODEMESEKLI", .caption = "Ödeme Şekli", .width = 80},
            {.column = "DURUMU", .caption = "Ödeme Durumu", .width = 80},
            {.column = "MIKTAR", .caption = "Miktarı", .format = Format::Number, .width = 80},
            {.column = "FIYATI",
             .caption = "Fiyatı",
             .format = Format::Money,
             .width = 80,
             .currencyColumn = "BIRIMI"},
            {.column = "KDV", .caption = "Kdv %", .format = Format::Number, .width = 80},
            {.column = "ISKONTO", .caption = "İnd %", .format = Format::Number, .width = 80},
            {.column = "KUR", .caption = "Kur", .format = Format::Number, .width = 80},
            {.column = "TUTAR", .caption = "Tutar", .format = Format::Money, .width = 80}};
}

// Null, an empty string and a text of spaces alone all count as empty, so a name of "   " does not
// pass validate.
bool isEmptyText(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// The customer is taken from dm.CustomerId once and kept in m_customer, so the screen stays on
// that customer even if the shared data module moves to another. m_lines is simply the base
// class's dataset under a name that recordOf and the editor lookups can use.
TreatmentScreen::TreatmentScreen(Tdm& dm, const TreatmentKind& kind, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), lineSpec(kind, dm.CustomerId.toLongLong()), parent),
      m_dm(dm), m_kind(kind), m_customer(dm.CustomerId.toLongLong()), m_lines(&dataset()) {
    setObjectName(kind.className);
    setWindowTitle(kind.title);
    setSavedMessage(kind.savedMessage);
    // New lines get their SIRA from a number key on the BORC table. The product dataset below has
    // its own key on STOKHAREKETLERI, so the two kinds of line are numbered independently.
    dataset().setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("BORC"), QStringLiteral("SIRA")));
    setNewRecordFocus(QStringLiteral("ODEMETURU"));

    m_header = new ui::Dataset(dm.database(), dm.messages(), headerSpec(kind, m_customer), this);
    // The product lines are a separate dataset and are not joined to the save of line and card:
    // they are stored by the "Ürün Kaydet" command of their own bar.
    m_products = new ui::Dataset(dm.database(), dm.messages(), productSpec(m_customer), this);
    m_products->setNewKey(
        ui::Dataset::nextNumberKey(QStringLiteral("STOKHAREKETLERI"), QStringLiteral("SIRA")));
    m_products->setOnNew([this] { onNewProduct(); });
    // The card's pages (pre-interview, wishes, result) are stored in the line's unit of work:
    // "Bilgileri Kaydet" stores both or neither.
    dataset().saveTogetherWith(*m_header);
    watchPending(*m_header);
    watchPending(*m_products);

    // A line or a product line is stored only while the customer's card is: the same unit holds
    // the card, so that a card another workstation deletes meanwhile takes no line with it.
    dataset().setPostExtra([this](db::Work& w) { holdCustomer(w, m_customer); });
    m_products->setPostExtra([this](db::Work& w) { holdCustomer(w, m_customer); });

    connect(&dataset(), &ui::Dataset::fieldChanged, this, [this](const QString& c) { lineChanged(c); });
    // Moving to another row restarts the debt's reference factor from that row's own currency and
    // rate. Without this, a rate changed on the new row would convert its debt from the factor of
    // the row left behind.
    connect(&dataset(), &ui::Dataset::currentChanged, this, [this] {
        const ui::Dataset& d = dataset();
        m_debtFactor = rules::liraFactor(d.value("PARABIRIMI").toString(), d.value("KUR"));
        updateHeader();
        explainPaid();
    });
    connect(m_products, &ui::Dataset::fieldChanged, this, [this](const QString& c) { productChanged(c); });
    // An answer typed on the card's pages makes the line pending too, so that "Bilgileri Kaydet"
    // (which stores both) is offered.
    connect(m_header, &ui::Dataset::fieldChanged, this, [this] {
        // edit() is called only when a line exists and is not being edited yet. With no current
        // row there is nothing to make pending, and a line already in edit or newly added keeps
        // its state.
        if (!dataset().isEditing() && dataset().currentRow() >= 0)
            dataset().edit();
    });
    // Must exist before layout() runs below, because productPage hands this pointer to the product
    // command bar.
    m_productCommands = new ui::RecordController(*m_products, dm.messages(), this);
    m_productCommands->setSavedMessage(QStringLiteral("Bilgiler Kayıt Edildi"));

    setCommands({{Command::First, "İlk Kayıt"},
                 {Command::Previous, "Önceki kayıt"},
                 {Command::Next, "Sonraki Kayıt"},
                 {Command::Last, "Son Kayıt"},
                 {.caption = "Seans Oluştur", .run = [this] { createSessions(); }, .name = "createSessions"},
                 {Command::New, "Yeni Kayıt"},
                 {Command::Save, "Bilgileri Kaydet"},
                 {Command::Delete, "Üye Kaydını Sil"},
                 {.caption = "Raporlar {Dökümler}",
                  .menu = {{"Müşteri İşlem Listesi", [this] { printOperationList(); }},
                           {"Ön Görüşme Formu", [this] { printInterviewForm(); }, kind.interviewForm},
                           {"Cari Hesap Ekstresi", [this] { printStatement(); }},
                           {"Ödeme Makbuzu", [this] { printReceipt(); }},
                           {"Onay Formu", [this] { printConsentForm(); }, kind.consentForm}},
                  .name = "reports"},
                 {Command::Close, "Kapat"}});

    // updateHeader writes to this label without a null check, so it has to be created before the
    // first row becomes current.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("header"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_title->setFont(big);
    body()->addWidget(m_title);
    // layout() also creates widgets that methods use later, such as m_paidExplanation and
    // m_regionPicker, and upperPages() looks its tabs up in m_card. Nothing that touches the pages
    // may therefore run before this line.
    m_card = addCard(layout());
    // The lines' list to a spreadsheet from the report menu, as from the list's own context menu.
    if (QMenu* reports = commandBar()->menu(QStringLiteral("reports")); reports && lineGrid()) {
        reports->addSeparator();
        reports->addActions(lineGrid()->exportActions());
    }
    // The line's page is on top from the start, so that no other page is built before it is chosen.
    upperPages()->setCurrentWidget(m_card->part(QStringLiteral("treatmentPage")));
    // Each opening of the customer's pre-interview page is a read of health data, recorded.
    auto reads = std::make_shared<audit::HealthReads>(m_dm.database(), m_dm.messages());
    // Connected only after the treatment page was put on top, so that this first choice is not
    // reported as a page opening. The shared pointer in the lambda keeps the recorder alive as
    // long as the connection. Pages other than the interview are passed on as an empty title,
    // which tells the recorder that the health page is no longer the one shown.
    connect(upperPages(), &QTabWidget::currentChanged, this, [this, reads](int page) {
        const QString title = upperPages()->tabText(page);
        reads->shown(int(m_customer.toLongLong()), title == m_kind.interview.title ? title : QString());
    });
    resize(1180, 820);
}

TreatmentScreen::~TreatmentScreen() = default;

// The screen as data: the upper pages (the kind's questions, its notes, the line, the kind's own
// pages, the product sale, the result), the grids of the lines and of the product lines below. The
// line's page is built at once, every other page when first shown.
Section TreatmentScreen::layout() {
    // The order of push_back is the order of the tabs: interview, wishes, treatment, the kind's
    // extra pages, product sale, result.
    std::vector<Section> upper;
    Section interview = questions(m_kind.interview);
    // The health answers are asked on the customer's explicit consent: a notice says when none is
    // recorded (it informs, the page stays usable).
    interview.column.insert(interview.column.begin(), {.make = [this](QWidget* parent) {
                                // Made when the interview page is first built, as the page is
                                // lazy; until then m_healthNotice points to no notice made here,
                                // so code using it elsewhere has to allow for that.
                                m_healthNotice = new consent::HealthConsentNotice(m_dm, parent);
                                m_healthNotice->setCustomer(int(m_customer.toLongLong()));
                                return m_healthNotice;
                            }});
    upper.push_back(std::move(interview));
    upper.push_back(memoPage(m_kind.wishes, QStringLiteral("Müşterinin İstek ve Şikayetleri")));
    upper.push_back(treatmentPage());
    for (const KindPage& p : m_kind.extraPages)
        upper.push_back(questions(p));
    upper.push_back(productPage());
    upper.push_back(memoPage(m_kind.result, m_kind.resultPage));
    // The names given here are looked up as plain strings: "upperPages" and "lowerPages" by the
    // accessors below, "productGrid" by the product page. Renaming one means changing its lookups
    // too.
    return {.column = {{.pages = std::move(upper), .stretch = 5, .name = "upperPages"},
                       {.pages = {{.title = "İşlem Detayı",
                                   .grid = lineColumns(),
                                   .footers = {{.caption = "Ödenen Tutar", .column = "TUTAR"},
                                               {.caption = "Borç Tutar", .column = "BORCTUTAR"},
                                               {.caption = "Kalan", .column = "KALANTUTAR"}},
                                   .name = "lineGrid"},
                                  {.title = "Ürün Satış Detayı",
                                   .dataset = m_products,
                                   .lazy = true,
                                   .grid = productGridColumns(),
                                   .footers = {{.caption = "Tutar", .column = "TUTAR"}},
                                   .name = "productGrid"}},
                        .stretch = 2,
                        .name = "lowerPages"}}};
}

// Translates a kind's declaration of where a field is stored into the dataset that holds it:
// Record::Card means the customer's card, any other value the treatment line.
ui::Dataset* TreatmentScreen::recordOf(Record record) const {
    return record == Record::Card ? m_header : m_lines;
}

// Turns a kind's list of questions into a lazy, scrolling page: one titled section per group, and
// within it one form for each unbroken run of fields stored in the same record. The order the kind
// gave is kept, since fields are never regrouped across a run.
Section TreatmentScreen::questions(const KindPage& page) const {
    // A page of several memos (the day's meals, the drug lists) gives each a few lines, so that all
    // of them show.
    int memoCount = 0;
    // Counted over the whole page before any form is made, because the height of a memo in the
    // first group depends on whether a later group holds another one.
    for (const FieldGroup& g : page.groups)
        for (const KindField& f : g.fields)
            memoCount += f.field.editor == Editor::Memo ? 1 : 0;
    std::vector<Section> groups;
    for (const FieldGroup& g : page.groups) {
        // Runs of fields bound to the same row make one form each. A long run of questions stands
        // in two columns, so that the answers sit beside their questions on a wide screen instead
        // of a long column; every form keeps to its own width, the room left stays after it.
        std::vector<Section> runs;
        for (int at = 0; at < g.fields.size();) {
            // A form is bound to one dataset, so a change of record ends the run. Two card fields,
            // a line field and a card field thus give three forms of 2, 1 and 1 fields. The inner
            // loop takes at least the field it starts on, so the outer one always advances.
            const Record record = g.fields.at(at).record;
            QList<Field> fields;
            for (; at < g.fields.size() && g.fields.at(at).record == record; ++at)
                fields.append(g.fields.at(at).field);
            const bool memos = std::any_of(fields.begin(), fields.end(),
                                           [](const Field& f) { return f.editor == Editor::Memo; });
            // On a page with several memos each memo gets 3 lines, and the other fields of the
            // same run get 0. A single memo on the page keeps the lines its kind asked for.
            if (memos && memoCount > 1)
                for (Field& f : fields)
                    f.lines = f.editor == Editor::Memo ? 3 : 0;
            // Seven or more fields without a memo stand in two columns; six stay in one. A run
            // holding a memo gets one column and gives up its own width, so that the text can use
            // the whole row.
            runs.push_back({.dataset = recordOf(record),
                            .fields = fields,
                            .columns = !memos && fields.size() > 6 ? 2 : 1,
                            .ownWidth = !memos});
        }
        groups.push_back({.title = g.title, .column = std::move(runs)});
    }
    return {.title = page.title,
            .lazy = true,
            .column = {{.column = std::move(groups), .scroll = true, .padded = true}}};
}

// Makes a page from a single memo of the card or of the line, whichever memo.record says. The
// caption is blank because the tab already shows the title; the title is given as the editor's
// name instead.
Section TreatmentScreen::memoPage(const KindMemo& memo, const QString& title) const {
    // The page is the memo: it fills it rather than standing as a strip at its top.
    return {
        .title = title,
        .dataset = recordOf(memo.record),
        .lazy = true,
        .fields =
            {{.column = memo.column, .caption = "", .editor = Editor::Memo, .name = title, .fills = true}},
        .padded = true};
}

// Describes the page of the current line: the service and its details on the left, the money and
// the note on the right. As a side effect it creates m_paidExplanation and, through serviceTools,
// the region picker, so it is meant to run once per screen.
Section TreatmentScreen::treatmentPage() {
    // The picker offers the services of this kind only. Column 0, the service number, is the value
    // it works with, while pickService fills the name, price and other columns from the same row.
    // A failed read is reported, and the picker gets the rows collected so far.
    ui::PickerSource services{
        .captions = {QStringLiteral("Hizmet No"), QStringLiteral("Hizmet Adı")},
        .load =
            [this] {
                QList<db::Row> rows;
                QString error;
                if (!servicesOf(m_dm.database(), m_kind.serviceKind, m_kind.pickerOrder, &rows, &error))
                    messages().error(error);
                return rows;
            },
        .valueColumn = 0,
        .picked = [this](const db::Row& service) { pickService(service); }};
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
    // The kind's own fields are placed between the fixed details and the regions memo, so a kind
    // adds boxes here without changing the screen.
    detail.append(m_kind.ownBoxes);
    detail.append({.column = kRegions, .caption = "Uygulanan Bölge", .editor = Editor::Memo, .lines = 3});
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
         .caption = "",
         .editor = Editor::Choice,
         .name = "Para Birimi",
         .values = lineCurrencies(),
         .width = 64,
         .besidePrevious = true},
        {.column = "KDV", .caption = "Kdv", .editor = Editor::Number},
        {.column = "ISKONTO", .caption = "İndirim", .editor = Editor::Number},
        {.column = "KUR", .caption = "Kur", .editor = Editor::Number},
        {.column = "KALANTUTAR", .caption = "Kalan", .editor = Editor::Money, .readOnly = true},
    };
    // Some kinds also show the calculated paid amount in lira after the remainder. It is read-only
    // because lineChanged overwrites TUTAR at each change of a column that affects the charge.
    if (m_kind.paidBesideRate)
        price.append({.column = "TUTAR",
                      .caption = "",
                      .editor = Editor::Money,
                      .name = "Ödenen Tutar",
                      .readOnly = true});
    // "Toplam Ödenen" is a price basis: the paid amount adds VAT, takes the discount off and
    // converts another currency. Said beside it, so the desk sees what will be counted paid.
    m_paidExplanation = new QLabel(this);
    m_paidExplanation->setObjectName(QStringLiteral("paidExplanation"));
    m_paidExplanation->setWordWrap(true);
    // Two columns: what was done on the left, the money and the note on the right, so that the
    // whole line shows on one screen without scrolling.
    return {.title = m_kind.treatmentPage,
            .row = {{.column = {{.title = "İşlem Detayı",
                                 .fields = detail,
                                 .columns = 2,
                                 .widget = serviceTools(),
                                 .narrowChoices = true}},
                     .stretch = 3},
                    {.column = {{.title = "İşlem Fiyat Detayı",
                                 .fields = price,
                                 .columns = 2,
                                 .widget = m_paidExplanation},
                                {.title = "Açıklama ve Detaylar",
                                 .fields = {{.column = "ACIKLAMA",
                                             .caption = "",
                                             .editor = Editor::Memo,
                                             .name = "Açıklama ve Detaylar",
                                             .lines = 3}}}},
                     .stretch = 2}},
            .name = "treatmentPage",
            .scroll = true,
            .padded = true};
}

// Under the line's details: the catalogue beside "Hizmet Türü" and the region picker, whose pick
// is added as a line of "Uygulanan Bölge".
QWidget* TreatmentScreen::serviceTools() {
    auto* tools = new QWidget(this);
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    auto* catalogue = new QPushButton(QStringLiteral("Hizmet Tanımı..."), tools);
    catalogue->setObjectName(QStringLiteral("catalogueButton"));
    // In a dialog, an auto-default push button can be triggered by Enter. Switching that off keeps
    // Enter in an input field from opening the catalogue.
    catalogue->setAutoDefault(false);
    connect(catalogue, &QPushButton::clicked, this, &TreatmentScreen::openCatalogue);
    m_regionPicker = new ui::PopupPicker(tools);
    m_regionPicker->setObjectName(QStringLiteral("regionPicker"));
    m_regionPicker->setCaptions({QStringLiteral("Bölgeler")});
    // Regions are read for this kind of service, apart from the line on screen. A failed read
    // shows its message and leaves the picker with what was read.
    m_regionPicker->setLoader([this] {
        QList<db::Row> rows;
        QString error;
        if (!regionsOf(m_dm.database(), m_kind.serviceKind, &rows, &error))
            messages().error(error);
        return rows;
    });
    // The picker is only a way to add: the chosen region goes into the line's memo and the picker
    // is emptied again, ready for the next one, also when addRegion refused the text for its
    // length.
    connect(m_regionPicker, &ui::PopupPicker::picked, this, [this](const db::Row& row) {
        addRegion(row.value(0).toString());
        m_regionPicker->setText({});
    });
    row->addWidget(catalogue);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Bölge Ekle"), tools));
    row->addWidget(m_regionPicker, 1);
    return tools;
}

// Describes the product sale page. Its command bar is tied to m_productCommands, so New, Delete
// and Save here act on the product lines and not on the treatment line that the screen's main bar
// serves.
Section TreatmentScreen::productPage() {
    // Column 1, the product name, is the picker's value, in line with the URUNAD field it is
    // attached to. The rest of the card is copied to the line by pickProduct.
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
                           .valueColumn = 1,
                           .picked = [this](const db::Row& card) { pickProduct(card); }};
    return {
        .title = "Ürün Satış İşlemi",
        .dataset = m_products,
        .lazy = true,
        .shows = "productGrid",
        .column =
            {{.commands = {{Command::First, "İlk Kayıt"},
                           {Command::Previous, "Önceki"},
                           {Command::Next, "Sonraki"},
                           {Command::Last, "Son Kayıt"},
                           {Command::New, "Yeni Ürün Ekle"},
                           {Command::Delete, "Ürün Sil"},
                           {Command::Save, "Ürün Kaydet"}},
              .controller = m_productCommands,
              .name = "productBar"},
             {.fields =
                  {{.column = "TARIHI", .caption = "İşlem Tarihi", .editor = Editor::Date},
                   {.column = "ISLEMAD", .caption = "İşlem", .readOnly = true},
                   {.column = "URUNAD", .caption = "Ürün Adı", .editor = Editor::Picker, .picker = cards},
                   {.column = "SIRA", .caption = "Sıra", .editor = Editor::Number, .readOnly = true},
                   {.column = "MARKA", .caption = "Marka"},
                   {.column = "MODEL", .caption = "Model"},
                   {.column = "BARKODU", .caption = "Barkodu"},
                   {.column = "SERINO", .caption = "Seri No"}},
              .columns = 2},
             {.title = "Ürün Fiyat Detayı",
              .fields = {{.column = "ODEMESEKLI",
                          .caption = "Ödeme Şekli",
                          .editor = Editor::Choice,
                          .values = paymentMethods()},
                         {.column = "DURUMU",
                          .caption = "Ödeme Durumu",
                          .editor = Editor::Choice,
                          .values = paymentStates()},
                         {.column = "FIYATI", .caption = "Fiyatı", .editor = Editor::Money},
                         {.column = "BIRIMI",
                          .caption = "Para Birimi",
                          .editor = Editor::Choice,
                          .values = lineCurrencies()},
                         {.column = "KDV", .caption = "Kdv", .editor = Editor::Number},
                         {.column = "ISKONTO", .caption = "İndirim", .editor = Editor::Number},
                         {.column = "KUR", .caption = "Kur", .editor = Editor::Number},
                         {.column = "MIKTAR", .caption = "Miktarı", .editor = Editor::Number},
                         {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money, .readOnly = true}},
              .columns = 3}},
        .name = "productPage",
        .padded = true};
}

// Valid only once the constructor has set m_card. The accessor itself does no null check.
QTabWidget* TreatmentScreen::upperPages() const {
    return m_card->pages(QStringLiteral("upperPages"));
}

QTabWidget* TreatmentScreen::lowerPages() const {
    return m_card->pages(QStringLiteral("lowerPages"));
}

// Looked up by name because the position depends on the kind: interview, wishes and treatment take
// 0 to 2, so the product page is at 3 without extra pages and at 5 with two of them.
int TreatmentScreen::productPageIndex() const {
    return upperPages()->indexOf(m_card->part(QStringLiteral("productPage")));
}

// The dataset is part of the lookup because column names repeat: SIRA, KDV, KUR and TUTAR exist on
// the treatment line and on the product line. These three methods differ only in the dataset they
// search.
QWidget* TreatmentScreen::lineEditor(const QString& column) const {
    return m_card->editor(column, m_lines);
}

QWidget* TreatmentScreen::cardEditor(const QString& column) const {
    return m_card->editor(column, m_header);
}

QWidget* TreatmentScreen::productEditor(const QString& column) const {
    return m_card->editor(column, m_products);
}

// Reads the screen's data in a fixed order: practitioners, card, lines, products. The card comes
// before the lines because onNew copies the customer's number and name from it. A failure to read
// the practitioners is only reported, as the names can still be typed; a failure of one of the
// three datasets returns false.
bool TreatmentScreen::openScreen() {
    // Set before anything is read, so that one instance tries to open only once, also when the
    // attempt fails and the window is shown again before it closes.
    m_opened = true;
    QStringList staff;
    QString error;
    if (!practitionerNames(m_dm.database(), &staff, &error))
        messages().error(error);
    if (auto* offered = qobject_cast<QComboBox*>(lineEditor(QStringLiteral("PERSONEL")))) {
        // Offered, not chosen: the first name added must not become the line's practitioner.
        const QSignalBlocker quiet(offered);
        // Qt selects the first item when items are added to an empty combo box, which replaces the
        // text in its edit field. The text is therefore kept here and put back after the names are
        // added.
        const QString shown = offered->currentText();
        offered->addItems(staff);
        offered->setEditText(shown);
    }
    if (!m_header->open())
        return false;
    if (!load())
        return false;
    if (!m_products->open())
        return false;
    // A customer without product lines starts with a new one filled by onNewProduct, so the page
    // can be typed in at once.
    if (m_products->isEmpty())
        m_products->append();
    if (QWidget* w = lineEditor(QStringLiteral("ODEMETURU")))
        w->setFocus(Qt::OtherFocusReason);
    updateHeader();
    return true;
}

void TreatmentScreen::showEvent(QShowEvent* event) {
    // A screen that could not read its customer (the server was gone; the message said so) closes
    // again at once rather than stand half read: an empty card would be stored as a new card at the
    // save. Opening it again is the next command, at which the connection attaches again.
    if (!m_opened && !openScreen())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    RecordScreen::showEvent(event);
}

// Fills a new line from the customer's card and the usual case: today, paid, cash, first session,
// lira. The kind's own values are set last, so they win over a default for the same column.
void TreatmentScreen::onNew() {
    ui::Dataset& d = dataset();
    d.setValue(QStringLiteral("KARTID"), m_customer);
    // A missing customer code stays null on the line. Calling toString() on it directly would
    // store an empty text instead, which is a different value in the database.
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
    for (const ColumnValue& v : m_kind.newLine)
        d.setValue(v.column, v.value);
}

// Fills a new product line with the defaults of a cash sale of one piece in lira. Columns listed
// in the kind's productLeftEmpty are skipped, so they stay unset instead of being written with a
// blank.
void TreatmentScreen::onNewProduct() {
    ui::Dataset& p = *m_products;
    const QString name = (m_header->value(QStringLiteral("ADI")).toString() + QLatin1Char(' ') +
                          m_header->value(QStringLiteral("SOYADI")).toString())
                             .trimmed();
    // CINSI takes the customer's full name. When the card holds neither part, trimmed() leaves
    // nothing and a null is stored rather than an empty text.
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
    for (const ColumnValue& v : defaults)
        if (!m_kind.productLeftEmpty.contains(v.column))
            p.setValue(v.column, v.value);
}

// Reacts to each changed column of the line: keeps the month with the date, converts the debt when
// currency or rate changes, recalculates the paid amount and remainder, and refreshes the title
// and the explanation. The values set while charging raise fieldChanged again; m_settingCharge
// turns those inner calls away.
void TreatmentScreen::lineChanged(const QString& column) {
    if (m_settingCharge)
        return;
    ui::Dataset& d = dataset();
    if (column == QLatin1String("ISLEMTAR")) {
        // Every kind keeps the month with the date, so the monthly lists never miss a line.
        const rules::LineMonth m = rules::lineMonth(d.value(column).toDate());
        // An empty or unusable date leaves the month columns as they were. MAY gets the number and
        // OZELKOD the name, and both are set together.
        if (m.isValid()) {
            d.setValue(QStringLiteral("MAY"), m.number);
            d.setValue(QStringLiteral("OZELKOD"), m.name);
        }
    }
    if (chargeTriggers().contains(column) && d.isEditing()) {
        const double factor = rules::liraFactor(d.value("PARABIRIMI").toString(), d.value("KUR"));
        // Without this flag, writing BORCTUTAR below would come back here as if the user had typed
        // it, and would move m_debtFactor in the middle of the conversion.
        m_settingCharge = true;
        if (column == QLatin1String("PARABIRIMI") || column == QLatin1String("KUR")) {
            // The debt is converted with the price: debt, paid amount and remainder stay in lira.
            const QVariant debt = d.value("BORCTUTAR");
            // An empty debt stays empty: converting it would turn "no debt entered" into a stored
            // 0.
            if (!debt.isNull())
                d.setValue(QStringLiteral("BORCTUTAR"),
                           rules::convertedDebt(rules::number(debt), m_debtFactor, factor));
            // A factor of 0, as with a currency that has no usable rate yet, is not remembered
            // here. The next usable rate then converts from the last real factor, not from zero.
            if (factor != 0)
                m_debtFactor = factor;
        } else if (column == QLatin1String("BORCTUTAR")) {
            m_debtFactor = factor; // typed or picked in lira (in the line's currency while it has no rate)
        }
        // Calculated after the conversion above, so that the charge sees the new debt. The
        // remainder always comes from the same call as the paid amount, which keeps the two in
        // step.
        const rules::Charge c = rules::LineCharge({d.value("FIYATI"), d.value("KDV"), d.value("ISKONTO"),
                                                   d.value("PARABIRIMI").toString(), d.value("KUR"),
                                                   d.value("BORCTUTAR"), d.value("ODEME")});
        d.setValue(QStringLiteral("TUTAR"), c.paid);
        d.setValue(QStringLiteral("KALANTUTAR"), c.remainder);
        m_settingCharge = false;
    }
    if (column == QLatin1String("ADI") || column == QLatin1String("SOYADI"))
        updateHeader();
    explainPaid();
}

// Does nothing until treatmentPage has made the label. With no line to explain, neither a current
// row nor a new one in edit, the text is cleared so that the previous line's explanation does not
// linger.
void TreatmentScreen::explainPaid() {
    if (!m_paidExplanation)
        return;
    const ui::Dataset& d = dataset();
    const bool shown = d.isEditing() || d.currentRow() >= 0;
    m_paidExplanation->setText(shown ? paidExplanation({d.value("FIYATI"), d.value("KDV"), d.value("ISKONTO"),
                                                        d.value("PARABIRIMI").toString(), d.value("KUR"),
                                                        d.value("BORCTUTAR"), d.value("ODEME")})
                                     : QString());
}

// Recalculates a product line's total from price, VAT, discount, currency, rate and quantity.
// Changes outside those columns, or on a row not being edited, are ignored, so merely browsing
// stored lines never rewrites their totals.
void TreatmentScreen::productChanged(const QString& column) {
    ui::Dataset& p = *m_products;
    if (!rules::productAmountTriggers().contains(column) || !p.isEditing())
        return;
    const rules::ProductAmount a =
        rules::LineAmount({p.value("FIYATI"), p.value("KDV"), p.value("ISKONTO"),
                           p.value("BIRIMI").toString(), p.value("KUR"), p.value("MIKTAR")});
    p.setValue(QStringLiteral("TUTAR"), a.total);
}

// Returns the message that stops a save, or an empty string when the line may be stored. It also
// repairs derived columns on the way, so it is not a pure check: calling it can change the line.
QString TreatmentScreen::validate() {
    ui::Dataset& d = dataset();
    if (m_kind.needsName && (isEmptyText(d.value("ADI")) || isEmptyText(d.value("SOYADI"))))
        return kNameRequired;
    const rules::LineMonth m = rules::lineMonth(d.value("ISLEMTAR").toDate());
    // A null MAY reads as 0 and so differs from a real month number, which fills in lines stored
    // without one. OZELKOD is rewritten only together with MAY.
    if (m.isValid() && d.value("MAY").toInt() != m.number) {
        d.setValue(QStringLiteral("MAY"), m.number);
        d.setValue(QStringLiteral("OZELKOD"), m.name);
    }
    // A stored line always holds its remainder, also one read with a stale one.
    if (d.isEditing()) {
        // The difference is taken in doubles, so a settled line can leave a trace. With a debt of
        // 250 and 249.998 paid, 0.002 remains, which rounds to 0 kuruş and is stored as exactly 0
        // instead of as a tiny open amount.
        double remainder = rules::number(d.value("BORCTUTAR")) - rules::number(d.value("TUTAR"));
        if (ui::roundedToKurus(remainder) == 0)
            remainder = 0;
        if (d.value("KALANTUTAR").isNull() ||
            !ui::sameMoney(rules::number(d.value("KALANTUTAR")), remainder)) {
            // Uses the same flag as lineChanged, so this correction is not treated as typing. It
            // is written only when the stored remainder is missing or differs as money.
            m_settingCharge = true;
            d.setValue(QStringLiteral("KALANTUTAR"), remainder);
            m_settingCharge = false;
        }
    }
    return {};
}

// Shows the kind's title and the customer's name. The name on the line comes first, as it may have
// been typed there; the card's name is used when the line has neither part, for instance when
// there is no current line.
void TreatmentScreen::updateHeader() {
    const ui::Dataset& d = dataset();
    QString name = (d.value("ADI").toString() + QLatin1Char(' ') + d.value("SOYADI").toString()).trimmed();
    if (name.isEmpty())
        name = (m_header->value("ADI").toString() + QLatin1Char(' ') + m_header->value("SOYADI").toString())
                   .trimmed();
    m_title->setText(m_kind.title + QStringLiteral("   ") + name);
}

// Copies the chosen service into the line. The line is put in edit first, because lineChanged
// recalculates the charge only for a line being edited.
void TreatmentScreen::pickService(const db::Row& service) {
    ui::Dataset& d = dataset();
    if (!d.isEditing())
        d.edit();
    // The values are worked out once, from the currency and rate the line had before the pick, and
    // only then written one by one.
    for (const ColumnValue& v : PickService(serviceFromRow(service), m_kind.pickVariant,
                                            d.value("PARABIRIMI").toString(), d.value("KUR")))
        d.setValue(v.column, v.value);
    if (QWidget* w = lineEditor(QStringLiteral("ODEMETURU")))
        w->setFocus(Qt::OtherFocusReason);
}

// Appends a region on a new line of the memo, or starts the text with it. The length is checked
// before edit(), so a refused region leaves the line untouched and not pending.
void TreatmentScreen::addRegion(const QString& region) {
    ui::Dataset& d = dataset();
    const QString current = d.value(kRegions).toString();
    const QString regions = current.isEmpty() ? region : current + QLatin1Char('\n') + region;
    // The joining line break counts too: 115 characters plus a region of 5 make 121 and are
    // refused, while a region of 4 gives exactly 120 and fits.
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

// Copies the chosen product card into the current product line, putting it in edit first so that
// productChanged recalculates the total. The focus then goes to the quantity, the value the card
// cannot supply.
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

// Returns true when the caller may go on, false when it has to stop. With discardOnNo unset, only
// a yes followed by a successful save lets it pass. With it set, a no throws the typed work away
// and also passes, while cancel or a failed save stops.
bool TreatmentScreen::settleTypedWork(const QString& question, bool discardOnNo) {
    ui::Dataset& d = dataset();
    if (!d.hasPendingEdit())
        return true; // nothing typed: a new line holding only its defaults is no edit
    if (!discardOnNo)
        return messages().question(question) && save();
    switch (messages().questionWithCancel(question)) {
    case Messages::Answer::Yes:
        return save();
    case Messages::Answer::No:
        d.cancelPending();
        // The card is undone with the line, since its answers belong to the same unit of work.
        // Left pending, they would be stored by a later save although the user had said no.
        m_header->cancel();
        return true;
    case Messages::Answer::Cancel:
        break;
    }
    return false;
}

// Gives the page a line to type in when the customer has none left, and leaves an existing or
// pending line alone.
void TreatmentScreen::startLineIfNone() {
    if (!dataset().isEditing() && dataset().isEmpty())
        dataset().append();
}

void TreatmentScreen::createSessions() {
    // The plan is no save of the line on screen: what was typed there is stored only on a yes,
    // and its checks (the acupuncture screen's name) are a save's, not the plan's.
    if (!settleTypedWork(QStringLiteral("Kaydedilmemiş değişiklikler var.\rSeans oluşturmadan önce "
                                        "kaydetmek istiyor musunuz ?\r(Hayır: değişiklikler silinir.)"),
                         true))
        return;
    Plan plan;
    // A plan function set in m_planDialog takes the place of the dialog and supplies the plan
    // directly.
    if (m_planDialog) {
        plan = m_planDialog(m_dm, this);
    } else {
        Tfrmtaksit dialog(m_dm, this);
        dialog.exec();
        plan = dialog.plan();
    }
    // The dialog's result code is not looked at: a plan with no sessions is turned away by
    // createPlannedSessions. The next call runs in either case, because answering no above may
    // have thrown away the only line.
    createPlannedSessions(plan);
    startLineIfNone();
}

// Creates one line per planned date and shows them. Returns false when the plan holds no session
// or the lines could not be stored.
bool TreatmentScreen::createPlannedSessions(const Plan& plan) {
    if (plan.sessionCount <= 0)
        return false;
    // The card is read again first, so that the sessions copy the customer's code and name as they
    // are stored now and not as they were when the screen opened.
    m_header->refresh();
    const CustomerCopy customer{
        m_customer,
        m_header->value("CARIKODU").isNull() ? QVariant() : QVariant(m_header->value("CARIKODU").toString()),
        m_header->value("ADI"), m_header->value("SOYADI")};
    QList<LineValues> lines;
    int n = 0;
    // Sessions are numbered from 1 in the order of the dates, so a plan of three sessions passes
    // 1, 2 and 3 to planLine.
    for (const QDate& date : planSessionDates(plan.firstDate, plan.sessionCount, plan.dayInterval))
        lines.append(
            planLine(plan, ++n, date, customer, {m_kind.serviceKind, m_kind.planExtra}, m_dm.UserFullName));
    QString error;
    bool gone = false;
    if (!createPlanLines(m_dm.database(), m_customer, lines, &error, &gone)) {
        // A customer's card deleted meanwhile is a situation to tell the user about, so it is
        // shown as a warning; other failures are shown as errors.
        if (gone)
            messages().warning(error);
        else
            messages().error(error);
        return false;
    }
    // The new line the screen started on holds nothing typed: the sessions take its place.
    if (dataset().holdsOnlyDefaults())
        dataset().cancel();
    dataset().refresh();
    return true;
}

// Reads the rows for the operation list and the account statement from the database, so work typed
// but not saved does not appear in them. After a failed read the message has already been shown,
// and data left empty makes preview do nothing.
reports::ReportData TreatmentScreen::printSource() {
    reports::ReportData d;
    QString error;
    if (!printLines(m_dm.database(), m_kind, m_customer, &d.columns, &d.rows, &error))
        messages().error(error);
    return d;
}

// The common end of all prints. Empty data opens no window, and a function set in m_previewer
// receives the report instead of the preview window.
void TreatmentScreen::preview(const reports::ReportTemplate& tpl, const reports::ReportData& data) {
    if (data.isEmpty())
        return;
    if (m_previewer) {
        m_previewer(tpl, data);
        return;
    }
    reports::preview(messages(), tpl, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
}

void TreatmentScreen::printOperationList() {
    const PrintJob job = operationList(m_kind, printSource());
    preview(job.tpl, job.data);
}

void TreatmentScreen::printStatement() {
    const PrintJob job = accountStatement(m_kind, printSource());
    preview(job.tpl, job.data);
}

// Prints the receipt of the current line from its stored row. It stops without printing when the
// typed work is not saved, when the line was never stored, or when its row no longer exists.
void TreatmentScreen::printReceipt() {
    // A receipt is for money stored: an edit on screen is saved first, or nothing is printed.
    if (!settleTypedWork(QStringLiteral("Makbuz yalnızca kaydedilmiş bilgilerle basılır.\rÖnce "
                                        "kaydetmek istiyor musunuz ?"),
                         false))
        return;
    const ui::Dataset& d = dataset();
    // Still needed after the question above: a new line holding only its defaults is no pending
    // edit, so settleTypedWork lets it pass although no row is stored for it.
    if (d.state() == ui::Dataset::State::Insert || d.currentRow() < 0) {
        messages().information(QStringLiteral("Bu hizmet satırı henüz kaydedilmedi; makbuz kaydedilmiş "
                                              "bir satır için basılır."));
        return;
    }
    QVariantMap line;
    QString error;
    // The row is read again by its key because another workstation may have changed or deleted it
    // since it was loaded. A successful read with an empty result means it is gone, which is told
    // apart from a failed read.
    if (!storedLine(m_dm.database(), m_kind, m_customer, d.key(), &line, &error)) {
        messages().error(error);
        return;
    }
    if (line.isEmpty()) {
        messages().warning(QStringLiteral("Bu hizmet satırı başka bir iş istasyonunda silinmiş; makbuz "
                                          "basılmadı."));
        return;
    }
    // The name on the receipt is the one stored with the line, not the one on the customer's card,
    // so both come from the same row.
    QVariantMap card;
    card.insert(QStringLiteral("ADI"), line.value("ADI"));
    card.insert(QStringLiteral("SOYADI"), line.value("SOYADI"));
    const PrintJob job = paymentReceipt(line, card, QDateTime::currentDateTime());
    preview(job.tpl, job.data);
}

// Shared path of the two forms built from the customer's card: settle the typed work, read the
// stored card, let the given function build the print job, preview it. A card without rows prints
// nothing and shows no message.
void TreatmentScreen::printCardForm(PrintJob (*form)(const TreatmentKind&, const reports::ReportData&)) {
    // The form the customer signs shows the stored answers: answers typed on the screen are saved
    // first, or nothing is printed (a form showing other answers than the screen would mislead).
    if (!settleTypedWork(QStringLiteral("Form yalnızca kaydedilmiş bilgilerle basılır.\rÖnce "
                                        "kaydetmek istiyor musunuz ?"),
                         false))
        return;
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

// Both wrappers only choose the builder. A further form on the same data needs a function of the
// same signature and a wrapper like these.
void TreatmentScreen::printInterviewForm() {
    printCardForm(&interviewForm);
}

void TreatmentScreen::printConsentForm() {
    printCardForm(&consentForm);
}

} // namespace treatments
