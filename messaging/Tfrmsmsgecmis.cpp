/*
 * Lists outbox messages under the chosen filters and sends the failed ones among them again.
 * Listing and resending each read the fields afresh through filter(), so a refused date stops
 * either before the database is asked. Choosing or clearing a customer changes the stored number
 * and mobile and lists at once, while a changed state or screen waits for the next listing. The
 * grid loads its rows in portions from the model, which is why the count line has two wordings.
 */
#include "messaging/Tfrmsmsgecmis.h"

#include "consent/ConsentForms.h"
#include "customers/CustomerLookup.h"
#include "messaging/MobileNumber.h"
#include "messaging/SendingPass.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace messaging;

Tfrmsmsgecmis::Tfrmsmsgecmis(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmsmsgecmis"));
    setWindowTitle(QStringLiteral("SMS Geçmişi"));
    m_model = new HistoryModel(dm.database(), dm.messages(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [column, width] : QList<std::pair<int, int>>{{0, 115},
                                                                  {1, 130},
                                                                  {2, 150},
                                                                  {3, 150},
                                                                  {4, 95},
                                                                  {5, 260},
                                                                  {6, 120},
                                                                  {7, 55},
                                                                  {8, 115},
                                                                  {9, 220}})
        m_grid->setColumnWidth(column, width);

    m_from = new ui::DateEdit(this);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new ui::DateEdit(this);
    m_to->setObjectName(QStringLiteral("to"));
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("state"));
    // This entry must stay first: filter() takes index 0 as no restriction and reads the item data
    // only from the entries after it. The same holds for the screen box below.
    m_state->addItem(QStringLiteral("Tümü"));
    for (outbox::State s : {outbox::State::Waiting, outbox::State::Sending, outbox::State::Sent,
                            outbox::State::Failed, outbox::State::Cancelled, outbox::State::Unknown})
        m_state->addItem(outbox::stateText(s), int(s));
    m_screen = new QComboBox(this);
    m_screen->setObjectName(QStringLiteral("screen"));
    m_screen->addItem(QStringLiteral("Tümü"));
    for (const QString& name : outbox::screenNames())
        m_screen->addItem(name, name);
    m_customerName = new QLineEdit(this);
    m_customerName->setObjectName(QStringLiteral("customer"));
    m_customerName->setReadOnly(true);
    m_customerName->setPlaceholderText(QStringLiteral("Tüm müşteriler"));
    auto* choose = new QPushButton(QStringLiteral("Müşteri Seç"), this);
    auto* clear = new QPushButton(QStringLiteral("Tüm Müşteriler"), this);
    auto* listButton = new QPushButton(QStringLiteral("Listele"), this);
    auto* again = new QPushButton(QStringLiteral("Başarısızları Yeniden Gönder"), this);
    auto* close = new QPushButton(ui::texts::closeScreen(), this);
    // Push buttons in a dialog are auto-default, so Enter in a date field would also press one of
    // them. With that off, Enter there does nothing but list.
    for (QPushButton* b : {choose, clear, listButton, again, close})
        b->setAutoDefault(false);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_reply = new QPlainTextEdit(this);
    m_reply->setReadOnly(true);
    m_reply->setMaximumHeight(46);

    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), this), 0, 0);
    filters->addWidget(m_from, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), this), 0, 2);
    filters->addWidget(m_to, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Durum"), this), 0, 4);
    filters->addWidget(m_state, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("Ekran"), this), 0, 6);
    filters->addWidget(m_screen, 0, 7);
    filters->addWidget(new QLabel(QStringLiteral("Müşteri"), this), 1, 0);
    filters->addWidget(m_customerName, 1, 1, 1, 3);
    filters->addWidget(choose, 1, 4);
    filters->addWidget(clear, 1, 5);
    filters->addWidget(listButton, 1, 7);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(again);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_reply);
    layout->addLayout(bottom);
    resize(1280, 640);

    m_from->setDate(today.addDays(-7));
    m_to->setDate(today);
    // Both questions are replaceable members, so the lookup and the password prompt can be
    // answered without a dialog. They are set here, and a caller may overwrite them once the
    // screen is built.
    askCustomer = [this] { return ChooseCustomer(m_dm, this); };
    askPassword = passwordQuestion(m_dm.messages());
    connect(choose, &QPushButton::clicked, this, &Tfrmsmsgecmis::chooseCustomer);
    connect(clear, &QPushButton::clicked, this, &Tfrmsmsgecmis::clearCustomer);
    connect(listButton, &QPushButton::clicked, this, &Tfrmsmsgecmis::list);
    connect(again, &QPushButton::clicked, this, &Tfrmsmsgecmis::sendFailedAgain);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (ui::DateEdit* d : {m_from, m_to})
        connect(d->editor(), &QLineEdit::returnPressed, this, &Tfrmsmsgecmis::list);
}

// Lists on the first show only; hiding and showing the screen again keeps the user's dates and
// rows. The dates are set once more because `today` may have been changed since the constructor
// used it.
void Tfrmsmsgecmis::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_opened) {
        // Set before list(), which may open a message box, so a further show event in the meantime
        // cannot start a second listing.
        m_opened = true;
        m_from->setDate(today.addDays(-7));
        m_to->setDate(today);
        list();
    }
}

// Gathers the filter from the fields, or warns, puts the cursor in the offending date and returns
// nothing. Callers must stop on an empty result without a message of their own, as the user has
// already been told.
std::optional<outbox::HistoryFilter> Tfrmsmsgecmis::filter() {
    outbox::HistoryFilter f;
    // Each tuple pairs a field with its caption and the address of the filter date it fills, so
    // both dates pass the same check.
    for (const auto& [field, caption, day] : {std::tuple{m_from, QStringLiteral("Başlangıç Tarihi"), &f.from},
                                              std::tuple{m_to, QStringLiteral("Bitiş Tarihi"), &f.to}}) {
        const ui::TypedDate typed = field->typed();
        // Only text that is no date is refused. The other kinds pass on their date, which may be
        // invalid; the range check below therefore compares the two only when both are valid.
        if (typed.kind == ui::TypedDate::Kind::NoDate) {
            m_dm.messages().warning(ui::dateRefusal(caption, field->text()));
            field->editor()->setFocus();
            return std::nullopt;
        }
        *day = typed.date;
    }
    // From 10 May to 3 May is refused, while 3 May to 3 May passes and means a single day.
    if (f.from.isValid() && f.to.isValid() && f.from > f.to) {
        m_dm.messages().warning(QStringLiteral("Başlangıç Tarihi, Bitiş Tarihi'nden sonra olamaz."));
        m_from->editor()->setFocus();
        return std::nullopt;
    }
    f.customer = m_customer;
    f.mobile = m_customerMobile;
    if (m_state->currentIndex() > 0)
        f.state = outbox::State(m_state->currentData().toInt());
    if (m_screen->currentIndex() > 0)
        f.screen = m_screen->currentData().toString();
    return f;
}

// Returns false both for a refused filter and for a failed read. A refused filter leaves the old
// rows and count standing; after a read attempt the count line is rewritten whatever its outcome.
bool Tfrmsmsgecmis::list() {
    const std::optional<outbox::HistoryFilter> f = filter();
    if (!f)
        return false;
    const bool read = m_model->open(*f);
    // rowCount() covers only the rows loaded so far. While the model can fetch more, the line
    // therefore speaks of the first ones and does not give the number as a total.
    m_count->setText(m_model->canFetchMore({})
                         ? QStringLiteral("İlk %1 mesaj gösteriliyor; listeyi kaydırdıkça devamı okunur.")
                               .arg(m_model->rowCount())
                         : QStringLiteral("Mesaj Sayısı : %1").arg(m_model->rowCount()));
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    return read;
}

void Tfrmsmsgecmis::chooseCustomer() {
    const int chosen = askCustomer ? askCustomer() : 0;
    if (chosen <= 0)
        return;
    // Read into a local first: if this fails, the previous customer filter stays whole, with
    // number, mobile and caption still matching.
    consent::CustomerInfo c;
    if (const db::Outcome o = consent::readCustomer(m_dm.database(), chosen, c); !o) {
        m_dm.messages().error(o.error);
        return;
    }
    m_customer = chosen;
    // A card whose mobile yields no usable number gives an empty string, so the filter then rests
    // on the customer number.
    m_customerMobile = mobileNumber(c.mobile).value_or(QString());
    m_customerName->setText(QStringLiteral("%1 (Müşteri No %2)").arg(c.fullName(), c.code));
    list();
}

void Tfrmsmsgecmis::clearCustomer() {
    m_customer = 0;
    m_customerMobile.clear();
    m_customerName->clear();
    list();
}

// Collects the failures by a query of its own on the filter, not from the grid, so rows the model
// has not loaded yet are no limit.
void Tfrmsmsgecmis::sendFailedAgain() {
    const std::optional<outbox::HistoryFilter> f = filter();
    if (!f)
        return;
    QList<outbox::MessageKey> failed, unknown;
    if (const db::Outcome o = outbox::historyFailures(m_dm.database(), *f, failed, unknown); !o) {
        m_dm.messages().error(o.error);
        return;
    }
    // Failed messages and those of unknown outcome stay in separate lists, so sendAgain() can tell
    // them apart. The listing afterwards runs whatever came of it, since states may have changed.
    sendAgain(this, m_dm, failed, unknown, m_reply, askPassword);
    list();
}
