/*
 * Collects and checks the data for a course of treatment sessions and turns it into a plan for the
 * caller. The constructor builds the boxes, wires their signals and loads the service and
 * practitioner lists. Picking a service fills the price boxes, whose changes make recalculate()
 * rewrite the amount of one session. createSessions() reads the boxes again under stricter limits,
 * and only when every check has passed does it fill the rest of the plan, mark it as handed over
 * and close the dialog. Until that mark is set, plan() returns an empty plan, whatever the boxes
 * hold.
 */
#include "treatments/Tfrmtaksit.h"

#include "rules/Money.h"
#include "session/Tdm.h"
#include "treatments/ServiceStore.h"
#include "treatments/TreatmentKind.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Formats.h"
#include "ui/PopupPicker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Turkish number format without the thousands separator: 1250.5 reads "1250,5", not "1.250,5".
QLocale plainLocale() {
    QLocale l(QLocale::Turkish, QLocale::Turkey);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString plainNumber(double v) {
    return plainLocale().toString(v, 'f', QLocale::FloatingPointShortest);
}

// The longest texts the generated lines hold: BORC.ODEMETURU, ODEMEAD and PERSONEL. A picked or
// listed text is never cut to them; "Seans Oluştur" refuses one that does not fit.
constexpr int kCodeLength = 20;
constexpr int kNameLength = 70;
constexpr int kStaffLength = 60;

} // namespace

// The order matters in places: loadLists() fills m_service and m_staff, so it has to run after
// both exist, and the currency signals are connected after the currency list is filled, so the
// initial choice triggers no handler.
Tfrmtaksit::Tfrmtaksit(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmtaksit"));
    setWindowTitle(QStringLiteral("Seans Oluşturma İşlemi"));

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("Seans İşlemi"));
    auto* form = new QFormLayout(page);

    auto* dateRow = new QHBoxLayout;
    m_firstDate = new ui::DateEdit(page);
    m_firstDate->setDate(QDate::currentDate());
    auto* clear = new QToolButton(page);
    clear->setText(QStringLiteral("Temizle"));
    // Without a focus policy the button takes no focus by click or Tab, so the cursor stays in the
    // box the user was in and keyboard entry skips the button.
    clear->setFocusPolicy(Qt::NoFocus);
    // Clearing is allowed while editing; createSessions() later refuses a box that does not hold a
    // date.
    connect(clear, &QToolButton::clicked, this, [this] { m_firstDate->setDate({}); });
    auto* today = new QToolButton(page);
    today->setText(QStringLiteral("Bugün"));
    today->setFocusPolicy(Qt::NoFocus);
    connect(today, &QToolButton::clicked, this, [this] { m_firstDate->setDate(QDate::currentDate()); });
    dateRow->addWidget(m_firstDate, 1);
    dateRow->addWidget(clear);
    dateRow->addWidget(today);
    form->addRow(QStringLiteral("İlk Seans Tarihi"), dateRow);

    // These are plain text boxes in spite of the name: nothing limits what is typed until
    // createSessions() checks it. Both start at 1, which means one session and an interval of one
    // day.
    auto spin = [page](int start) {
        auto* e = new QLineEdit(QString::number(start), page);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(90);
        return e;
    };
    m_count = spin(1);
    form->addRow(QStringLiteral("Toplam Seans"), m_count);
    m_interval = spin(1);
    form->addRow(QStringLiteral("Aralığı"), m_interval);

    m_service = new ui::PopupPicker(page);
    m_service->setCaptions({QStringLiteral("Hizmet No"), QStringLiteral("Hizmet Adı")});
    connect(m_service, &ui::PopupPicker::picked, this, &Tfrmtaksit::pickService);
    form->addRow(QStringLiteral("Hizmet Adı"), m_service);

    m_staff = new QComboBox(page);
    m_staff->setEditable(true);
    // A name typed by hand goes into the plan as it stands but is not added to the list.
    m_staff->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Uygulayan Kişi"), m_staff);

    auto* priceRow = new QHBoxLayout;
    m_unitPrice = new QLineEdit(page);
    m_unitPrice->setAlignment(Qt::AlignRight);
    m_currency = new QComboBox(page);
    m_currency->addItems(
        {QStringLiteral("TL"), QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("GDP")});
    priceRow->addWidget(m_unitPrice, 1);
    priceRow->addWidget(m_currency);
    form->addRow(QStringLiteral("Seans Tutar"), priceRow);
    // The rate of a plan in another currency: its sessions count in lira with it.
    m_rate = new QLineEdit(page);
    m_rate->setAlignment(Qt::AlignRight);
    m_rate->setMaximumWidth(120);
    // Set by hand to match the initial "TL", because the handler below is connected too late to
    // see that first selection.
    m_rate->setEnabled(false);
    form->addRow(QStringLiteral("Kur"), m_rate);
    // Disabling the box keeps its text, so switching to lira and back does not lose a typed rate.
    // createSessions() does not read the box for a lira plan.
    connect(m_currency, &QComboBox::currentTextChanged, this,
            [this](const QString& currency) { m_rate->setEnabled(!rules::isLira(currency)); });

    auto box = [page] {
        auto* e = new QLineEdit(page);
        e->setMaximumWidth(120);
        return e;
    };
    m_points = box();
    form->addRow(QStringLiteral("Puan"), m_points);
    m_minutes = box();
    form->addRow(QStringLiteral("Süre (Dk)"), m_minutes);
    m_vat = box();
    form->addRow(QStringLiteral("Kdv"), m_vat);
    m_discount = box();
    form->addRow(QStringLiteral("İndirim"), m_discount);
    // The amount can also be typed over. createSessions() takes what stands here rather than
    // calculating again, so a typed amount counts, but the next change of price, VAT, discount or
    // currency replaces it.
    m_total = new QLineEdit(page);
    m_total->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Tutar"), m_total);
    m_payment = new QComboBox(page);
    m_payment->addItems(treatments::paymentStates());
    form->addRow(QStringLiteral("Ödeme Durumu"), m_payment);

    // The amount follows every change of the price, the VAT, the discount and the currency, typed
    // or picked, so that what "Tutar" shows is what the sessions get.
    for (QLineEdit* e : {m_unitPrice, m_vat, m_discount})
        connect(e, &QLineEdit::textChanged, this, &Tfrmtaksit::recalculate);
    connect(m_currency, &QComboBox::currentTextChanged, this, &Tfrmtaksit::recalculate);

    m_create = new QPushButton(QStringLiteral("Seans Oluştur"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would
    // then press one. Here Enter has to move to the next box instead.
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &Tfrmtaksit::createSessions);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setAutoDefault(false);
    // Closing this way leaves m_handedOver false, so plan() gives the caller an empty plan.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    ui::EnterMovesFocus::install(this);
    m_firstDate->setFocus(Qt::OtherFocusReason); // keyboard first: the boxes in entry order from here
    loadLists();
    resize(460, 470);
}

// The two reads are independent: when one fails, its message is shown, its list stays empty and
// the other is still tried. The dialog remains usable because the practitioner can also be typed.
void Tfrmtaksit::loadLists() {
    QString error;
    QList<db::Row> services;
    if (!treatments::servicesOf(m_dm.database(), m_dm.ServiceKind, QStringLiteral("ACIKLAMA"), &services,
                                &error))
        m_dm.messages().error(error);
    m_service->setRows(services);
    QStringList names;
    if (!treatments::practitionerNames(m_dm.database(), &names, &error))
        m_dm.messages().error(error);
    m_staff->addItems(names);
    // Adding items to an empty combo box selects the first one. Without this reset, the first
    // practitioner would go into the plan without anyone having chosen them.
    m_staff->setCurrentIndex(-1);
}

// Copies a picked catalogue row into the boxes. A null column empties its box, which later reads
// as 0, so nothing from the previously picked service remains there.
void Tfrmtaksit::pickService(const QList<QVariant>& row) {
    const treatments::ServiceRow s = treatments::serviceFromRow(row);
    auto show = [](QLineEdit* box, const QVariant& v) {
        box->setText(v.isNull() ? QString() : v.toString());
    };
    show(m_vat, s.vat);
    show(m_discount, s.discount);
    show(m_minutes, s.minutes);
    show(m_points, s.points);
    m_unitPrice->setText(s.price.isNull() ? QString() : plainNumber(rules::number(s.price)));
    // Setting the texts above already recalculates when a price, VAT or discount text changes.
    // This call covers a pick that changes none of them, such as the same service again, where a
    // hand-typed amount would otherwise remain.
    recalculate();
    // The box shows the code, while the name has no box of its own and goes straight into the
    // plan.
    m_service->setText(s.code.toString());
    m_plan.serviceName = s.name.toString();
    m_staff->setFocus(Qt::OtherFocusReason);
}

void Tfrmtaksit::recalculate() {
    // What the boxes hold, as "Seans Oluştur" hands it back: an empty box is 0. While a box holds
    // what is no number, "Tutar" shows nothing rather than an amount the boxes do not say.
    bool numbers = true;
    int vat = 0, discount = 0, minutes = 0, points = 0;
    // Minutes and points do not enter the amount, but they are read by the same rule, so a bad
    // text in either also empties "Tutar" at the next recalculation.
    for (const auto& [box, field] :
         {std::pair{m_vat, &vat}, {m_discount, &discount}, {m_minutes, &minutes}, {m_points, &points}}) {
        double v = 0;
        const ui::TypedNumber read = ui::readTypedNumber(box->text(), &v);
        // A fraction such as 7.5 counts as unusable here. The wide limit keeps the conversion to
        // int in range; the real limits, such as 0 to 100 for VAT, are applied by
        // createSessions().
        if (read == ui::TypedNumber::NotANumber || v != std::trunc(v) || std::abs(v) > 999999)
            numbers = false;
        else
            *field = int(v);
    }
    double price = 0;
    if (ui::readTypedNumber(m_unitPrice->text(), &price) == ui::TypedNumber::NotANumber)
        numbers = false;
    if (!numbers) {
        m_total->clear();
        return;
    }
    m_total->setText(plainNumber(treatments::planTotal(price, vat, discount)));
}

namespace {
// Pairs a box with its caption, so that a refusal can name the box and put the cursor in it.
struct Box {
    QLineEdit* box;
    QString caption;
};

// A box that must hold a whole number: empty is 0. False (message shown, the box selected) when it
// holds anything else.
bool wholeNumber(Messages& messages, const Box& b, int minimum, int maximum, int* value) {
    double v = 0;
    QString refusal;
    switch (ui::readTypedNumber(b.box->text(), &v)) {
    // An empty box skips the range test, so it gives 0 whatever the minimum is. The callers here
    // all pass a minimum of 0.
    case ui::TypedNumber::Empty:
        *value = 0;
        break;
    case ui::TypedNumber::NotANumber:
        refusal = ui::notANumberText(b.caption, b.box->text().trimmed(), false);
        break;
    case ui::TypedNumber::Number:
        // Tested before the range, so 120.5 in a box limited to 100 is reported as not whole.
        // *value is written only when the number is accepted.
        if (v != std::trunc(v))
            refusal = ui::notWholeText(b.caption, b.box->text().trimmed());
        else if (v < minimum || v > maximum)
            refusal = QStringLiteral("\"%1\" alanına %2 ile %3 arasında bir sayı yazılır.")
                          .arg(b.caption)
                          .arg(minimum)
                          .arg(maximum);
        else
            *value = int(v);
        break;
    }
    if (refusal.isEmpty())
        return true;
    // Selecting the refused text lets the next keystroke replace it.
    b.box->setFocus(Qt::OtherFocusReason);
    b.box->selectAll();
    messages.warning(refusal);
    return false;
}

// A box that holds an amount: empty is 0.
bool amount(Messages& messages, const Box& b, double* value) {
    *value = 0;
    if (ui::readTypedNumber(b.box->text(), value) != ui::TypedNumber::NotANumber)
        return true;
    b.box->setFocus(Qt::OtherFocusReason);
    b.box->selectAll();
    messages.warning(ui::notANumberText(b.caption, b.box->text().trimmed(), true));
    return false;
}

// The limit itself still fits: with a length of 20, a text of 20 characters passes and one of 21
// is refused.
bool fits(Messages& messages, const QString& caption, const QString& text, int length) {
    if (text.size() <= length)
        return true;
    messages.warning(ui::tooLongText(caption, length, text));
    return false;
}
} // namespace

// Values are gathered in locals and copied to m_plan only after the last check, so a refusal
// leaves the plan as it was. Each chain of checks stops at its first failure, so the user gets one
// message at a time.
bool Tfrmtaksit::createSessions() {
    Messages& messages = m_dm.messages();
    int vat = 0, discount = 0, points = 0, minutes = 0, count = 0, interval = 0;
    if (!wholeNumber(messages, {m_vat, QStringLiteral("Kdv")}, 0, 100, &vat) ||
        !wholeNumber(messages, {m_discount, QStringLiteral("İndirim")}, 0, 100, &discount) ||
        !wholeNumber(messages, {m_points, QStringLiteral("Puan")}, 0, 999999, &points) ||
        !wholeNumber(messages, {m_minutes, QStringLiteral("Süre (Dk)")}, 0, 9999, &minutes) ||
        !wholeNumber(messages, {m_count, QStringLiteral("Toplam Seans")}, 0, 999, &count) ||
        !wholeNumber(messages, {m_interval, QStringLiteral("Aralığı")}, 0, 999, &interval))
        return false;
    double unitPrice = 0, total = 0, rate = 0;
    if (!amount(messages, {m_unitPrice, QStringLiteral("Seans Tutar")}, &unitPrice) ||
        !amount(messages, {m_total, QStringLiteral("Tutar")}, &total))
        return false;
    const QString currency = m_currency->currentText();
    if (!rules::isLira(currency)) {
        // Without a rate a session in another currency could count nothing paid in lira.
        if (!amount(messages, {m_rate, QStringLiteral("Kur")}, &rate))
            return false;
        // An empty rate box gets past amount() as 0 and is caught here, together with a typed zero
        // or a negative rate.
        if (rate <= 0) {
            m_rate->setFocus(Qt::OtherFocusReason);
            messages.warning(QStringLiteral("Seanslar %1 ile oluşturulacak: lütfen \"Kur\" alanına %1 "
                                            "kurunu yazınız.")
                                 .arg(currency));
            return false;
        }
    }
    // The service name was stored by pickService() and is not visible in a box, so its length has
    // to be checked separately from the code's.
    if (!fits(messages, QStringLiteral("Hizmet Adı"), m_service->text(), kCodeLength) ||
        !fits(messages, QStringLiteral("Hizmet Adı"), m_plan.serviceName, kNameLength) ||
        !fits(messages, QStringLiteral("Uygulayan Kişi"), m_staff->currentText(), kStaffLength))
        return false;
    const ui::TypedDate first = m_firstDate->typed();
    // An empty or unfinished date is refused as well, since only the kind Date carries a usable
    // first.date.
    if (first.kind != ui::TypedDate::Kind::Date) {
        messages.warning(QStringLiteral("Lütfen \"İlk Seans Tarihi\" alanına geçerli bir tarih giriniz."));
        m_firstDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Sessions on one and the same day are possible (a course booked at once), never unnoticed.
    if (interval == 0 && count > 1 &&
        !messages.question(QStringLiteral("\"Aralığı\" 0 gün: %1 seansın hepsi %2 tarihine yazılacak.\r"
                                          "Devam etmek istiyor musunuz ?")
                               .arg(count)
                               .arg(first.date.toString(QStringLiteral("dd.MM.yyyy"))))) {
        m_interval->setFocus(Qt::OtherFocusReason);
        m_interval->selectAll();
        return false;
    }
    // Nothing below can refuse any more, so the plan is filled in one go.
    m_plan.firstDate = first.date;
    m_plan.sessionCount = count;
    m_plan.dayInterval = interval;
    m_plan.unitPrice = unitPrice;
    m_plan.vatPercent = vat;
    m_plan.discountPercent = discount;
    m_plan.points = points;
    m_plan.durationMinutes = minutes;
    // The typed number of sessions is in sessionCount; this field stays at 1 whatever was typed.
    m_plan.sessions = 1;
    // Rounded here because the text may have been typed by hand instead of coming from
    // recalculate().
    m_plan.total = treatments::roundPlanAmount(total);
    m_plan.serviceCode = m_service->text();
    m_plan.staff = m_staff->currentText();
    m_plan.paymentState = m_payment->currentText();
    m_plan.currency = currency;
    m_plan.rate = rules::isLira(currency) ? 0.0 : rate;
    // Set before accept(), so that code reacting to the dialog's closing already gets the filled
    // plan from plan().
    m_handedOver = true;
    accept();
    return true;
}
