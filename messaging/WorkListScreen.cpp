/*
 * Lays out the dialog around a workstation's SMS work list, sends its ticked rows and shows how
 * each pass ended. sendTicked reads the recipients in the background, lets the caller's makePlan
 * turn them into a plan and gives the resulting PassReport to showPass, which clears ticks, shows
 * states and keeps the report. sendFailedAgain starts from that kept report and ends in showPass
 * as well. A pass number of 0 means that no pass took place, and listChanged returns the screen to
 * that state once its rows are no longer the ones that were sent.
 */
#include "messaging/WorkListScreen.h"

#include "messaging/SendingPass.h"
#include "session/Settings.h"
#include "session/Tdm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

namespace messaging {

WorkListScreen::WorkListScreen(Tdm& dm, QList<WorkListModel::Shown> columns, PassOrigin origin,
                               QWidget* parent)
    : QDialog(parent), m_dm(dm), m_store(dm.database(), dm.settings().workstation()),
      m_origin(std::move(origin)) {
    // The state column is added last whatever columns the caller chose, so it is the one that
    // setStretchLastSection widens to fill the grid.
    columns.append({WorkListModel::Column::State, QStringLiteral("Durum")});
    m_model = new WorkListModel(m_store, dm.messages(), std::move(columns), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_sender = new QLineEdit(this);
    m_sender->setReadOnly(true);
    m_sender->setText(dm.IBKOOP().value(QStringLiteral("UNVANI")).toString());
    m_reply = new QPlainTextEdit(this);
    m_reply->setObjectName(QStringLiteral("reply"));
    m_reply->setReadOnly(true);
    m_reply->setMaximumHeight(60);
    // This is only the default: the member is public, so a caller can put its own answer in place
    // before sending.
    askPassword = passwordQuestion(dm.messages());
    m_passLine = new QLabel(this);
    m_passLine->setObjectName(QStringLiteral("passLine"));
    m_sendAgain = new QPushButton(QStringLiteral("Başarısızları Yeniden Gönder"), this);
    // A QDialog lets Enter press an auto-default button; without this, Enter elsewhere in the
    // dialog could start sending again.
    m_sendAgain->setAutoDefault(false);
    m_sendAgain->setEnabled(false);
    connect(m_sendAgain, &QPushButton::clicked, this, &WorkListScreen::sendFailedAgain);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(m_passLine, 1);
    passRow->addWidget(m_sendAgain);

    m_top = new QVBoxLayout;
    auto* from = new QFormLayout;
    from->addRow(QStringLiteral("Kimden"), m_sender);
    m_top->addLayout(from);
    m_buttons = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_top);
    layout->addWidget(m_reply);
    layout->addWidget(m_grid, 1);
    layout->addLayout(passRow);
    layout->addLayout(m_buttons);
}

// An empty report has pass number 0, which makes sendFailedAgain return at once even if it is
// called without the button.
void WorkListScreen::listChanged() {
    m_lastPass = {};
    m_passLine->clear();
    m_sendAgain->setEnabled(false);
}

void WorkListScreen::showPass(const PassReport& report) {
    QList<qint64> through;
    QHash<qint64, QString> states;
    for (const SmsResult& r : report.results) {
        // The order of the tests matters: mayHaveArrived is asked only for a message that was not
        // ok, so one that may have reached the phone is shown as Unknown and not as Failed.
        states.insert(r.job.row, outbox::stateText(r.ok               ? outbox::State::Sent
                                                   : r.mayHaveArrived ? outbox::State::Unknown
                                                                      : outbox::State::Failed));
        if (r.ok)
            through << r.job.row;
    }
    for (const SmsJob& j : report.notSent)
        states.insert(j.row, outbox::stateText(outbox::State::Cancelled));
    // The rows that went through are shown unticked where they are, so that sending again reaches
    // only the ones that are left.
    if (!through.isEmpty()) {
        // The database is written before the grid changes, so a failed write leaves the ticks on
        // screen as they were.
        if (const db::Outcome o = m_store.setTicked(through, false); !o)
            m_dm.messages().error(o.error);
        else
            m_model->showTicked(through, false);
    }
    // States are shown even when the ticks could not be written or the report has no pass number.
    m_model->showStates(states);
    if (report.pass == 0)
        return;
    m_lastPass = report;
    m_passLine->setText(messaging::passLine(report));
    m_sendAgain->setEnabled(!report.allWentThrough());
}

void WorkListScreen::sendFailedAgain() {
    if (m_lastPass.pass == 0)
        return;
    QList<outbox::MessageKey> failed, unknown;
    // Only the number of the kept pass is used; its failed and unknown messages are read from the
    // outbox in two separate lists, and sendAgain gets both.
    if (const db::Outcome o = outbox::failuresOf(m_dm.database(), {m_lastPass.pass}, failed, unknown); !o) {
        m_dm.messages().error(o.error);
        return;
    }
    const PassReport again = sendAgain(this, m_dm, failed, unknown, m_reply, askPassword);
    // Nothing was sent, so the earlier pass stays the last one and can be tried again.
    if (again.pass == 0)
        return;
    // The pass sent again is the screen's last pass now; what it left out was not sent again.
    showPass(again);
}

void WorkListScreen::clearList() {
    // Deleting a list of every customer takes seconds: done off this thread like a build.
    const ui::UnitJobEnd done =
        ui::clearInBackground(this, m_dm.messages(), m_store.table(), QStringLiteral("Liste siliniyor..."));
    // After a completed clearing the size is known to be 0; otherwise the list may still hold
    // rows, so the model has to count them.
    m_model->reload(done ? std::optional<int>(0) : std::nullopt);
    listChanged();
}

void WorkListScreen::showLastRow() {
    if (m_model->canFetchMore({})) {
        QList<WorkRow> rest;
        // The bounds are copied before the job starts, so the work off this thread does not touch
        // the model. With SIRAs 1 to 500 read out of 2000, the job reads those after 500 up to
        // 2000.
        const qint64 after = m_model->lastReadSira();
        const qint64 upTo = m_model->lastSira();
        const QString workstation = m_store.workstation();
        const ui::UnitJobEnd read =
            ui::runUnitJob(this, m_dm.messages(), m_dm.database(), QStringLiteral("Liste okunuyor..."),
                           [&](QSqlDatabase db, const StillWanted&) {
                               return WorkListStore(db, workstation)
                                   .page(after, std::numeric_limits<int>::max(), rest, upTo);
                           });
        // Leaving before appendRead keeps a partly filled result out of the model.
        if (!read)
            return;
        m_model->appendRead(std::move(rest));
    }
    if (m_model->rowCount() > 0) {
        m_grid->selectRow(m_model->rowCount() - 1);
        m_grid->scrollToBottom();
    }
}

// With 29 jobs and 2 refused numbers the text has three sentences; with none refused the middle
// one is left out.
QString sendQuestion(const SmsPlan& plan) {
    QString text = QStringLiteral("%1 kişiye SMS gönderilecek.").arg(plan.jobs.size());
    if (!plan.refused.isEmpty())
        text +=
            QStringLiteral(" %1 kişinin cep telefonu numarası geçersiz olduğu için onlara gönderilmeyecek.")
                .arg(plan.refused.size());
    return text + QStringLiteral(" Devam edilsin mi?");
}

bool WorkListScreen::sendTicked(
    const std::function<SmsPlan(const SmsAccount&, const QList<SmsRecipient>&)>& makePlan) {
    // The ticked rows of a list of every customer take a while to read: read on an attachment of
    // its own off this thread, as the list was built; "İptal" there sends nothing.
    QList<SmsRecipient> ticked;
    const QString workstation = m_store.workstation();
    const ui::UnitJobEnd read = ui::runUnitJob(
        this, m_dm.messages(), m_dm.database(), QStringLiteral("Numaralar okunuyor..."),
        [&](QSqlDatabase db, const StillWanted&) { return WorkListStore(db, workstation).ticked(ticked); });
    if (!read)
        return false;
    // A second press after a pass must not send a campaign again unasked: the count is told first.
    const PassReport report = sendFromScreen(
        this, m_dm, m_origin, [&](const SmsAccount& a) { return makePlan(a, ticked); }, m_reply, askPassword,
        [&](const SmsPlan& plan) { return m_dm.messages().question(sendQuestion(plan)); });
    // This also runs when no pass came about; showPass then leaves the previous pass line and
    // button alone.
    showPass(report);
    return report.allWentThrough();
}

} // namespace messaging
