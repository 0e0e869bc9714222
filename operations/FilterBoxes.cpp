/*
 * Builds the filter form and turns what was typed into an OperationFilter and a LineOrder. The
 * constructor lays out the shared rows, and addSearchLists inserts three more at places counted
 * back from the last row, so it relies on the amounts and the order still ending the form. Until
 * then the three extra boxes are null, which read takes as no condition. read checks the dates and
 * amounts before it writes to its outputs, so a refused text leaves the caller's values alone.
 */
#include "operations/FilterBoxes.h"

#include "schema/Schema.h"
#include "session/Messages.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Formats.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace operations {

namespace {
// A table or column the schema does not know, or one without a positive length, gives 32767, which
// is QLineEdit's own default limit.
int lengthOf(const char* table, const char* column) {
    const schema::Table* t = schema::findTable(QString::fromLatin1(table));
    const schema::Column* c = t ? t->column(QString::fromLatin1(column)) : nullptr;
    return c && c->length > 0 ? c->length : 32767;
}

QLineEdit* line(QWidget* parent, const char* name, int length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
}

// Only an editable combo box has a line edit, so the length applies when typing is allowed; a
// length of 0 sets no limit.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, bool typing, int length = 0) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(typing);
    c->addItems(items);
    if (typing && length > 0)
        c->lineEdit()->setMaxLength(length);
    return c;
}

// The layout is made without a parent and belongs to the form once addRow takes it; parent is
// needed only for the dash label.
QHBoxLayout* pair(QWidget* a, QWidget* b, QWidget* parent) {
    auto* h = new QHBoxLayout;
    h->addWidget(a);
    h->addWidget(new QLabel(QStringLiteral("-"), parent));
    h->addWidget(b);
    return h;
}

// A null box reads as empty text, so a form without the search lists needs no special case in
// read.
QString text(const QComboBox* c) {
    return c ? c->currentText().trimmed() : QString();
}
} // namespace

// The text of the chosen entry itself becomes the kind condition, so changing a spelling here
// changes what is looked for. The empty first entry leaves the kind open.
QStringList searchKinds() {
    return {QString(),
            QStringLiteral("Akupunktur ve Zayıflama"),
            QStringLiteral("Kuaför ve Cilt Bakımı"),
            QStringLiteral("Kavitasyon"),
            QStringLiteral("Spa ve Solaryum Masaj"),
            QStringLiteral("Lazer Epilasyon"),
            QStringLiteral("Biorezonans"),
            QStringLiteral("Mezoterapi"),
            QStringLiteral("Botoks"),
            QStringLiteral("Lenf Dranej"),
            QStringLiteral("Power")};
}

// This list is shorter than searchKinds and has its own spellings, so one cannot simply replace
// the other.
QStringList reportKinds() {
    return {QString(),
            QStringLiteral("Akapunktur ve Zayıflama"),
            QStringLiteral("Kuaför ve Cilt Bakımı"),
            QStringLiteral("Spa ve Solarium Masaj"),
            QStringLiteral("Lazer Epilasyon"),
            QStringLiteral("Biorezonans"),
            QStringLiteral("Mezoterapi"),
            QStringLiteral("Botox")};
}

// read casts the position of the chosen entry to LineOrder, so entries and enumerators must be
// moved together. The empty entry at position 4 falls on None.
QStringList orderCaptions() {
    return {QStringLiteral("Müşteri Numarasına Göre Sırala"), QStringLiteral("Adına Göre Sırala"),
            QStringLiteral("Soyadına Göre Sırala"), QStringLiteral("İşlem Tarihine Göre Sırala"), QString()};
}

FilterBoxes::FilterBoxes(Messages& messages, const QStringList& kinds, QWidget* parent)
    : QWidget(parent), m_messages(messages) {
    m_form = new QFormLayout(this);
    m_from = new ui::DateEdit(this);
    m_from->setObjectName(QStringLiteral("fromDate"));
    m_to = new ui::DateEdit(this);
    m_to->setObjectName(QStringLiteral("toDate"));
    m_form->addRow(QStringLiteral("İşlem Tarihi"), pair(m_from, m_to, this));
    m_customer = line(this, "customerNumber", lengthOf("BORC", "UYENO"));
    m_form->addRow(QStringLiteral("Müşteri No"), m_customer);
    m_identity = line(this, "identityNumber", lengthOf("KART", "TCKIMLIKNO"));
    m_form->addRow(QStringLiteral("Tc Kimlik No"), m_identity);
    m_name = line(this, "name", lengthOf("KART", "ADI"));
    m_form->addRow(QStringLiteral("Adı"), m_name);
    m_surname = line(this, "surname", lengthOf("KART", "SOYADI"));
    m_form->addRow(QStringLiteral("Soyadı"), m_surname);
    // The box can be typed in, so a kind missing from the list can be asked for too, up to the
    // column's length.
    m_kind = combo(this, "kind", kinds, true, lengthOf("BORC", "ISLEMTIPI"));
    m_form->addRow(QStringLiteral("İşlem Tipi"), m_kind);
    m_service = line(this, "service", lengthOf("BORC", "ODEMEAD"));
    m_form->addRow(QStringLiteral("Hizmet Adı"), m_service);
    // Names cannot be typed here; until setPractitioners is called the empty entry is the only
    // choice.
    m_practitioner = combo(this, "practitioner", {QString()}, false);
    m_form->addRow(QStringLiteral("Uygulayan Kişi"), m_practitioner);
    m_amountFrom = line(this, "amountFrom", 20);
    m_amountTo = line(this, "amountTo", 20);
    for (QLineEdit* e : {m_amountFrom, m_amountTo})
        e->setAlignment(Qt::AlignRight);
    m_form->addRow(QStringLiteral("Fiyat"), pair(m_amountFrom, m_amountTo, this));
    m_order = combo(this, "order", orderCaptions(), false);
    m_order->setCurrentIndex(0);
    m_form->addRow(QStringLiteral("Sırala"), m_order);

    m_enter = new ui::EnterMovesFocus(this);
    // A box added to the form later has to be added to m_enter as well, as addSearchLists does for
    // its own.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_from, m_to, m_customer, m_identity, m_name, m_surname, m_kind,
                                         m_service, m_practitioner, m_amountFrom, m_amountTo, m_order})
        m_enter->add(w);
}

// Meant to be called once: a second call would insert the three rows again and leave the members
// pointing at the newer boxes.
void FilterBoxes::addSearchLists() {
    // The form has ten rows here, so orderRow is 9 and the amounts stand in row 8. The inserts at
    // 8, 9 and 10 put the new rows right after the practitioner in row 7 and push the amounts to
    // 11 and the order to 12.
    const int orderRow = m_form->rowCount() - 1;
    m_payment =
        combo(this, "paymentMethod",
              {QString(), QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Banka"),
               QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Elden"),
               QStringLiteral("Havale"), QStringLiteral("Eft"), QStringLiteral("Diğer")},
              true, lengthOf("BORC", "ISLEMTUR"));
    m_currency = combo(
        this, "currency",
        {QString(), QStringLiteral("TL"), QStringLiteral("GDB"), QStringLiteral("$"), QStringLiteral("€")},
        true, lengthOf("BORC", "PARABIRIMI"));
    m_result = combo(this, "result",
                     {QString(), QStringLiteral("İşlem Devam Ediyor"), QStringLiteral("İşlem Beklemede"),
                      QStringLiteral("İşlem Tamamlandı")},
                     true, lengthOf("BORC", "SONUC"));
    // They stand after the practitioner, before the amounts, as on the search screen.
    m_form->insertRow(orderRow - 1, QStringLiteral("İşlem Türü"), m_payment);
    m_form->insertRow(orderRow, QStringLiteral("Birimi"), m_currency);
    m_form->insertRow(orderRow + 1, QStringLiteral("Sonuç"), m_result);
    for (QWidget* w : std::initializer_list<QWidget*>{m_payment, m_currency, m_result})
        m_enter->add(w);
    // Tab follows the order of creation by default, which would reach these boxes after the order
    // box. The calls link them one after another between the practitioner and the first amount.
    setTabOrder(m_practitioner, m_payment);
    setTabOrder(m_payment, m_currency);
    setTabOrder(m_currency, m_result);
    setTabOrder(m_result, m_amountFrom);
}

// clear also removes the empty entry, so it is put back first; the box then stands on it and an
// earlier choice is lost.
void FilterBoxes::setPractitioners(const QStringList& names) {
    m_practitioner->clear();
    m_practitioner->addItem(QString());
    m_practitioner->addItems(names);
}

bool FilterBoxes::read(OperationFilter* out, LineOrder* order) const {
    OperationFilter f;
    // Each box is paired with the field it fills, and the first one refused ends the reading, so
    // the user gets one warning at a time.
    const std::pair<ui::DateEdit*, QDate*> dates[] = {{m_from, &f.from}, {m_to, &f.to}};
    for (const auto& [box, date] : dates) {
        const ui::TypedDate typed = box->typed();
        // Only NoDate is refused; for other kinds the date is taken as it is, and hasDateRange
        // decides later whether both ends are valid.
        if (typed.kind == ui::TypedDate::Kind::NoDate) {
            m_messages.warning(ui::dateRefusal(QStringLiteral("İşlem Tarihi"), box->text()));
            box->editor()->setFocus();
            return false;
        }
        *date = typed.date;
    }
    const std::pair<QLineEdit*, std::optional<double>*> amounts[] = {{m_amountFrom, &f.amountFrom},
                                                                     {m_amountTo, &f.amountTo}};
    for (const auto& [box, amount] : amounts) {
        double value = 0;
        // An empty box leaves the optional without a value, which is different from a typed 0:
        // that is a real limit.
        switch (ui::readTypedNumber(box->text(), &value)) {
        case ui::TypedNumber::Empty:
            break;
        case ui::TypedNumber::Number:
            *amount = value;
            break;
        case ui::TypedNumber::NotANumber:
            m_messages.warning(ui::notANumberText(QStringLiteral("Fiyat"), box->text(), true));
            box->setFocus();
            return false;
        }
    }
    f.customerNumber = m_customer->text().trimmed();
    f.identityNumber = m_identity->text().trimmed();
    f.name = m_name->text().trimmed();
    f.surname = m_surname->text().trimmed();
    f.kind = text(m_kind);
    f.service = m_service->text().trimmed();
    f.practitioner = text(m_practitioner);
    f.paymentMethod = text(m_payment);
    f.currency = text(m_currency);
    f.result = text(m_result);
    *out = f;
    // Position 3 gives Date, while 4, the empty entry, and -1, no entry at all, both give None.
    const int at = m_order->currentIndex();
    *order = at >= 0 && at < int(LineOrder::None) ? LineOrder(at) : LineOrder::None;
    return true;
}

} // namespace operations
