/*
 * Collects a course of sessions in a dialog and hands it to the shared Tdm through its Plan
 * fields. Picking a service fills the boxes, and recalculate copies the numbers it can read into
 * the Plan fields and shows the amount of one session. createSessions reads the boxes again, stops
 * at the first bad one, and otherwise writes the plan and accepts the dialog. Some Plan fields
 * therefore change before the user confirms, while PlanSessionCount is written by createSessions
 * alone.
 */
#include "treatments/Tfrmtaksit.h"

#include "session/Tdm.h"
#include "treatments/ServiceStore.h"
#include "treatments/TreatmentKind.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/PopupPicker.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLocale plainLocale() {
    QLocale l(QLocale::Turkish, QLocale::Turkey);
    // Without this, 1234 would be shown as "1.234", which money() would read back as 1.234 because
    // it has no comma.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// A whole number box: empty, or a whole number (*ok false otherwise).
int wholeNumber(const QLineEdit* box, bool* ok) {
    const QString t = box->text().trimmed();
    // Empty gives 0 with *ok true, so a caller that must tell empty from 0 looks at the text
    // itself, as recalculate does.
    if (t.isEmpty()) {
        *ok = true;
        return 0;
    }
    return plainLocale().toInt(t, ok);
}

// A money box: the Turkish form ("1.234,56", "99,99"), or a point as the decimal sign when the
// text has no comma ("99.99").
bool money(const QLineEdit* box, double* value) {
    const QString t = box->text().trimmed();
    // On empty or unreadable text *value stays as it was. createSessions tests for an empty box
    // first, so that there it means 0 and not an error.
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The comma decides: "1.234,56" is read as 1234.56, but "1.234" as 1.234.
    const double v = t.contains(QLatin1Char(','))
                         ? QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok)
                         : QLocale::c().toDouble(t, &ok);
    if (ok)
        *value = v;
    return ok;
}

// Writes the fewest digits that read back as the same double, so 99.9 shows as "99,9".
QString plainNumber(double v) {
    return plainLocale().toString(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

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
    // A click on the button leaves the keyboard focus where it was, and Tab passes the button by.
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QToolButton::clicked, this, [this] { m_firstDate->setDate({}); });
    auto* today = new QToolButton(page);
    today->setText(QStringLiteral("Bugün"));
    today->setFocusPolicy(Qt::NoFocus);
    connect(today, &QToolButton::clicked, this, [this] { m_firstDate->setDate(QDate::currentDate()); });
    dateRow->addWidget(m_firstDate, 1);
    dateRow->addWidget(clear);
    dateRow->addWidget(today);
    form->addRow(QStringLiteral("İlk Seans Tarihi"), dateRow);

    // The validator limits typing to at most 999 but lets the box be emptied, and text set from
    // code passes it by, so createSessions parses these boxes again.
    auto spin = [page](int start, int minimum) {
        auto* e = new QLineEdit(QString::number(start), page);
        e->setValidator(new QIntValidator(minimum, 999, e));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(90);
        return e;
    };
    m_count = spin(1, 0);
    form->addRow(QStringLiteral("Toplam Seans"), m_count);
    m_interval = spin(1, 0);
    form->addRow(QStringLiteral("Aralığı"), m_interval);

    m_service = new ui::PopupPicker(page);
    m_service->setCaptions({QStringLiteral("Hizmet No"), QStringLiteral("Hizmet Adı")});
    connect(m_service, &ui::PopupPicker::picked, this, &Tfrmtaksit::pickService);
    form->addRow(QStringLiteral("Hizmet Adı"), m_service);

    m_staff = new QComboBox(page);
    // A name that is not in the list can be typed; createSessions takes the text, not the index.
    m_staff->setEditable(true);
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
    // recalculate uses the boxes created further down, so no text may be put into the price box
    // before they all exist.
    connect(m_unitPrice, &QLineEdit::textChanged, this, &Tfrmtaksit::recalculate);

    // These boxes have no validator. recalculate skips text it cannot read, and createSessions
    // refuses it.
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
    // The amount can be edited by hand, and createSessions takes what stands here. The next
    // recalculation overwrites it.
    m_total = new QLineEdit(page);
    m_total->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Tutar"), m_total);
    m_payment = new QComboBox(page);
    m_payment->addItems(treatments::paymentStates());
    form->addRow(QStringLiteral("Ödeme Durumu"), m_payment);

    // The amount follows a click into "Kdv" or "İndirim" and a click on the currency list.
    for (QWidget* w :
         {static_cast<QWidget*>(m_vat), static_cast<QWidget*>(m_discount), static_cast<QWidget*>(m_currency)})
        w->installEventFilter(this);

    m_create = new QPushButton(QStringLiteral("Seans Oluştur"), this);
    // Push buttons in a QDialog are auto-default, so Enter in a box could press one. That is
    // turned off here and for "Kapat", as Enter is meant to move the focus.
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &Tfrmtaksit::createSessions);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    ui::EnterMovesFocus::install(this);
    loadLists();
    resize(460, 470);
}

// A failed read is reported but does not stop the dialog: the list stays empty, and a practitioner
// can still be typed.
void Tfrmtaksit::loadLists() {
    QString error;
    QList<db::Row> services;
    // ServiceKind is read once, while the dialog is being built, so the opener must have set it
    // before.
    if (!treatments::servicesOf(m_dm.database(), m_dm.ServiceKind, QStringLiteral("ACIKLAMA"), &services,
                                &error))
        m_dm.messages().error(error);
    m_service->setRows(services);
    QStringList names;
    if (!treatments::practitionerNames(m_dm.database(), &names, &error))
        m_dm.messages().error(error);
    m_staff->addItems(names);
    // Adding items to an empty combo box selects the first one; -1 undoes that, so no practitioner
    // is preset.
    m_staff->setCurrentIndex(-1);
}

// Runs before the clicked box handles the press, so the amount is computed from the values as they
// stood before the click. The event is then passed on, and the click works as usual.
bool Tfrmtaksit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        recalculate();
    return QDialog::eventFilter(watched, event);
}

void Tfrmtaksit::pickService(const QList<QVariant>& row) {
    const treatments::ServiceRow s = treatments::serviceFromRow(row);
    auto show = [](QLineEdit* box, const QVariant& v) {
        box->setText(v.isNull() ? QString() : v.toString());
    };
    // The percents go in before the price, because setting the price text runs recalculate, which
    // reads them.
    show(m_vat, s.vat);
    show(m_discount, s.discount);
    show(m_minutes, s.minutes);
    show(m_points, s.points);
    // A raw number is turned into the comma form that money() reads; a NULL price empties the box.
    m_unitPrice->setText(s.price.isNull() ? QString() : plainNumber(treatments::number(s.price)));
    // textChanged is not sent when the new price text equals the old one. Without this call a
    // service with the same price but another VAT would leave the old amount on show.
    recalculate();
    m_service->setText(s.code.toString());
    // No box keeps the service's name, so it is stored here; createSessions takes only the code
    // from the picker.
    m_dm.PlanServiceName = s.name.toString();
    m_staff->setFocus(Qt::OtherFocusReason);
}

void Tfrmtaksit::recalculate() {
    // Each box is paired with the address of its Plan field, so the loop writes straight into the
    // shared session.
    const QList<std::pair<QLineEdit*, int*>> whole = {{m_vat, &m_dm.PlanVatPercent},
                                                      {m_discount, &m_dm.PlanDiscountPercent},
                                                      {m_minutes, &m_dm.PlanDurationMinutes},
                                                      {m_points, &m_dm.PlanPoints}};
    for (const auto& [box, field] : whole) {
        bool ok = false;
        const int v = wholeNumber(box, &ok);
        // wholeNumber accepts an empty box as 0; the second test keeps the field's last value in
        // that case.
        if (ok && !box->text().trimmed().isEmpty())
            *field = v;
    }
    m_dm.PlanSessions = 1;
    double price = 0;
    if (money(m_unitPrice, &price))
        m_dm.PlanUnitPrice = price;
    // The amount is for one session: the count from "Toplam Seans" does not enter it. An empty or
    // unreadable price leaves PlanUnitPrice at its last value, and the amount is computed with
    // that.
    m_dm.PlanTotal = treatments::planTotal(m_dm.PlanUnitPrice, m_dm.PlanVatPercent, m_dm.PlanDiscountPercent);
    m_total->setText(plainNumber(m_dm.PlanTotal));
}

bool Tfrmtaksit::createSessions() {
    // The order matters, because the results are taken by position below: 0 is "Kdv", 4 is "Toplam
    // Seans", 5 is "Aralığı". Add new boxes at the end, or adjust the indexes.
    const QList<std::pair<QLineEdit*, QString>> whole = {{m_vat, QStringLiteral("Kdv")},
                                                         {m_discount, QStringLiteral("İndirim")},
                                                         {m_points, QStringLiteral("Puan")},
                                                         {m_minutes, QStringLiteral("Süre (Dk)")},
                                                         {m_count, QStringLiteral("Toplam Seans")},
                                                         {m_interval, QStringLiteral("Aralığı")}};
    QList<int> values;
    for (const auto& [box, caption] : whole) {
        bool ok = false;
        // An empty box passes as 0, also for the session count. A bad one returns at once, so
        // after the loop values holds an entry for each box.
        values.append(wholeNumber(box, &ok));
        if (!ok) {
            m_dm.messages().warning(QStringLiteral("\"%1\" alanındaki '%2' geçerli bir tam sayı değil.")
                                        .arg(caption, box->text().trimmed()));
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            return false;
        }
    }
    double unitPrice = 0;
    if (!m_unitPrice->text().trimmed().isEmpty() && !money(m_unitPrice, &unitPrice)) {
        m_dm.messages().warning(QStringLiteral("\"Seans Tutar\" alanındaki '%1' geçerli bir tutar değil.")
                                    .arg(m_unitPrice->text().trimmed()));
        return false;
    }
    double total = 0;
    if (!m_total->text().trimmed().isEmpty() && !money(m_total, &total)) {
        m_dm.messages().warning(QStringLiteral("\"Tutar\" alanındaki '%1' geçerli bir tutar değil.")
                                    .arg(m_total->text().trimmed()));
        return false;
    }
    const ui::TypedDate first = m_firstDate->typed();
    // The date is required: an empty box or text that is no date is refused, unlike the number
    // boxes, where empty means 0.
    if (first.kind != ui::TypedDate::Kind::Date) {
        m_dm.messages().warning(
            QStringLiteral("Lütfen \"İlk Seans Tarihi\" alanına geçerli bir tarih giriniz."));
        m_firstDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // All checks are done by now and nothing below can refuse, so the plan is never handed over
    // half checked.
    m_dm.PlanFirstDate = first.date;
    m_dm.PlanSessionCount = values.at(4);
    m_dm.PlanDayInterval = values.at(5);
    m_dm.PlanUnitPrice = unitPrice;
    m_dm.PlanVatPercent = values.at(0);
    m_dm.PlanDiscountPercent = values.at(1);
    m_dm.PlanPoints = values.at(2);
    m_dm.PlanDurationMinutes = values.at(3);
    // Taken from the box and not computed anew, so an amount changed by hand is kept.
    m_dm.PlanTotal = treatments::roundPlanAmount(total);
    m_dm.PlanServiceCode = m_service->text();
    m_dm.PlanStaff = m_staff->currentText();
    m_dm.PlanPaymentState = m_payment->currentText();
    m_dm.PlanCurrency = m_currency->currentText();
    // recalculate sets this to 1, but it may not have run if neither a service nor a price was
    // entered.
    if (m_dm.PlanSessions == 0)
        m_dm.PlanSessions = 1;
    accept();
    return true;
}
