/*
 * Lists the appointments of one day with their reminder texts and sends the ticked ones. A listing
 * takes the day from the field, rebuilds the workstation's stored list off the window's thread,
 * then reloads the model and the count line. Ticking and sending belong to WorkListScreen; send()
 * only supplies the rule that turns ticked rows into messages. The checkbox for automatic
 * reminders writes straight to the settings and plays no part in listing.
 */
#include "messaging/Tfrmtaksitsms.h"

#include "messaging/OccasionRules.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace messaging;

Tfrmtaksitsms::Tfrmtaksitsms(Tdm& dm, QWidget* parent)
    : WorkListScreen(dm,
                     {{WorkListModel::Column::Tick, QString()},
                      {WorkListModel::Column::Ad, QStringLiteral("Adı Soyadı")},
                      {WorkListModel::Column::Ceptel, QStringLiteral("Cep Tel")},
                      {WorkListModel::Column::Grubu, QStringLiteral("Konusu")},
                      {WorkListModel::Column::Aciklama, QStringLiteral("Konu")}},
                     {outbox::reminderScreen(), true}, parent) {
    setObjectName(QStringLiteral("Tfrmtaksitsms"));
    setWindowTitle(QStringLiteral("Randevu Hatırlatma İşlemi"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    top()->addWidget(m_count);
    // The day to remind: on a Friday the desk reminds Monday's customers.
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(new QLabel(QStringLiteral("Randevu Tarihi"), this));
    m_day = new ui::DateEdit(this);
    m_day->setObjectName(QStringLiteral("day"));
    dayRow->addWidget(m_day);
    dayRow->addStretch(1);
    // The reception workstation may queue tomorrow's reminders by itself every day.
    m_automatic = new QCheckBox(
        QStringLiteral("Hatırlatmaları her gün saat %1'de bu bilgisayar kendiliğinden göndersin")
            .arg(dm.settings().autoReminderTime().toString(QStringLiteral("HH:mm"))),
        this);
    m_automatic->setObjectName(QStringLiteral("automatic"));
    // Set before the signal is connected, so showing the stored choice does not write it back to
    // the settings.
    m_automatic->setChecked(dm.settings().autoReminders());
    connect(m_automatic, &QCheckBox::toggled, this, [&dm](bool on) { dm.settings().setAutoReminders(on); });
    dayRow->addWidget(m_automatic);
    top()->addLayout(dayRow);
    connect(m_day->editor(), &QLineEdit::returnPressed, this, &Tfrmtaksitsms::listAppointments);

    auto* list = new QPushButton(QStringLiteral("Randevusu Hatırlatılacak Hastaları Listele"), this);
    auto* sendButton = new QPushButton(QStringLiteral("Toplu Sms Gönder"), this);
    auto* clear = new QPushButton(QStringLiteral("Tüm Üyeleri Sil"), this);
    auto* close = new QPushButton(ui::texts::closeScreen(), this);
    for (QPushButton* b : {list, sendButton, clear})
        buttons()->addWidget(b);
    buttons()->addStretch(1);
    buttons()->addWidget(close);
    // Keeps Enter in the day field from also pressing a button; there it should only list.
    for (QPushButton* b : {list, sendButton, clear, close})
        b->setAutoDefault(false);
    connect(list, &QPushButton::clicked, this, &Tfrmtaksitsms::listAppointments);
    connect(sendButton, &QPushButton::clicked, this, &Tfrmtaksitsms::send);
    connect(clear, &QPushButton::clicked, this, &Tfrmtaksitsms::clearList);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grid()->setColumnWidth(0, 28);
    grid()->setColumnWidth(1, 170);
    grid()->setColumnWidth(2, 110);
    grid()->setColumnWidth(3, 140);
    resize(860, 520);
}

// Lists before the first show unless a listing was already asked for, so the screen opens with its
// rows in place.
void Tfrmtaksitsms::showEvent(QShowEvent* event) {
    if (!m_opened)
        listAppointments();
    WorkListScreen::showEvent(event);
}

void Tfrmtaksitsms::listAppointments() {
    // Set even if the day is refused below, so showing the screen again does not repeat the
    // listing and its warning.
    m_opened = true;
    // Only an empty field gets the proposed day. A Monday typed on a Friday therefore stays when
    // the list is built again.
    if (m_day->text().trimmed().isEmpty())
        m_day->setDate(reminderDate(today));
    const ui::TypedDate typed = m_day->typed();
    // Anything but a full date is refused, as the list is always for one definite day.
    if (typed.kind != ui::TypedDate::Kind::Date) {
        dm().messages().warning(ui::dateRefusal(QStringLiteral("Randevu Tarihi"), m_day->text()));
        m_day->editor()->setFocus();
        return;
    }
    int count = 0, tooLong = 0;
    // Replacing the workstation's earlier list (a bulk list of every customer, it may be) takes
    // seconds: built off this thread like the bulk list.
    const QString workstation = store().workstation();
    // Day, title and workstation are read here, on the window's thread; the build below must not
    // touch widgets.
    const QDate date = typed.date;
    const QString title = sender()->text();
    // The build writes count and tooLong through references to locals, which relies on this call
    // returning only when the build is over. It opens a store of its own on the database it is
    // handed and leaves the window's store() alone.
    const ui::UnitJobEnd built = ui::rebuildInBackground(
        this, dm().messages(), store().table(), QStringLiteral("Randevular listeleniyor..."),
        [&](const ui::WorkTable& list, const StillWanted&) {
            return WorkListStore(list.database(), workstation)
                .rebuildReminders(date, title, &count, &tooLong);
        });
    const db::Outcome& o = built.outcome;
    // After a failed build there is no count to pass on, so the model gets none; a 0 would claim
    // an empty day.
    model()->reload(o ? std::optional<int>(count) : std::nullopt);
    // The qualified name passes by this class's override, which would blank the count line.
    WorkListScreen::listChanged();
    m_count->setText(QStringLiteral("Kayıt Sayısı : %1 ").arg(model()->total()));
    if (model()->rowCount() > 0)
        grid()->selectRow(0);
    // These appointments are missing from the list, so the user is told how many customers will
    // get no reminder from it.
    if (tooLong > 0)
        dm().messages().warning(
            QStringLiteral("%1 randevunun cep telefonu numarası 30 karakterden uzun olduğu için "
                           "listeye alınmadı.")
                .arg(tooLong));
}

// Once the list changes in some other way, the number from the last listing no longer holds, so
// the line is emptied.
void Tfrmtaksitsms::listChanged() {
    WorkListScreen::listChanged();
    m_count->clear();
}

// sendTicked() calls the rule with the account and the ticked recipients; the account's type
// shapes the plan, so the rows themselves need not know the gateway.
void Tfrmtaksitsms::send() {
    sendTicked(
        [](const SmsAccount& a, const QList<SmsRecipient>& ticked) { return reminderPlan(a.type, ticked); });
}
