/*
 * Edits the product cards of STOKKART one at a time on the record screen base, which supplies the
 * dataset, navigation and saving. The constructor sets up numbering, commands, the two forms and
 * the status line, and the dataset's signals then keep that line current. validate and onNew are
 * the hooks through which this class checks a card and fills in a new one. The lookup, group
 * editor and report screens open from here as modal dialogs, and the report screen takes its mode
 * from the session object.
 */
#include "stock/Tfrmstokkart.h"

#include "session/Tdm.h"
#include "stock/GroupStore.h"
#include "stock/StockRules.h"
#include "stock/Tfrmstokarama.h"
#include "stock/Tfrmstokkartrapor.h"
#include "stock/Tfrmzimmet.h"
#include "ui/FormView.h"
#include "ui/PictureBox.h"
#include "ui/PopupPicker.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using ui::Command;
using ui::Editor;

namespace {
// The columns the dataset handles. BIRIMI and FIRMA have no field on the form but must stay in the
// list, because onNew sets them.
const QStringList kColumns = {"SNO",          "STOKKODU",     "BARKODU",   "ONAY_KODU", "STOKADI",
                              "MODEL",        "URETICI_FRM",  "MARKA",     "CINSI",     "GRUP_KOD",
                              "DEPOADI",      "BIRIM_CARPAN", "KDV",       "MUH_ISK",   "FIYAT_ALIS",
                              "FIYAT_SATIS1", "DVZKUL",       "DAYNO",     "MINIMUM",   "MAKSIMUM",
                              "KAYDEDEN",     "ACIKLAMA1",    "ACIKLAMA2", "ACIKLAMA3", "SONKUL_TARIHI",
                              "KAYIT_TARIHI", "BIRIMI",       "FIRMA",     "RESIM"};
const QString kRequired = QStringLiteral("Lütfen Ürün Adı ve kodu Alanını Boş Geçmeyiniz!");
} // namespace

// The order of the steps matters. The forms must exist before editor can find GRUP_KOD and RESIM,
// and the status panels are made before the signals that write to them are connected. The default
// chooser opens the program's own lookup and can be replaced through setProductChooser.
Tfrmstokkart::Tfrmstokkart(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("STOKKART"),
                    .keyColumn = QStringLiteral("SNO"),
                    .columns = kColumns,
                    .orderBy = QStringLiteral("SNO"),
                    .pageSize = 500},
                   parent),
      m_dm(dm), m_chooseProduct([this] { return ChooseProduct(m_dm, this); }), m_status(new QStatusBar(this)),
      m_groupButton(new QPushButton(QStringLiteral("..."), this)),
      m_addPicture(new QPushButton(QStringLiteral("Resim Ekle"), this)),
      m_clearPicture(new QPushButton(QStringLiteral("Resim Sil"), this)) {
    setObjectName(QStringLiteral("Tfrmstokkart"));
    setWindowTitle(QStringLiteral("Ürün Kart Kaydı"));
    // A new card shows the number it will most likely get, and its code follows that number.
    dataset().setNumbering({.scope = {QStringLiteral("STOKKART"), QStringLiteral("SNO")},
                            .mirrors = {QStringLiteral("STOKKODU")}});
    dataset().setCaption(QStringLiteral("STOKADI"), QStringLiteral("Ürün Adı"));
    dataset().setCaption(QStringLiteral("STOKKODU"), QStringLiteral("Ürün Kodu"));
    setSavedMessage(QStringLiteral("Ürün Bilgileri Kayıt Edildi"));
    // The numbers passed to openReport are report modes, not menu positions: the first entry is
    // mode 2 and the third is mode 1. Reordering the menu must leave each number with its caption.
    setCommands({{Command::First, QStringLiteral("İlk Kayıt")},
                 {Command::Previous, QStringLiteral("Önceki Kayıt")},
                 {Command::Next, QStringLiteral("Sonraki Kayıt")},
                 {Command::Last, QStringLiteral("Son Kayıt")},
                 {.caption = QStringLiteral("Sorgula"), .run = [this] { lookUp(); }, .name = "lookup"},
                 {Command::New, QStringLiteral("Yeni Kayıt"), Qt::Key_F1},
                 {Command::Save, QStringLiteral("Kaydet"), Qt::Key_F2},
                 {Command::Delete, QStringLiteral("Sil"), Qt::Key_F3},
                 {.caption = QStringLiteral("Raporlar"),
                  .menu = {{QStringLiteral("Stok Listesi"), [this] { openReport(2); }},
                           {QStringLiteral("Stok Kartı Listesi"), [this] { openReport(7); }},
                           {QStringLiteral("Stok Detay Raporu"), [this] { openReport(1); }},
                           {QStringLiteral("Markalarına Göre Stok Listesi"), [this] { openReport(3); }},
                           {QStringLiteral("Modeline Göre Stok Listesi"), [this] { openReport(4); }},
                           {QStringLiteral("Cinsine Göre Stok Listesi"), [this] { openReport(5); }},
                           {QStringLiteral("Grubuna Göre Stok Listesi"), [this] { openReport(6); }}},
                  .name = "reports"},
                 {Command::Close, QStringLiteral("Çıkış"), Qt::Key_F5}});

    ui::PickerSource groups{.captions = {QStringLiteral("Tanım No"), QStringLiteral("Sıra No"),
                                         QStringLiteral("Tanım"), QStringLiteral("Açıklama")},
                            .load =
                                [this] {
                                    // The first two values of each row read are swapped to fit the
                                    // captions, so the definition number is shown ahead of the
                                    // sequence number. A failed read is reported, and the picker
                                    // still gets a list, if only an empty one.
                                    QList<db::Row> rows;
                                    const db::Outcome o = stock::readGroups(m_dm.database(), &rows);
                                    if (!o)
                                        messages().error(o.error);
                                    QList<db::Row> shown;
                                    for (const db::Row& r : rows)
                                        shown << db::Row{r.value(1), r.value(0), r.value(2), r.value(3)};
                                    return shown;
                                },
                            .valueColumn = 1,
                            .picked = [this](const db::Row& group) { pickGroup(group); }};

    // Several captions differ from what the column names suggest: DEPOADI shows the group's name,
    // KAYDEDEN the card's condition and DVZKUL the shelf life. DEPOADI is read-only because
    // pickGroup writes it together with GRUP_KOD. SNO is read-only as the key, whose value comes
    // from the numbering.
    ui::FormView* fields = addForm(
        {{.column = "BARKODU", .caption = "Barkodlu"},
         {.column = "ONAY_KODU", .caption = "Seri No"},
         {.column = "SNO",
          .caption = "",
          .editor = Editor::Number,
          .name = "Kart No",
          .readOnly = true,
          .besidePrevious = true},
         {.column = "STOKADI", .caption = "Ürün Adı"},
         {.column = "MODEL", .caption = "Modeli"},
         {.column = "URETICI_FRM", .caption = "Üretici Firma"},
         {.column = "STOKKODU", .caption = "Ürün Kodu"},
         {.column = "MARKA", .caption = "Markası"},
         {.column = "CINSI", .caption = "Cinsi"},
         {.column = "GRUP_KOD",
          .caption = "Ürün Grubu",
          .editor = Editor::Picker,
          .readOnly = false,
          .picker = groups},
         {.column = "DEPOADI", .caption = "", .name = "Grup Adı", .readOnly = true, .besidePrevious = true},
         {.column = "BIRIM_CARPAN", .caption = "Miktarı", .editor = Editor::Number},
         {.column = "KDV", .caption = "Kdv", .editor = Editor::Number},
         {.column = "MUH_ISK", .caption = "İskonto"},
         {.column = "FIYAT_ALIS", .caption = "Alış Fiyatı", .editor = Editor::Money},
         {.column = "FIYAT_SATIS1", .caption = "Satış Fiyatı", .editor = Editor::Money},
         {.column = "DVZKUL", .caption = "Raf Ömrü"},
         {.column = "DAYNO", .caption = "Raf Yeri", .editor = Editor::Number},
         {.column = "MINIMUM", .caption = "Minimum", .editor = Editor::Number},
         {.column = "MAKSIMUM", .caption = "Maksimum", .editor = Editor::Number},
         {.column = "KAYDEDEN",
          .caption = "Durumu",
          .editor = Editor::Choice,
          .values = stock::cardConditions()},
         {.column = "ACIKLAMA1", .caption = "Özel Kodu 1"},
         {.column = "ACIKLAMA2", .caption = "Özel Kodu 2"},
         {.column = "ACIKLAMA3", .caption = "Özel Kodu 3"},
         {.column = "SONKUL_TARIHI", .caption = "Son. Kul. Tar.", .editor = Editor::Date},
         {.column = "KAYIT_TARIHI", .caption = "Kayıt Tarihi", .editor = Editor::Date}},
        2);
    ui::FormView* picture =
        addForm({{.column = "RESIM", .caption = "", .editor = Editor::Picture, .name = "Resim"}});
    // addForm has already placed both forms in the body, one under the other. They are taken out
    // first because a widget belongs in one layout only; removeWidget neither deletes nor hides
    // them, so they can be placed again side by side.
    body()->removeWidget(fields);
    body()->removeWidget(picture);
    auto* row = new QHBoxLayout;
    // Stretch 3 against 1 for the picture side: of 960 pixels to share, about 720 go to the fields
    // and 240 to the picture, unless a minimum size asks for more.
    row->addWidget(fields, 3, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    side->addWidget(picture, 1);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(m_addPicture);
    pictureButtons->addWidget(m_clearPicture);
    side->addLayout(pictureButtons);
    row->addLayout(side, 1);
    body()->addLayout(row, 1);

    // Enter moves from field to field and presses a focused button: the helper buttons beside the
    // group and the picture take no keyboard focus, as the date's and the popup's own buttons, so
    // Enter past the last field wraps to the first instead of opening the group editor or the
    // picture's file dialog.
    for (QPushButton* b : {m_groupButton, m_addPicture, m_clearPicture}) {
        // Both calls are needed: in a QDialog, Enter can press an auto-default button that does
        // not have the focus.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The group editor's button stands beside the group's popup.
    m_groupButton->setObjectName(QStringLiteral("groupEditor"));
    m_groupButton->setToolTip(QStringLiteral("Stok Grup Tanım"));
    // Measured from the font, so the button grows with it: the width of four dots for a caption of
    // three, plus 16 pixels for the frame.
    m_groupButton->setFixedWidth(m_groupButton->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // Adding the button to the editor's layout also makes it a child of that editor. If the editor
    // or its layout is absent, the button stays a child of the screen.
    if (QWidget* groupEditor = editor(QStringLiteral("GRUP_KOD")); groupEditor && groupEditor->layout())
        groupEditor->layout()->addWidget(m_groupButton);
    connect(m_groupButton, &QPushButton::clicked, this, [this] { openGroupEditor(); });

    // The cast gives null when the editor is no PictureBox, so each use tests box. The lambdas
    // keep the plain pointer, which means the picture form must live as long as the screen.
    auto* box = qobject_cast<ui::PictureBox*>(editor(QStringLiteral("RESIM")));
    if (box)
        box->setActiveCommands({ui::PictureBox::Command::LoadFromFile, ui::PictureBox::Command::Clear});
    connect(m_addPicture, &QPushButton::clicked, this, [box] {
        if (box)
            box->loadFromFileDialog();
    });
    connect(m_clearPicture, &QPushButton::clicked, this, [box] {
        if (box)
            box->clearPicture();
    });

    // The panels are filled by position in updateStatus: barcode, code, name, expiry. A fifth
    // panel would stay blank until a fifth text is added there.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(m_status);
        m_panels << panel;
        m_status->addWidget(panel, 1);
    }
    m_status->setSizeGripEnabled(false);
    body()->addWidget(m_status);
    // Moving to another card, changing a field and a change of the dataset's state each refresh
    // the line, so it follows a card while it is being edited and not only after saving.
    connect(&dataset(), &ui::Dataset::currentChanged, this, [this] { updateStatus(); });
    connect(&dataset(), &ui::Dataset::fieldChanged, this, [this] { updateStatus(); });
    connect(&dataset(), &ui::Dataset::stateChanged, this, [this] { updateStatus(); });
    resize(980, 620);
}

// Returns the message to show, or an empty string when the card may be saved. Both texts are
// trimmed first, so a name of three spaces counts as empty.
QString Tfrmstokkart::validate() {
    const ui::Dataset& d = dataset();
    if (d.value(QStringLiteral("STOKADI")).toString().trimmed().isEmpty() ||
        d.value(QStringLiteral("STOKKODU")).toString().trimmed().isEmpty())
        return kRequired;
    return {};
}

// BIRIMI and FIRMA are not on the form, so this is where the screen gives them a value. The FIRMA
// text must equal the card type that the card-list screen filters by at the start; with another
// text new cards would be left out of its lists until that filter is changed.
void Tfrmstokkart::onNew() {
    ui::Dataset& d = dataset();
    d.setValue(QStringLiteral("BIRIMI"), QStringLiteral("Adet"));
    d.setValue(QStringLiteral("KAYDEDEN"), QStringLiteral("Yeni"));
    d.setValue(QStringLiteral("FIRMA"), QStringLiteral("Ürün Kartı"));
    d.setValue(QStringLiteral("KAYIT_TARIHI"), QDate::currentDate());
}

// Writes the group's number and its name together, so the two fields agree after a pick. The
// number goes in as plain digits, because GRUP_KOD is set as text.
void Tfrmstokkart::pickGroup(const db::Row& group) {
    ui::Dataset& d = dataset();
    // Values are set in edit mode. A card that is already new or being edited is left in that
    // state, so its other unsaved values remain.
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("GRUP_KOD"), QString::number(group.value(1).toLongLong()));
    d.setValue(QStringLiteral("DEPOADI"), stock::cardGroupName(group.value(2).toString()));
}

void Tfrmstokkart::lookUp() {
    // The chooser can be set from outside, and calling an empty std::function would throw, so an
    // empty one counts as no choice. Zero leaves the current card where it is.
    const qint64 product = m_chooseProduct ? m_chooseProduct() : 0;
    if (product > 0)
        moveToCard(product);
}

bool Tfrmstokkart::moveToCard(qint64 product) {
    return dataset().locate(product); // reads on to a card beyond the ones read
}

void Tfrmstokkart::openReport(int mode) {
    // Set before the dialog opens, because Tfrmstokkartrapor gets no mode argument and reads it
    // from the session. The value stays there after the dialog closes.
    m_dm.ReportMode = mode;
    Tfrmstokkartrapor lists(m_dm, this);
    lists.exec();
}

void Tfrmstokkart::openGroupEditor() {
    // Runs until the editor is closed. The group popup's load reads the groups from the database
    // each time it is called, so nothing is handed back here.
    Tfrmzimmet groups(m_dm, this);
    groups.exec();
}

QStringList Tfrmstokkart::statusTexts() const {
    QStringList out;
    for (const QLabel* l : m_panels)
        out << l->text();
    return out;
}

void Tfrmstokkart::updateStatus() {
    ui::Dataset& d = dataset();
    // Takes the raw field values and returns the four texts ready to show. The test on the barcode
    // text comes before the loop, so the panels are either all rewritten or all left alone.
    const stock::CardStatus s = stock::cardStatus(d.value("SNO"), d.value("BARKODU"), d.value("STOKKODU"),
                                                  d.value("STOKADI"), d.value("SONKUL_TARIHI"));
    const QStringList texts = {s.barcode, s.code, s.name, s.expiry};
    if (s.barcode.isEmpty())
        return; // no number: the line keeps what it showed
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setText(texts.value(i));
}
