/*
 * Sends one typed message to a list of phone numbers and shows beside each number how its message
 * went. The list starts with the number the opener left in the shared Tdm; addNumber() and
 * removeNumber() edit it. send() turns the list into a plan, and showPass() writes the results
 * onto the rows and keeps the report that sendFailedAgain() needs to look up the failures. A row's
 * index is the key of its message's job, so the rows must still match the last pass when results
 * are shown. The bare number lives in Qt::UserRole, because the visible text also carries the
 * state.
 */
#include "messaging/Tfrmteksms.h"

#include "consent/ConsentStore.h"
#include "messaging/SendingPass.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsText.h"
#include "messaging/SmsTextEdit.h"
#include "messaging/TypedNumber.h"
#include "messaging/UnsentMessage.h"
#include "session/Tdm.h"
#include "ui/Texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The opener sets SmsRecipientPhone, SmsOccasion and, for a greeting, SmsText in dm before
// constructing this screen; they are read once, here.
Tfrmteksms::Tfrmteksms(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmteksms"));
    setWindowTitle(QStringLiteral("Tek Tek Sms Yollama"));

    m_sender = new QLineEdit(this);
    m_sender->setReadOnly(true);
    m_sender->setText(dm.IBKOOP().value(QStringLiteral("UNVANI")).toString());
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("number"));
    auto* help = new QLabel(
        QStringLiteral(
            "Bu Kısma Oporotörün kodu ile telefon numarasını giriniz. Örneğin 542 XXXXXXX  (10 haneli)  "
            "Eğer mesajı birden fazla numaraya göndermek isstiyorsanız göndermek istediğiniz numaraları "
            "sağ taraftaki listeye ekleyiniz.  "),
        this);
    help->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("numbers"));
    auto* add = new QPushButton(QStringLiteral("Ekle"), this);
    auto* remove = new QPushButton(QStringLiteral("Çıkar"), this);
    m_sendAgain = new QPushButton(QStringLiteral("Başarısızları Yeniden Gönder"), this);
    m_sendAgain->setEnabled(false);
    // Push buttons in a QDialog are auto-default, so Enter in the number field would also click
    // one of them. With that turned off on all five buttons, Enter there only adds the number
    // through returnPressed.
    m_sendAgain->setAutoDefault(false);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_reply = new QPlainTextEdit(this);
    m_reply->setObjectName(QStringLiteral("reply"));
    m_reply->setReadOnly(true);
    m_reply->setMaximumHeight(70);
    auto* sendButton = new QPushButton(QStringLiteral("Sms Gönder"), this);
    auto* close = new QPushButton(ui::texts::closeScreen(), this);
    sendButton->setAutoDefault(false);
    close->setAutoDefault(false);
    add->setAutoDefault(false);
    remove->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Gönderen"), this), 0, 0);
    top->addWidget(m_sender, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Telefon Numarası"), this), 1, 0);
    top->addWidget(m_number, 1, 1);
    top->addWidget(add, 1, 2);
    top->addWidget(help, 2, 0, 1, 3);
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(m_list, 1);
    listSide->addWidget(remove);
    listSide->addWidget(m_sendAgain);
    auto* upper = new QHBoxLayout;
    upper->addLayout(top, 3);
    upper->addLayout(listSide, 2);

    auto* messageBox = new QGroupBox(QStringLiteral("Mesaj"), this);
    auto* messageLayout = new QVBoxLayout(messageBox);
    messageLayout->addWidget(m_message);
    // The text goes folded unless the account's gateway takes it as typed (Mobilus).
    std::optional<messaging::SmsAccount> account;
    bool asTyped = false;
    // A failed read or a missing account shows no error here: asTyped stays false and the text is
    // shown folded.
    if (const db::Outcome o = messaging::readFirstAccount(dm.database(), account); o && account) {
        const std::optional<messaging::Gateway> g = messaging::gatewayForType(account->type);
        asTyped = g == messaging::Gateway::Mobilus ||
                  (g == messaging::Gateway::Generic &&
                   messaging::gatewaySettings(dm.settings()).generic.turkishLetters);
    }
    // asTyped is captured by value because the function outlives the constructor. It must be set
    // before the label below is made, which takes it as its converter.
    m_sentForm = [asTyped](const QString& typed) {
        const QString safe = messaging::smsSafeText(typed);
        return asTyped ? safe : messaging::FoldTurkishLetters(safe);
    };
    m_info = new messaging::SmsTextInfoLabel(m_message, m_sentForm, messageBox);
    messageLayout->addWidget(m_info);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sendButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(messageBox, 1);
    layout->addWidget(m_reply);
    layout->addLayout(buttons);
    resize(680, 480);

    connect(add, &QPushButton::clicked, this, &Tfrmteksms::addNumber);
    connect(m_number, &QLineEdit::returnPressed, this, &Tfrmteksms::addNumber);
    connect(remove, &QPushButton::clicked, this, &Tfrmteksms::removeNumber);
    connect(m_sendAgain, &QPushButton::clicked, this, &Tfrmteksms::sendFailedAgain);
    connect(sendButton, &QPushButton::clicked, this, &Tfrmteksms::send);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // What the opener handed over: the first number (also an empty one) and, from the occasion
    // lists, the greeting; the occasion is then cleared so the next opener starts empty.
    m_list->addItem(dm.SmsRecipientPhone);
    // numbers() reads only this role, so every row needs it set as well as its text.
    m_list->item(0)->setData(Qt::UserRole, dm.SmsRecipientPhone);
    m_list->setCurrentRow(0);
    // A greeting from an occasion list is a commercial message; the card's message concerns a service.
    m_commercial = dm.SmsOccasion == -2 || dm.SmsOccasion == -3;
    // The occasion also decides under which screen the pass is recorded: -3 gives the wedding
    // screen and a commercial message, while 0 gives the single screen and an ordinary one.
    m_origin.screen = dm.SmsOccasion == -2   ? messaging::outbox::birthdayScreen()
                      : dm.SmsOccasion == -3 ? messaging::outbox::weddingScreen()
                                             : messaging::outbox::singleScreen();
    if (m_commercial) {
        m_message->setPlainText(dm.SmsText);
        m_sentText = dm.SmsText; // handed over, not typed: closing with it unchanged asks nothing
    }
    dm.SmsOccasion = 0;
    // The one customer this screen was opened for may have refused commercial SMS: say so; a
    // message about a service they booked still goes.
    bool refused = false;
    // This only warns: the number stays in the list even when its customer refused, and a failed
    // lookup passes without a message.
    if (const db::Outcome o = consent::refusedAtNumber(dm.database(), dm.SmsRecipientPhone, refused);
        o && refused)
        dm.messages().warning(consent::refusedWarning(consent::Channel::Sms));
    askPassword = messaging::passwordQuestion(dm.messages());
    m_number->setFocus();
}

// Entry i is row i, with duplicates and an empty number kept. Dropping or sorting entries here
// would put the states of a pass on the wrong rows.
QStringList Tfrmteksms::numbers() const {
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->data(Qt::UserRole).toString();
    return out;
}

// The row holds the number as takeTypedNumber() returns it, not as it was typed. It goes to the
// end, so the rows of the last pass keep their indexes and its failures can still be sent again.
void Tfrmteksms::addNumber() {
    // A number that cannot be taken stays in the field, as typed.
    if (const std::optional<QString> number =
            messaging::takeTypedNumber(m_dm, m_number->text(), m_commercial, this)) {
        m_list->addItem(*number);
        m_list->item(m_list->count() - 1)->setData(Qt::UserRole, *number);
        m_list->setCurrentRow(m_list->count() - 1);
        m_number->clear();
    }
    m_number->setFocus();
}

// Taking out a row moves up those below it: without row 1, the old row 2 becomes row 1 and would
// receive another number's state. That is why the states of all rows are wiped and sending again
// is switched off.
void Tfrmteksms::removeNumber() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
    // The rows of the last pass no longer match the list.
    m_lastPass = {};
    m_sendAgain->setEnabled(false);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setText(m_list->item(i)->data(Qt::UserRole).toString());
    // Selects the row that moved into the gap, or the new last one: after removing row 2 of three,
    // qMin(2, 1) selects row 1.
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMin(row, m_list->count() - 1));
}

void Tfrmteksms::send() {
    const QString text = m_message->toPlainText();
    if (text.trimmed().isEmpty()) {
        m_dm.messages().warning(QStringLiteral("Gönderilecek mesaj metni boş; mesaj gönderilmedi."));
        m_message->setFocus();
        return;
    }
    // The check runs on the converted text, so a character that the conversion replaces is not
    // asked about. The plan below still gets the text as typed, with the account's type and the
    // letter setting.
    if (const messaging::SmsTextInfo info = messaging::smsTextInfo(m_sentForm(text));
        !info.unsupported.isEmpty() &&
        !m_dm.messages().question(messaging::unsupportedQuestion(info.unsupported))) {
        m_message->setFocus();
        return;
    }
    const QStringList list = numbers();
    const bool keepLetters = messaging::gatewaySettings(m_dm.settings()).generic.turkishLetters;
    // The plan is built in a callback because it depends on the type of the account, which is
    // handed in there. The callback refers to locals of this method and must not be kept after the
    // call.
    const messaging::PassReport report = messaging::sendFromScreen(
        this, m_dm, m_origin,
        [&](const messaging::SmsAccount& a) {
            return messaging::singleSmsPlan(a.type, text, list, keepLetters);
        },
        m_reply, askPassword);
    // An empty report does not count as sent. If even one message fails, m_sentText keeps its old
    // value and closing the screen asks about the text.
    showPass(report, true);
    if (!report.results.isEmpty() && report.allWentThrough())
        m_sentText = text;
}

void Tfrmteksms::showPass(const messaging::PassReport& report, bool fresh) {
    using messaging::outbox::State;
    // The states are keyed by list row. A result that is not ok but may have arrived becomes
    // Unknown, not Failed; the unsent jobs go in last, so Cancelled wins if a row is in both
    // lists.
    QHash<qint64, QString> states;
    for (const messaging::SmsResult& r : report.results)
        states.insert(r.job.row, messaging::outbox::stateText(r.ok               ? State::Sent
                                                              : r.mayHaveArrived ? State::Unknown
                                                                                 : State::Failed));
    for (const messaging::SmsJob& j : report.notSent)
        states.insert(j.row, messaging::outbox::stateText(State::Cancelled));
    // Each number shows how its message went in this pass (a pass sending failures again changes
    // only theirs); the list's rows are the jobs' rows.
    if (fresh)
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setText(m_list->item(i)->data(Qt::UserRole).toString());
    // The text is rebuilt from the stored number, so a new state replaces the old one instead of
    // being added after it. A row the list does not have gives no item and is skipped.
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (QListWidgetItem* item = m_list->item(int(it.key())))
            item->setText(item->data(Qt::UserRole).toString() + QStringLiteral("   — ") + it.value());
    // Pass 0 stands for no pass: the previous report and the button stay as they were.
    if (report.pass == 0)
        return;
    m_lastPass = report;
    m_sendAgain->setEnabled(!report.allWentThrough());
}

void Tfrmteksms::sendFailedAgain() {
    if (m_lastPass.pass == 0)
        return;
    // The failures are read from the database by pass number, not taken from the report in memory.
    // Once showPass() has stored the new report, the next click looks only at the failures of that
    // repeat.
    QList<messaging::outbox::MessageKey> failed, unknown;
    if (const db::Outcome o =
            messaging::outbox::failuresOf(m_dm.database(), {m_lastPass.pass}, failed, unknown);
        !o) {
        m_dm.messages().error(o.error);
        return;
    }
    const messaging::PassReport again =
        messaging::sendAgain(this, m_dm, failed, unknown, m_reply, askPassword);
    if (again.pass != 0)
        showPass(again, false);
}

// Esc, the close button of the window and reject() all end up in done(), so one check here covers
// them.
void Tfrmteksms::done(int result) {
    if (!messaging::mayCloseWithMessage(*this, m_dm.messages(), m_message->toPlainText(), m_sentText))
        return; // stays with the typed message
    QDialog::done(result);
}
