/*
 * Edits the calls of one kind, with the customers beside them as a source for the caller's fields.
 * The kind and direction are copied from the session at construction and stamped on each new call,
 * so a later change in the session doesn't reach an open screen. Both ways of picking a customer,
 * the grid and the lookup, end in takeCustomer, which writes into the current call. The first
 * showing opens the customers and then the calls, unless openCalls ran before.
 */
#include "phone/Tfrmtelefon.h"

#include "customers/CustomerLookup.h"
#include "phone/PhoneStore.h"
#include "phone/Tfrmtelefonrapor.h"
#include "session/Tdm.h"
#include "ui/FormView.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using ui::Editor;

Tfrmtelefon::Tfrmtelefon(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), phone::callsSpec(dm.OperationName), parent), m_dm(dm),
      m_choose([this] { return ChooseCustomer(m_dm, this); }), m_operation(dm.OperationName),
      m_direction(dm.ServiceKind) {
    setObjectName(QStringLiteral("Tfrmtelefon"));
    setWindowTitle(QStringLiteral("Telefon Görüşmesi"));
    ui::Commands bar = ui::longRecordCommands();
    // Inserting at size - 1 puts a command just before the last one, so the bar ends with "Müşteri
    // Ara", "Telefon Listesi" and the command that was last already.
    bar.insert(bar.size() - 1, {.caption = QStringLiteral("Müşteri Ara"),
                                .key = Qt::Key_F6,
                                .run = [this] { findCustomer(); },
                                .name = QStringLiteral("findCustomer")});
    bar.insert(bar.size() - 1, {.caption = QStringLiteral("Telefon Listesi"),
                                .key = Qt::Key_F4,
                                .run = [this] { openReport(); },
                                .name = QStringLiteral("callList")});
    setCommands(bar);
    setSavedMessage(QStringLiteral("Bilgileri Kayıt Edildi"));
    // Uses the same kind as the spec given to the base class; with another one, new calls would
    // take numbers from a series the list doesn't show.
    dataset().setNumbering({.scope = phone::callNumbering(m_operation)});

    m_header = new QLabel(m_operation, this);
    m_header->setObjectName(QStringLiteral("header"));
    QFont big = m_header->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_header->setFont(big);

    ui::FormView* form = addForm(
        {{.column = "TARIH", .caption = "Tarih", .editor = Editor::Date},
         {.column = "SIRAKOD", .caption = "Sıra", .editor = Editor::Number, .readOnly = true, .width = 90},
         {.column = "ISLEMAD", .caption = "", .readOnly = true, .besidePrevious = true},
         {.column = "UYEKOD", .caption = "Müşteri Kodu", .readOnly = true},
         {.column = "ADI", .caption = "Ad Soyad"},
         {.column = "SOYADI", .caption = "Program Adı"},
         {.column = "ACIKLAMA", .caption = "Konu"},
         {.column = "ILGILIKISIAD", .caption = "İşlemi Yapan"},
         {.column = "GORUSULENKISI", .caption = "Görüşülen Kişi"},
         {.column = "FAX", .caption = "Görüşülen Telefon"}});
    m_calls = addGrid({{.column = "SIRAKOD", .caption = "Sıra"},
                       {.column = "TARIH", .caption = "İşlem Tarihi"},
                       {.column = "ISLEMAD", .caption = "İşlem Adı"},
                       {.column = "UYEKOD", .caption = "Müşteri Kodu"},
                       {.column = "ADI", .caption = "Ad Soyad"},
                       {.column = "SOYADI", .caption = "Program Adı"},
                       // The number the screen stores: the list shows what was typed.
                       {.column = "FAX", .caption = "Telefon"},
                       {.column = "ILGILIKISIAD", .caption = "İşlemi Yapan"},
                       {.column = "GORUSULENKISI", .caption = "Görüşülen Kişi"},
                       {.column = "ACIKLAMA", .caption = "Açıklama"}});
    m_calls->setExportName(m_operation);

    // A second dataset, apart from the calls' own, so moving among the customers leaves the
    // current call where it is.
    m_customers = new ui::Dataset(dm.database(), dm.messages(), phone::customersSpec(), this);
    m_customerGrid = new ui::DataGrid(*m_customers,
                                      {{.column = "CARIKODU", .caption = "Müşteri No"},
                                       {.column = "TCKIMLIKNO", .caption = "Tc Kimlik No"},
                                       {.column = "ADI", .caption = "Adı"},
                                       {.column = "SOYADI", .caption = "Soyadı"}},
                                      this);
    m_customerGrid->setObjectName(QStringLiteral("customers"));
    connect(m_customerGrid, &ui::DataGrid::rowActivated, this, &Tfrmtelefon::takeCustomer);

    // The form and the grid are taken out of the body's layout to be placed anew: header and form
    // at the left, customers at the right, calls below. removeWidget only ends the layout's hold
    // on them and deletes nothing.
    body()->removeWidget(form);
    body()->removeWidget(m_calls);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(m_header);
    left->addWidget(form);
    left->addStretch(1);
    top->addLayout(left, 3);
    top->addWidget(m_customerGrid, 2);
    body()->addLayout(top, 3);
    body()->addWidget(m_calls, 2);
    setNewRecordFocus(QStringLiteral("ADI"));
    resize(1100, 700);
}

bool Tfrmtelefon::openCalls() {
    // Set before anything is read, so a failed opening isn't repeated at each later showing.
    m_opened = true;
    if (!m_customers->open())
        return false;
    if (!load())
        return false;
    // With no calls, load has already begun a new one; moving to the last row is only for a list
    // that has rows.
    if (!dataset().isEditing())
        dataset().last();
    return true;
}

void Tfrmtelefon::showEvent(QShowEvent* event) {
    // Remembered before openCalls sets the flag, because the focus step after the base class's
    // showEvent needs it too.
    const bool opening = !m_opened;
    if (opening)
        openCalls();
    RecordScreen::showEvent(event);
    // The new call begun while the window was still hidden waits for the caller's name: the
    // window's own first field would have the focus otherwise.
    if (opening && dataset().state() == ui::Dataset::State::Insert)
        if (QWidget* name = editor(QStringLiteral("ADI")))
            name->setFocus(Qt::OtherFocusReason);
}

// These values make the call part of this screen's list: without ISLEMAD it would miss the spec's
// condition.
void Tfrmtelefon::onNew() {
    dataset().setValue(QStringLiteral("ISLEMAD"), m_operation);
    dataset().setValue(QStringLiteral("ISLEMTIPI"), m_direction);
    dataset().setValue(QStringLiteral("TARIH"), QDate::currentDate());
}

void Tfrmtelefon::takeCustomer(int customerRow) {
    if (customerRow < 0 || customerRow >= m_customers->rowCount())
        return;
    // Looks values up by name among the columns of customersSpec. GRUBU and OZEL_KODU1 are read
    // there although the grid doesn't show them, because the call needs them.
    auto value = [&](const char* column) {
        return m_customers->rowValue(customerRow, m_customers->columnIndex(QString::fromLatin1(column)));
    };
    ui::Dataset& call = dataset();
    // A call already being edited or newly begun takes the customer as it is; otherwise the
    // current one is put into editing first.
    if (!call.isEditing())
        call.edit();
    // The call's columns don't match the customer's by name: UYEKOD holds SIRA, not the CARIKODU
    // shown in the grid, and ADI holds the full name, so "Ayşe" and "Demir" become "Ayşe Demir".
    // SOYADI, captioned "Program Adı", receives OZEL_KODU1.
    call.setValue(QStringLiteral("UYEKOD"), value("SIRA").toString());
    call.setValue(QStringLiteral("UNVANI"), value("GRUBU"));
    call.setValue(QStringLiteral("ADI"),
                  QStringList{value("ADI").toString(), value("SOYADI").toString()}.join(QLatin1Char(' ')));
    call.setValue(QStringLiteral("SOYADI"), value("OZEL_KODU1"));
}

bool Tfrmtelefon::findCustomer() {
    const int sira = m_choose();
    if (sira == 0)
        return false;
    // The customers are read 200 at a time, so the chosen one may not be loaded yet. The seek has
    // to come first, since takeCustomer works on a row of the dataset.
    if (!m_customers->seek(QStringLiteral("SIRA = ?"), {sira}, ui::Dataset::Seek::StartThere))
        return false;
    takeCustomer(m_customers->currentRow());
    return true;
}

void Tfrmtelefon::openReport() {
    // exec blocks until the report dialog closes, so it can live on the stack.
    Tfrmtelefonrapor report(m_dm, this);
    report.exec();
}
