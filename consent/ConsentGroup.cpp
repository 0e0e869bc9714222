/*
 * Shows and records a customer's consents on a card, and warns where the consent for health data
 * is missing. The group keeps one line of widgets per channel and one customer number; setCustomer
 * changes that number and refresh redraws every line and the history table from the database.
 * Saving checks the choice against freshly read history, writes a new change, then refreshes and
 * signals. The notice label works on its own: it reads the history itself and shows unless the
 * health consent is approved.
 */
#include "consent/ConsentGroup.h"

#include "consent/ConsentForms.h"
#include "consent/ConsentSettings.h"
#include "consent/ConsentStore.h"
#include "consent/PersonalData.h"
#include "session/Tdm.h"
#include "ui/LengthNotice.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace consent {

namespace {

// Display text only. The object names in the constructor are built from channelText, so changing
// the wording here does not affect them.
QString caption(Channel c) {
    return c == Channel::Health ? QStringLiteral("Sağlık Verisi (Açık Rıza)") : channelText(c);
}

// Joins date, source, form version and user with a middle dot and leaves out the empty ones, so an
// entry without a source shows no doubled separator. An absent change is told apart from a
// recorded one whose state is unknown.
QString detailText(const std::optional<Change>& c) {
    if (!c)
        return QStringLiteral("Kayıt yok");
    QStringList parts{c->at.toString(QStringLiteral("dd.MM.yyyy HH:mm"))};
    if (!c->source.isEmpty())
        parts << c->source;
    if (!c->formVersion.isEmpty())
        parts << QStringLiteral("Form %1").arg(c->formVersion);
    if (!c->user.isEmpty())
        parts << c->user;
    return parts.join(QStringLiteral(" · "));
}

// Green for approved, red for refused. The switch has no default, so a compiler can warn about a
// state added later; until then such a state falls through to the grey at the end.
QString stateStyle(State s) {
    switch (s) {
    case State::Approved:
        return QStringLiteral("color: #1b6e20; font-weight: bold;");
    case State::Refused:
        return QStringLiteral("color: #b71c1c; font-weight: bold;");
    case State::Unknown:
        break;
    }
    return QStringLiteral("color: #555555; font-weight: bold;");
}

} // namespace

ConsentGroup::ConsentGroup(Tdm& dm, QWidget* parent)
    : QGroupBox(QStringLiteral("İzinler ve Açık Rıza"), parent), m_dm(dm) {
    setObjectName(QStringLiteral("consentGroup"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each pass adds one row to the grid and one Line to m_lines. recordChosen and refresh reach
    // the widgets through m_lines, so a channel left out of this list could be neither shown nor
    // saved.
    for (Channel c : {Channel::Sms, Channel::Email, Channel::Call, Channel::Health}) {
        Line l{c,
               new QLabel(this),
               new QLabel(this),
               new QComboBox(this),
               new QComboBox(this),
               new QPushButton(QStringLiteral("Kaydet"), this)};
        const QString key = channelText(c);
        l.state->setObjectName(QStringLiteral("state ") + key);
        l.detail->setObjectName(QStringLiteral("detail ") + key);
        l.newState->setObjectName(QStringLiteral("newState ") + key);
        l.source->setObjectName(QStringLiteral("source ") + key);
        l.save->setObjectName(QStringLiteral("save ") + key);
        l.newState->addItems(
            {stateText(State::Approved), stateText(State::Refused), stateText(State::Unknown)});
        // The empty first entry stands for a change without a source; refresh selects it for a
        // channel that has no record yet.
        l.source->addItem(QString());
        l.source->addItems(sourceTexts());
        l.source->setToolTip(QStringLiteral("İzin Kaynağı"));
        l.detail->setMinimumWidth(240);
        grid->addWidget(new QLabel(caption(c), this), row, 0);
        grid->addWidget(l.state, row, 1);
        grid->addWidget(l.detail, row, 2);
        grid->addWidget(l.newState, row, 3);
        grid->addWidget(l.source, row, 4);
        grid->addWidget(l.save, row, 5);
        // The channel is captured by value because the loop variable is gone by the time the
        // button is clicked.
        connect(l.save, &QPushButton::clicked, this, [this, c] { recordChosen(c); });
        m_lines.append(l);
        ++row;
    }
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("consentNote"));
    ui::LengthNotice::limit(m_note, 200, QStringLiteral("Açıklama"));
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), this), row, 0);
    // Starts in column 1 and spans five, to line up with the six columns of the channel rows; the
    // history table does the same.
    grid->addWidget(m_note, row, 1, 1, 5);
    ++row;
    // Every change, newest first: what was allowed when, from which source, by whom.
    m_history = new QTableWidget(0, 7, this);
    m_history->setObjectName(QStringLiteral("consentHistory"));
    m_history->setHorizontalHeaderLabels(
        {QStringLiteral("Tarih"), QStringLiteral("Kanal"), QStringLiteral("Durum"), QStringLiteral("Kaynak"),
         QStringLiteral("Form"), QStringLiteral("Kullanıcı"), QStringLiteral("Açıklama")});
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_history->verticalHeader()->hide();
    m_history->horizontalHeader()->setStretchLastSection(true);
    m_history->setMaximumHeight(130);
    grid->addWidget(new QLabel(QStringLiteral("İzin Geçmişi"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_history, row, 1, 1, 5);
    ++row;
    auto* buttons = new QHBoxLayout;
    m_printCommercial = new QPushButton(QStringLiteral("Onay Formu Yazdır"), this);
    m_printHealth = new QPushButton(QStringLiteral("Açık Rıza Formu Yazdır"), this);
    m_printCommercial->setObjectName(QStringLiteral("printCommercialForm"));
    m_printHealth->setObjectName(QStringLiteral("printHealthForm"));
    m_dump = new QPushButton(QStringLiteral("Kişisel Veri Dökümü"), this);
    m_anonymise = new QPushButton(QStringLiteral("Kişisel Verileri Anonimleştir"), this);
    m_dump->setObjectName(QStringLiteral("personalDataDump"));
    m_anonymise->setObjectName(QStringLiteral("personalDataAnonymise"));
    buttons->addWidget(m_dump);
    buttons->addWidget(m_anonymise);
    buttons->addStretch(1);
    buttons->addWidget(m_printCommercial);
    buttons->addWidget(m_printHealth);
    grid->addLayout(buttons, row, 0, 1, 6);
    grid->setColumnStretch(2, 1);
    connect(m_printCommercial, &QPushButton::clicked, this, [this] {
        // m_printForm is looked up at the click, not when connecting, so it may be assigned
        // further down or replaced later. An empty one makes the button do nothing.
        if (m_printForm)
            m_printForm(m_customer, Channel::Sms);
    });
    connect(m_printHealth, &QPushButton::clicked, this, [this] {
        if (m_printForm)
            m_printForm(m_customer, Channel::Health);
    });
    connect(m_dump, &QPushButton::clicked, this, [this] { dumpPersonalData(); });
    connect(m_anonymise, &QPushButton::clicked, this, [this] { anonymisePersonalData(); });
    // The channel is reduced to health or not, since the three message channels share one form.
    // window() is asked when printing, because the group may be placed in its window only after
    // construction.
    m_printForm = [this](int customer, Channel c) {
        printForm(m_dm, customer, c == Channel::Health, window());
    };
    // Must stay last: it runs refresh, which writes to the channel lines and the history table.
    // With 0 the group starts disabled and without data.
    setCustomer(0);
}

// The pointer leads into m_lines and holds only while that list is not changed. Null means that
// the channel has no line.
const ConsentGroup::Line* ConsentGroup::line(Channel channel) const {
    for (const Line& l : m_lines)
        if (l.channel == channel)
            return &l;
    return nullptr;
}

// The number is stored before refresh, which reads it. Zero or less disables the whole group and
// empties it.
void ConsentGroup::setCustomer(int customer) {
    m_customer = customer;
    setEnabled(customer > 0);
    refresh();
}

// Reads the history once and derives everything from it, so the channel lines and the table show
// the same moment. Without a customer the query is skipped and the empty list clears the display.
void ConsentGroup::refresh() {
    QList<Change> h;
    if (m_customer > 0) {
        const db::Outcome o = history(m_dm.database(), m_customer, h);
        if (!o)
            m_dm.messages().error(o.error);
    }
    for (const Line& l : m_lines) {
        const std::optional<Change> last = latest(h, l.channel);
        const State s = last ? last->state : State::Unknown;
        l.state->setText(stateText(s));
        l.state->setStyleSheet(stateStyle(s));
        l.detail->setText(m_customer > 0 ? detailText(last) : QString());
        // The boxes start on what holds now, so that "Kaydet" records only what the user changes.
        l.newState->setCurrentText(stateText(s));
        l.source->setCurrentText(last ? last->source : QString());
    }
    // Going through 0 first removes the previous customer's items before the new rows are made.
    m_history->setRowCount(0);
    m_history->setRowCount(int(h.size()));
    for (qsizetype i = 0; i < h.size(); ++i) {
        // The list runs from oldest to newest and is shown the other way round: with three
        // changes, row 0 takes index 2 and row 2 takes index 0.
        const Change& c = h.at(h.size() - 1 - i);
        // The order must match the header labels set in the constructor.
        const QStringList cells{c.at.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                caption(c.channel),
                                stateText(c.state),
                                c.source,
                                c.formVersion,
                                c.user,
                                c.note};
        for (int col = 0; col < cells.size(); ++col)
            m_history->setItem(int(i), col, new QTableWidgetItem(cells.at(col)));
    }
    m_history->resizeColumnsToContents();
}

// Returns true only when the change has been stored. After a failed or rejected save the note and
// the chosen entries stay as they are, so the user can correct them and try again.
bool ConsentGroup::recordChosen(Channel channel) {
    const Line* l = line(channel);
    if (!l)
        return false;
    Change c;
    c.customer = m_customer;
    c.channel = channel;
    c.state = stateFromText(l->newState->currentText());
    c.at = QDateTime::currentDateTime();
    c.source = l->source->currentText();
    c.user = m_dm.UserFullName;
    // The version is recorded only for health data, whose form carries one; the commercial form is
    // printed without a version.
    if (channel == Channel::Health)
        c.formVersion = healthFormVersion(m_dm.settings());
    c.note = m_note->text().trimmed();
    // The history is read again rather than taken from the last refresh, as another workstation
    // may have recorded a change since then.
    QList<Change> h;
    if (const db::Outcome read = history(m_dm.database(), m_customer, h); !read) {
        m_dm.messages().error(read.error);
        return false;
    }
    if (isNoChange(latest(h, channel), c)) {
        m_dm.messages().warning(noChangeMessage());
        return false;
    }
    const db::Outcome o = recordChange(m_dm.database(), c);
    if (!o) {
        m_dm.messages().warning(o.error);
        return false;
    }
    // The order matters: the display is current before listeners hear of the change, and they hear
    // of it before the question below holds up this method until it is answered.
    m_note->clear();
    refresh();
    Q_EMIT changed(m_customer, channel);
    // The conditions are tested from left to right, so the question appears only for an approval
    // on a signed paper form, and only if printing is possible. Declining does not undo the stored
    // change.
    if (m_printForm && c.state == State::Approved && c.source == wetSignatureSource() &&
        m_dm.messages().question(QStringLiteral("İmzalanacak formu yazdırmak ister misiniz?")))
        m_printForm(m_customer, channel);
    return true;
}

// Cancelling the folder choice returns false without a message; a failed write shows its error.
// The paths in the closing message are those reported back by writePersonalData.
bool ConsentGroup::dumpPersonalData() {
    if (m_customer <= 0)
        return false;
    const QString folder =
        m_dm.messages().askFile({FileQuestion::Kind::Folder, QStringLiteral("Dökümün Kaydedileceği Klasör"),
                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
    if (folder.isEmpty())
        return false;
    QString pdf, json;
    const db::Outcome o = writePersonalData(m_dm, m_customer, folder, &pdf, &json);
    if (!o) {
        m_dm.messages().error(o.error);
        return false;
    }
    m_dm.messages().information(QStringLiteral("Kişisel veri dökümü kaydedildi:\n%1\n%2")
                                    .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(json)));
    return true;
}

bool ConsentGroup::anonymisePersonalData() {
    // Without a customer the question is not asked. On false, the display and the listeners are
    // left alone.
    if (m_customer <= 0 || !anonymiseWithQuestion(m_dm, m_customer))
        return false;
    refresh();
    Q_EMIT anonymised(m_customer);
    return true;
}

// noticeText() runs while the base class is still being built, so it must not use any member of
// the object. The label stays hidden until setCustomer finds a reason to show it.
HealthConsentNotice::HealthConsentNotice(Tdm& dm, QWidget* parent) : QLabel(noticeText(), parent), m_dm(dm) {
    setObjectName(QStringLiteral("healthConsentNotice"));
    setWordWrap(true);
    setStyleSheet(
        QStringLiteral("background: #fff3cd; color: #6b4e00; border: 1px solid #e0c36a; padding: 4px;"));
    hide();
}

QString HealthConsentNotice::noticeText() {
    return QStringLiteral(
        "Bu müşteri için sağlık verilerinin işlenmesine ilişkin açık rıza kaydı yok. Ön görüşme "
        "yanıtlarını ve fotoğrafı kaydetmeden önce Aydınlatma Metni ve Açık Rıza Formu'nu "
        "imzalatınız.");
}

void HealthConsentNotice::setCustomer(int customer) {
    // Reset first, so that a call without a customer hides a notice left from the one before.
    m_missing = false;
    if (customer > 0) {
        QList<Change> h;
        const db::Outcome o = history(m_dm.database(), customer, h);
        // A failed read counts as missing consent, so the notice appears when in doubt. A refused
        // or unknown state shows it as well; only an approval hides it.
        m_missing = !o || currentState(h, Channel::Health) != State::Approved;
    }
    setVisible(m_missing);
}

} // namespace consent
