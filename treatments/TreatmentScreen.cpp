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
#include "ui/Formats.h"
#include "ui/PopupPicker.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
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
const int kRegionsLength = 120;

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

bool isEmptyText(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A page's content in a scroll area, so that long question lists stay reachable.
QWidget* scrolled(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace

TreatmentScreen::TreatmentScreen(Tdm& dm, const TreatmentKind& kind, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), lineSpec(kind, dm.CustomerId.toLongLong()), parent),
      m_dm(dm), m_kind(kind), m_customer(dm.CustomerId.toLongLong()) {
    setObjectName(kind.className);
    setWindowTitle(kind.title);
    setSavedMessage(kind.savedMessage);
    dataset().setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("BORC"), QStringLiteral("SIRA")));

    m_header = new ui::Dataset(dm.database(), dm.messages(), headerSpec(kind, m_customer), this);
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
    connect(&dataset(), &ui::Dataset::currentChanged, this, [this] {
        const ui::Dataset& d = dataset();
        m_debtFactor = liraFactor(d.value("PARABIRIMI").toString(), d.value("KUR"));
        updateHeader();
        explainPaid();
    });
    connect(m_products, &ui::Dataset::fieldChanged, this, [this](const QString& c) { productChanged(c); });
    // An answer typed on the card's pages makes the line pending too, so that "Bilgileri Kaydet"
    // (which stores both) is offered.
    connect(m_header, &ui::Dataset::fieldChanged, this, [this] {
        if (!dataset().isEditing() && dataset().currentRow() >= 0)
            dataset().edit();
    });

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

namespace {
// A drop-down of long texts (the acupuncture methods are sentences) takes the width its cell
// gives it, not the width of its longest entry; the entries show in full when it opens.
void narrowChoices(ui::FormView* form) {
    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
}

// A memo of a few lines, so that a page of several fields and memos fits without scrolling.
void shortMemo(ui::FormView* form, const QString& column, int lines) {
    if (QWidget* editor = form->editor(column)) {
        const int height = editor->fontMetrics().lineSpacing() * lines + 12;
        editor->setMinimumHeight(height);
        editor->setMaximumHeight(height);
    }
}
} // namespace

QWidget* TreatmentScreen::buildPage(const KindPage& page) {
    // A page of several memos (the day's meals, the drug lists) gives each a few lines, so that all
    // of them show.
    int memoCount = 0;
    for (const FieldGroup& g : page.groups)
        for (const KindField& f : g.fields)
            memoCount += f.field.editor == Editor::Memo ? 1 : 0;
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
        // Runs of fields bound to the same row make one form each. A long run of questions stands
        // in two columns, so that the answers sit beside their questions on a wide screen instead
        // of a long column; every form keeps to its own width, the room left stays after it.
        QList<KindField> run;
        auto flush = [&] {
            if (run.isEmpty())
                return;
            QList<Field> fields;
            for (const KindField& f : run)
                fields.append(f.field);
            const bool memos = std::any_of(fields.begin(), fields.end(),
                                           [](const Field& f) { return f.editor == Editor::Memo; });
            const int columns = !memos && fields.size() > 6 ? 2 : 1;
            ui::FormView* form =
                addForm(holder, run.first().record == Record::Card ? *m_header : dataset(), fields, columns);
            if (memos) {
                if (memoCount > 1)
                    for (const Field& f : fields)
                        if (f.editor == Editor::Memo)
                            shortMemo(form, f.column, 3);
                inner->addWidget(form);
            } else {
                auto* row = new QHBoxLayout;
                row->addWidget(form);
                row->addStretch(1);
                inner->addLayout(row);
            }
            run.clear();
        };
        for (const KindField& f : g.fields) {
            if (!run.isEmpty() && f.record != run.first().record)
                flush();
            run.append(f);
        }
        flush();
    }
    layout->addStretch(1);
    return scrolled(content, m_upper);
}

QWidget* TreatmentScreen::memoPage(const KindMemo& memo, const QString& title) {
    auto* page = new QWidget(m_upper);
    auto* layout = new QVBoxLayout(page);
    ui::FormView* form =
        addForm(page, memo.record == Record::Card ? *m_header : dataset(),
                {{.column = memo.column, .caption = "", .editor = Editor::Memo, .name = title}}, 1);
    // The page is the memo: it fills it rather than standing as a strip at its top.
    if (QWidget* editor = form->editor(memo.column)) {
        editor->setMaximumHeight(QWIDGETSIZE_MAX);
        editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (auto* grid = qobject_cast<QGridLayout*>(form->layout())) {
            for (int row = 0; row < grid->rowCount(); ++row)
                grid->setRowStretch(row, 0);
            grid->setRowStretch(0, 1); // the memo's row takes the room, not the rows after it
        }
    }
    layout->addWidget(form, 1);
    return page;
}

QWidget* TreatmentScreen::treatmentPage() {
    auto* content = new QWidget;
    // Two columns: what was done on the left, the money and the note on the right, so that the
    // whole line shows on one screen without scrolling.
    auto* columns = new QHBoxLayout(content);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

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
    detail.append(m_kind.ownBoxes);
    detail.append({.column = kRegions, .caption = "Uygulanan Bölge", .editor = Editor::Memo});
    auto* detailBox = new QGroupBox(QStringLiteral("İşlem Detayı"), content);
    auto* detailLayout = new QVBoxLayout(detailBox);
    ui::FormView* detailForm = addForm(detailBox, dataset(), detail, 2);
    narrowChoices(detailForm);
    shortMemo(detailForm, kRegions, 3);
    detailLayout->addWidget(detailForm);

    auto* tools = new QHBoxLayout;
    auto* catalogue = new QPushButton(QStringLiteral("Hizmet Tanımı..."), detailBox);
    catalogue->setObjectName(QStringLiteral("catalogueButton"));
    catalogue->setAutoDefault(false);
    connect(catalogue, &QPushButton::clicked, this, &TreatmentScreen::openCatalogue);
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
        m_regionPicker->setText({});
    });
    tools->addWidget(catalogue);
    tools->addStretch(1);
    tools->addWidget(new QLabel(QStringLiteral("Bölge Ekle"), detailBox));
    tools->addWidget(m_regionPicker, 1);
    detailLayout->addLayout(tools);
    if (auto* picker = qobject_cast<ui::PopupPicker*>(detailForm->editor(QStringLiteral("ODEMETURU"))))
        connect(picker, &ui::PopupPicker::picked, this, &TreatmentScreen::pickService);
    left->addWidget(detailBox);
    left->addStretch(1);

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
    if (m_kind.paidBesideRate)
        price.append({.column = "TUTAR",
                      .caption = "",
                      .editor = Editor::Money,
                      .name = "Ödenen Tutar",
                      .readOnly = true});
    auto* priceBox = new QGroupBox(QStringLiteral("İşlem Fiyat Detayı"), content);
    auto* priceLayout = new QVBoxLayout(priceBox);
    priceLayout->addWidget(addForm(priceBox, dataset(), price, 2));
    // "Toplam Ödenen" is a price basis: the paid amount adds VAT, takes the discount off and
    // converts another currency. Said beside it, so the desk sees what will be counted paid.
    m_paidExplanation = new QLabel(priceBox);
    m_paidExplanation->setObjectName(QStringLiteral("paidExplanation"));
    m_paidExplanation->setWordWrap(true);
    priceLayout->addWidget(m_paidExplanation);
    right->addWidget(priceBox);

    auto* noteBox = new QGroupBox(QStringLiteral("Açıklama ve Detaylar"), content);
    auto* noteLayout = new QVBoxLayout(noteBox);
    ui::FormView* note = addForm(
        noteBox, dataset(),
        {{.column = "ACIKLAMA", .caption = "", .editor = Editor::Memo, .name = "Açıklama ve Detaylar"}}, 1);
    shortMemo(note, QStringLiteral("ACIKLAMA"), 3);
    noteLayout->addWidget(note);
    right->addWidget(noteBox);
    right->addStretch(1);
    return scrolled(content, m_upper);
}

QWidget* TreatmentScreen::productPage() {
    auto* page = new QWidget(m_upper);
    auto* layout = new QVBoxLayout(page);
    m_productBar = new QToolBar(page);
    m_productBar->setObjectName(QStringLiteral("productBar"));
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
        auto* holder = new QWidget(m_upper);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        const int page = m_upper->addTab(holder, title);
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
        layout->addWidget(buildPage(m_kind.interview), 1);
        return page;
    });
    later(QStringLiteral("Müşterinin İstek ve Şikayetleri"),
          [this] { return memoPage(m_kind.wishes, QStringLiteral("Müşterinin İstek ve Şikayetleri")); });
    m_upper->addTab(treatmentPage(), m_kind.treatmentPage);
    for (const KindPage& p : m_kind.extraPages)
        later(p.title, [this, &p] { return buildPage(p); });
    m_productPage = later(QStringLiteral("Ürün Satış İşlemi"), [this] { return productPage(); });
    later(m_kind.resultPage, [this] { return memoPage(m_kind.result, m_kind.resultPage); });
    connect(m_upper, &QTabWidget::currentChanged, this, &TreatmentScreen::buildPendingPage);
    body()->addWidget(m_upper, 5);

    m_lower = new QTabWidget(this);
    m_lower->setObjectName(QStringLiteral("lowerPages"));
    m_lineGrid = new ui::DataGrid(dataset(), lineColumns(), m_lower);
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
        if (page == 1)
            productGrid();
    });
    body()->addWidget(m_lower, 2);

    // The lower set follows the upper one: the product grid under the product page.
    connect(m_upper, &QTabWidget::currentChanged, this,
            [this](int page) { m_lower->setCurrentIndex(page == m_productPage ? 1 : 0); });
}

ui::DataGrid* TreatmentScreen::productGrid() const {
    if (!m_productGrid) {
        auto* self = const_cast<TreatmentScreen*>(this);
        self->m_productGrid =
            new ui::DataGrid(*m_products, productGridColumns(), m_productGridHolder->parentWidget());
        m_productGrid->setFooterTotals(
            {{.caption = QStringLiteral("Tutar"), .column = QStringLiteral("TUTAR")}});
        m_productGridHolder->addWidget(m_productGrid);
    }
    return m_productGrid;
}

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
    commandBar()->insertAction(action(Command::New), sessions);

    m_reports = new QMenu(QStringLiteral("Raporlar {Dökümler}"), this);
    m_reports->addAction(QStringLiteral("Müşteri İşlem Listesi"), this, &TreatmentScreen::printOperationList);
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

void TreatmentScreen::buildPendingPage(int page) {
    const auto build = m_pending.find(page);
    if (build == m_pending.end())
        return;
    const std::function<void()> run = build.value();
    m_pending.erase(build);
    run();
}

void TreatmentScreen::buildAllPages() {
    while (!m_pending.isEmpty())
        buildPendingPage(m_pending.firstKey());
}

QToolBar* TreatmentScreen::productBar() {
    buildAllPages();
    return m_productBar;
}

bool TreatmentScreen::openScreen() {
    m_opened = true;
    QStringList staff;
    QString error;
    if (!practitionerNames(m_dm.database(), &staff, &error))
        messages().error(error);
    if (auto* offered = qobject_cast<QComboBox*>(lineEditor(QStringLiteral("PERSONEL")))) {
        // Offered, not chosen: the first name added must not become the line's practitioner.
        const QSignalBlocker quiet(offered);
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
    if (m_products->isEmpty())
        m_products->append();
    m_upper->setCurrentIndex(2);
    if (QWidget* w = lineEditor(QStringLiteral("ODEMETURU")))
        w->setFocus(Qt::OtherFocusReason);
    updateHeader();
    return true;
}

void TreatmentScreen::showEvent(QShowEvent* event) {
    if (!m_opened)
        openScreen();
    RecordScreen::showEvent(event);
}

QWidget* TreatmentScreen::editorIn(const QList<ui::FormView*>& forms, const QString& column) const {
    // The pages built so far first: asking for an editor of the treatment page builds nothing.
    for (ui::FormView* f : forms)
        if (QWidget* w = f->editor(column))
            return w;
    if (m_pending.isEmpty())
        return nullptr;
    const_cast<TreatmentScreen*>(this)->buildAllPages();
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

void TreatmentScreen::onNew() {
    ui::Dataset& d = dataset();
    d.setValue(QStringLiteral("KARTID"), m_customer);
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
    for (const ColumnValue& v : defaults)
        if (!m_kind.productLeftEmpty.contains(v.column))
            p.setValue(v.column, v.value);
}

void TreatmentScreen::lineChanged(const QString& column) {
    if (m_settingCharge)
        return;
    ui::Dataset& d = dataset();
    if (column == QLatin1String("ISLEMTAR")) {
        // Every kind keeps the month with the date, so the monthly lists never miss a line.
        const LineMonth m = lineMonth(d.value(column).toDate());
        if (m.isValid()) {
            d.setValue(QStringLiteral("MAY"), m.number);
            d.setValue(QStringLiteral("OZELKOD"), m.name);
        }
    }
    if (chargeTriggers().contains(column) && d.isEditing()) {
        const double factor = liraFactor(d.value("PARABIRIMI").toString(), d.value("KUR"));
        m_settingCharge = true;
        if (column == QLatin1String("PARABIRIMI") || column == QLatin1String("KUR")) {
            // The debt is converted with the price: debt, paid amount and remainder stay in lira.
            const QVariant debt = d.value("BORCTUTAR");
            if (!debt.isNull())
                d.setValue(QStringLiteral("BORCTUTAR"), convertedDebt(number(debt), m_debtFactor, factor));
            if (factor != 0)
                m_debtFactor = factor;
        } else if (column == QLatin1String("BORCTUTAR")) {
            m_debtFactor = factor; // typed or picked in lira (in the line's currency while it has no rate)
        }
        const Charge c = LineCharge({d.value("FIYATI"), d.value("KDV"), d.value("ISKONTO"),
                                     d.value("PARABIRIMI").toString(), d.value("KUR"), d.value("BORCTUTAR"),
                                     d.value("ODEME")});
        d.setValue(QStringLiteral("TUTAR"), c.paid);
        d.setValue(QStringLiteral("KALANTUTAR"), c.remainder);
        m_settingCharge = false;
    }
    if (column == QLatin1String("ADI") || column == QLatin1String("SOYADI"))
        updateHeader();
    explainPaid();
}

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

void TreatmentScreen::productChanged(const QString& column) {
    ui::Dataset& p = *m_products;
    if (!productAmountTriggers().contains(column) || !p.isEditing())
        return;
    const ProductAmount a = LineAmount({p.value("FIYATI"), p.value("KDV"), p.value("ISKONTO"),
                                        p.value("BIRIMI").toString(), p.value("KUR"), p.value("MIKTAR")});
    p.setValue(QStringLiteral("TUTAR"), a.total);
}

QString TreatmentScreen::validate() {
    ui::Dataset& d = dataset();
    if (m_kind.needsName && (isEmptyText(d.value("ADI")) || isEmptyText(d.value("SOYADI"))))
        return kNameRequired;
    const LineMonth m = lineMonth(d.value("ISLEMTAR").toDate());
    if (m.isValid() && d.value("MAY").toInt() != m.number) {
        d.setValue(QStringLiteral("MAY"), m.number);
        d.setValue(QStringLiteral("OZELKOD"), m.name);
    }
    // A stored line always holds its remainder, also one read with a stale one.
    if (d.isEditing()) {
        double remainder = number(d.value("BORCTUTAR")) - number(d.value("TUTAR"));
        if (ui::roundedToKurus(remainder) == 0)
            remainder = 0;
        if (d.value("KALANTUTAR").isNull() || !ui::sameMoney(number(d.value("KALANTUTAR")), remainder)) {
            m_settingCharge = true;
            d.setValue(QStringLiteral("KALANTUTAR"), remainder);
            m_settingCharge = false;
        }
    }
    return {};
}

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
    if (!d.isEditing())
        d.edit();
    for (const ColumnValue& v : PickService(serviceFromRow(service), m_kind.pickVariant,
                                            d.value("PARABIRIMI").toString(), d.value("KUR")))
        d.setValue(v.column, v.value);
    if (QWidget* w = lineEditor(QStringLiteral("ODEMETURU")))
        w->setFocus(Qt::OtherFocusReason);
}

void TreatmentScreen::addRegion(const QString& region) {
    ui::Dataset& d = dataset();
    const QString current = d.value(kRegions).toString();
    const QString regions = current.isEmpty() ? region : current + QLatin1Char('\n') + region;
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
        m_header->cancel();
        return true;
    case Messages::Answer::Cancel:
        break;
    }
    return false;
}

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
    m_dm.clearPlan();
    if (m_planDialog) {
        m_planDialog(m_dm, this);
    } else {
        Tfrmtaksit plan(m_dm, this);
        plan.exec();
    }
    createPlannedSessions();
    startLineIfNone();
}

bool TreatmentScreen::createPlannedSessions() {
    if (m_dm.PlanSessionCount <= 0)
        return false;
    m_header->refresh();
    const CustomerCopy customer{
        m_customer,
        m_header->value("CARIKODU").isNull() ? QVariant() : QVariant(m_header->value("CARIKODU").toString()),
        m_header->value("ADI"), m_header->value("SOYADI")};
    const Plan plan{
        m_dm.PlanSessionCount, m_dm.PlanFirstDate,       m_dm.PlanDayInterval, m_dm.PlanUnitPrice,
        m_dm.PlanVatPercent,   m_dm.PlanDiscountPercent, m_dm.PlanPoints,      m_dm.PlanDurationMinutes,
        m_dm.PlanSessions,     m_dm.PlanTotal,           m_dm.PlanServiceCode, m_dm.PlanServiceName,
        m_dm.PlanStaff,        m_dm.PlanPaymentState,    m_dm.PlanCurrency,    m_dm.PlanRate};
    QList<LineValues> lines;
    int n = 0;
    for (const QDate& date : planSessionDates(plan.firstDate, plan.sessionCount, plan.dayInterval))
        lines.append(
            planLine(plan, ++n, date, customer, {m_kind.serviceKind, m_kind.planExtra}, m_dm.UserFullName));
    QString error;
    bool gone = false;
    if (!createPlanLines(m_dm.database(), m_customer, lines, &error, &gone)) {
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

reports::ReportData TreatmentScreen::printSource() {
    reports::ReportData d;
    QString error;
    if (!printLines(m_dm.database(), m_kind, m_customer, &d.columns, &d.rows, &error))
        messages().error(error);
    return d;
}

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

void TreatmentScreen::printReceipt() {
    // A receipt is for money stored: an edit on screen is saved first, or nothing is printed.
    if (!settleTypedWork(QStringLiteral("Makbuz yalnızca kaydedilmiş bilgilerle basılır.\rÖnce "
                                        "kaydetmek istiyor musunuz ?"),
                         false))
        return;
    const ui::Dataset& d = dataset();
    if (d.state() == ui::Dataset::State::Insert || d.currentRow() < 0) {
        messages().information(QStringLiteral("Bu hizmet satırı henüz kaydedilmedi; makbuz kaydedilmiş "
                                              "bir satır için basılır."));
        return;
    }
    QVariantMap line;
    QString error;
    if (!storedLine(m_dm.database(), m_kind, m_customer, d.key(), &line, &error)) {
        messages().error(error);
        return;
    }
    if (line.isEmpty()) {
        messages().warning(QStringLiteral("Bu hizmet satırı başka bir iş istasyonunda silinmiş; makbuz "
                                          "basılmadı."));
        return;
    }
    QVariantMap card;
    card.insert(QStringLiteral("ADI"), line.value("ADI"));
    card.insert(QStringLiteral("SOYADI"), line.value("SOYADI"));
    const PrintJob job = paymentReceipt(line, card, QDateTime::currentDateTime());
    preview(job.tpl, job.data);
}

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
