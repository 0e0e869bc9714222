/*
 * Sends one message to the ticked customers of a work list and holds back room in it for the
 * refusal text. The list is rebuilt from the customers when the screen is first shown, off the
 * window's thread, and the model then reads its first page; addPhone() adds single numbers at the
 * end. The typed text takes two paths: sentForm() gives the counter and the character check the
 * finished text, while send() gives the plan the text with the refusal text added but not yet
 * folded. The store, the model, the grid and the sending itself come from the base class.
 */
#include "messaging/Tfrmtoplusms.h"

#include "consent/ConsentRules.h"
#include "consent/ConsentSettings.h"
#include "messaging/OccasionRules.h"
#include "messaging/SmsSender.h"
#include "messaging/SmsText.h"
#include "messaging/SmsTextEdit.h"
#include "messaging/TypedNumber.h"
#include "messaging/UnsentMessage.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/TextRules.h"
#include "ui/Texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace messaging;

namespace {
// Counted in QString characters, for the typed text and the refusal text together.
constexpr int kMessageLength = 165;
}

Tfrmtoplusms::Tfrmtoplusms(Tdm& dm, QWidget* parent)
    : WorkListScreen(dm,
                     {{WorkListModel::Column::Tick, QString()},
                      {WorkListModel::Column::Uyeno, QStringLiteral("Müşteri No")},
                      {WorkListModel::Column::Ad, QStringLiteral("Adı")},
                      {WorkListModel::Column::Soyad, QStringLiteral("Soyadı")},
                      {WorkListModel::Column::Ceptel, QStringLiteral("Cep Tel")}},
                     {outbox::bulkScreen()}, parent) {
    setObjectName(QStringLiteral("Tfrmtoplusms"));
    setWindowTitle(QStringLiteral("Toplu Sms Atma İşlemi"));
    // The refusal text goes after every commercial message and counts in its length.
    const QString refusal = consent::refusalText(dm.settings()).trimmed();
    // One character more than the refusal text is held back. A refusal text of 30 characters
    // reserves 31 and leaves 165 - 31 = 134 to type; one longer than 164 would give a negative
    // limit, which std::max turns into 0.
    const int refusalLength = refusal.isEmpty() ? 0 : int(refusal.size()) + 1;
    m_message = new SmsTextEdit(dm.messages(), std::max(0, kMessageLength - refusalLength), this);
    if (refusalLength > 0)
        m_message->setToolTip(QStringLiteral("Mesajın sonuna ret metni eklenir: %1").arg(refusal));
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setMaximumHeight(90);
    auto* box = new QGroupBox(QStringLiteral("Sms Metni"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_message);
    // The generic gateway may carry Turkish letters as they are typed; every other route folds them.
    std::optional<SmsAccount> account;
    // This is settled before the label is made, because the label's callback goes through
    // sentForm(), which reads it. If the account cannot be read it stays false and the text is
    // folded.
    if (const db::Outcome o = readFirstAccount(dm.database(), account); o && account)
        m_keepLetters = gatewayForType(account->type) == Gateway::Generic &&
                        gatewaySettings(dm.settings()).generic.turkishLetters;
    m_info = new SmsTextInfoLabel(
        m_message, [this](const QString& typed) { return sentForm(typed); }, box);
    boxLayout->addWidget(m_info);
    top()->addWidget(box);

    // The order here is the order of the buttons. An entry without a method clears the message box
    // instead; clearList is inherited, and its pointer converts to one of this class.
    const QList<std::pair<QString, void (Tfrmtoplusms::*)()>> commands = {
        {QStringLiteral("Tüm Üyeleri Ekle"), &Tfrmtoplusms::addAllCustomers},
        {QStringLiteral("Tüm Üyeleri Sil"), &Tfrmtoplusms::clearList},
        {QStringLiteral("Telefon Ekle"), &Tfrmtoplusms::addPhone},
        {QStringLiteral("Sms Metni Ekle"), &Tfrmtoplusms::addStoredText},
        {QStringLiteral("Sms Metni Sil"), nullptr},
        {QStringLiteral("Toplu Sms Gönder"), &Tfrmtoplusms::send},
    };
    for (const auto& [caption, slot] : commands) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        buttons()->addWidget(b);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        else
            connect(b, &QPushButton::clicked, m_message, &QPlainTextEdit::clear);
    }
    buttons()->addStretch(1);
    auto* close = new QPushButton(ui::texts::closeScreen(), this);
    close->setAutoDefault(false);
    buttons()->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The numbers follow the column list given to the base class above, so a column moved there
    // needs its width moved here.
    grid()->setColumnWidth(0, 28);
    grid()->setColumnWidth(1, 90);
    grid()->setColumnWidth(2, 160);
    grid()->setColumnWidth(3, 160);
    resize(760, 560);
}

// The refusal text is joined first, so that it is made safe, folded and counted like the typed
// part. It is read from the settings on each call, while m_keepLetters stays as it was at opening.
QString Tfrmtoplusms::sentForm(const QString& typed) const {
    const QString safe = smsSafeText(consent::withRefusalText(typed, consent::refusalText(dm().settings())));
    return m_keepLetters ? trimBlanks(safe) : FoldTurkishLetters(safe);
}

// A show event also comes when a hidden or minimised window returns. Without m_opened the list
// would be rebuilt each time.
void Tfrmtoplusms::showEvent(QShowEvent* event) {
    if (!m_opened) {
        m_opened = true;
        addAllCustomers();
    }
    WorkListScreen::showEvent(event);
}

void Tfrmtoplusms::addAllCustomers() {
    // Set here too, so that a call before the first show is not followed by a second rebuild in
    // showEvent().
    m_opened = true;
    int count = 0;
    consent::WorkListCounts counts;
    // The filter points at counts, and the job below also writes count. Both are locals, so they
    // may be read only after the job has ended.
    const ConsentFilter filter{consent::unknownIncluded(dm().settings()), &counts};
    // Read before the job starts, so that the job does not touch the store of this window from
    // another thread.
    const QString workstation = store().workstation();
    // The list of every customer takes seconds on a large file: it is built on an attachment of
    // its own off this thread, and only its first page is read here.
    const ui::UnitJobEnd built = ui::rebuildInBackground(
        this, dm().messages(), store().table(), QStringLiteral("Müşteri listesi hazırlanıyor..."),
        [&](const ui::WorkTable& list, const StillWanted& stillWanted) {
            // The job makes a store of its own on the list's connection, since a Qt database
            // connection may be used only in the thread that created it.
            return WorkListStore(list.database(), workstation)
                .rebuildFromCustomers(filter, stillWanted, &count);
        });
    const db::Outcome& o = built.outcome;
    if (o && counts.leftOut() > 0)
        dm().messages().information(consent::leftOutSummary(counts));
    // After a successful rebuild the model takes the known count and skips its own query; after a
    // failed one it counts what the table holds.
    model()->reload(o ? std::optional<int>(count) : std::nullopt);
    listChanged();
    if (model()->rowCount() > 0)
        grid()->selectRow(0);
    m_message->setFocus();
}

// The list changes only after an answer, an accepted number and a successful insert, in that
// order; stopping at any of them leaves it as it was.
void Tfrmtoplusms::addPhone() {
    const std::optional<QString> typed = dm().messages().askText(
        {QStringLiteral("Telefon Ekle"), QStringLiteral("Eklemek İstediğiniz Telefon Numarasını Giriniz:")});
    if (!typed)
        return;
    // A bulk message is commercial: a number of a customer who refused it is not taken unasked.
    const std::optional<QString> number = takeTypedNumber(dm(), *typed, true, this);
    if (!number)
        return;
    qint64 sira = 0;
    if (const db::Outcome o = store().addNumber(*number, &sira); !o) {
        dm().messages().error(o.error);
        return;
    }
    // The model is not reloaded: it widens its range to the new key, and with rows already shown
    // the new one is read when paging reaches it.
    model()->appended(sira);
    showLastRow();
}

void Tfrmtoplusms::addStoredText() {
    QStringList texts;
    // The order fixes the meaning of the chosen index: 0 is the birthday greeting, 1 the wedding
    // one. An empty greeting is still offered, but choosing it adds nothing.
    for (Occasion o : {Occasion::Birthday, Occasion::Wedding})
        texts << occasionKind(o).greeting;
    const std::optional<int> chosen = dm().messages().askChoice(
        QStringLiteral("Sms Metni Ekle"), QStringLiteral("Eklenecek Sms Metni:"), texts);
    if (!chosen || texts.value(*chosen).isEmpty())
        return;
    // Converted before it is measured, so the length check sees the very text that is inserted.
    const QString text = ui::upperTurkish(texts.value(*chosen));
    if (m_message->toPlainText().size() + text.size() > kMessageLength) {
        dm().messages().warning(
            QStringLiteral("Sms metni en fazla %1 karakter olabilir; seçilen metin sığmadığı "
                           "için eklenmedi.")
                .arg(kMessageLength));
        return;
    }
    m_message->insertPlainText(text);
    m_message->setFocus();
}

void Tfrmtoplusms::send() {
    const QString text = m_message->toPlainText();
    // The typed text is tested alone: with the refusal text added, an empty message would look
    // filled.
    if (text.trimmed().isEmpty()) {
        dm().messages().warning(QStringLiteral("Gönderilecek mesaj metni boş; mesaj gönderilmedi."));
        m_message->setFocus();
        return;
    }
    if (const SmsTextInfo info = smsTextInfo(sentForm(text));
        !info.unsupported.isEmpty() && !dm().messages().question(unsupportedQuestion(info.unsupported))) {
        m_message->setFocus();
        return;
    }
    // The joined text goes to the plan only. m_sentText keeps the typed text, because done()
    // compares it with the content of the box.
    const QString sent = consent::withRefusalText(text, consent::refusalText(dm().settings()));
    // Unlike m_keepLetters this is the bare setting, read again at sending; the account's type
    // goes to the plan beside it.
    const bool keepLetters = gatewaySettings(dm().settings()).generic.turkishLetters;
    if (sendTicked([&](const SmsAccount& a, const QList<SmsRecipient>& ticked) {
            return bulkSmsPlan(a.type, sent, ticked, keepLetters);
        }))
        m_sentText = text;
}

void Tfrmtoplusms::done(int result) {
    if (!mayCloseWithMessage(*this, dm().messages(), m_message->toPlainText(), m_sentText))
        return; // stays with the typed message
    WorkListScreen::done(result);
}
