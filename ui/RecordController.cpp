/*
 * Builds seven record actions over a dataset and keeps their enabling in step with it. A triggered
 * action runs its function from m_runs, by default the matching method here. Moves go to
 * m_navigation, while new, save and delete act on m_dataset. Signals from the watched datasets
 * lead back to updateCommands(), which works out the enabling afresh.
 */
#include "ui/RecordController.h"

#include "ui/Dataset.h"
#include "ui/Texts.h"

#include <QAction>

namespace ui {

RecordController::RecordController(Dataset& dataset, Messages& messages, QObject* parent)
    : QObject(parent), m_dataset(dataset), m_navigation(&dataset), m_messages(messages),
      m_savedMessage(texts::saved()) {
    // The order must match the Command enum, since m_actions and m_runs are indexed by
    // int(command): First is 0, Delete is 6.
    const QList<std::pair<QString, std::function<void()>>> commands = {
        {texts::firstRecord(), [this] { first(); }},
        {texts::previousRecord(), [this] { previous(); }},
        {texts::nextRecord(), [this] { next(); }},
        {texts::lastRecord(), [this] { last(); }},
        {texts::newRecord(), [this] { newRecord(); }},
        {texts::saveRecord(), [this] { save(); }},
        {texts::deleteRecord(), [this] { deleteRecord(); }},
    };
    for (const auto& [caption, run] : commands) {
        auto* a = new QAction(caption, this);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int at = int(m_actions.size());
        // The function is looked up at each trigger, so one put in later by setRun() takes effect
        // without a new connection.
        connect(a, &QAction::triggered, this, [this, at] { m_runs.at(at)(); });
        m_actions.append(a);
        m_runs.append(run);
    }
    // The parent is looked up only here, so a parent link must be set before the controller is
    // built.
    watch(dataset);
    if (Dataset* parentRow = dataset.parentDataset())
        watch(*parentRow);
    updateCommands();
}

void RecordController::watch(Dataset& d) {
    connect(&d, &Dataset::stateChanged, this, &RecordController::updateCommands);
    connect(&d, &Dataset::currentChanged, this, &RecordController::updateCommands);
    connect(&d, &Dataset::rowsAppended, this, &RecordController::updateCommands);
}

void RecordController::setNavigation(Dataset& list) {
    m_navigation = &list;
    watch(list);
    updateCommands();
}

// Only triggered actions go through m_runs; a direct call to save() or newRecord() keeps the
// built-in behaviour. Close, index 7, is past the end and is ignored.
void RecordController::setRun(Command command, std::function<void()> run) {
    const int at = int(command);
    if (at >= 0 && at < m_runs.size())
        m_runs[at] = std::move(run);
}

QAction* RecordController::action(Command command) const {
    return m_actions.value(int(command));
}

void setCommandAction(QAction* action, const QString& caption, const QKeySequence& key) {
    action->setText(caption);
    action->setShortcut(key);
    action->setToolTip(key.isEmpty() ? caption
                                     : caption + QStringLiteral(" (") +
                                           key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
}

void RecordController::setCommand(Command command, const QString& caption, const QKeySequence& key) {
    if (QAction* a = action(command))
        setCommandAction(a, caption, key);
}

void RecordController::updateCommands() {
    const Dataset& list = *m_navigation;
    const bool rows = list.rowCount() > 0;
    const bool editing = m_dataset.isEditing() || list.isEditing();
    const int at = list.currentRow();
    const bool writable = !m_dataset.isReadOnly();
    // While there are rows, an edit enables both directions even at either end. Without one, at
    // index 4 of five rows, back is on and forward is on only if more rows can be fetched.
    const bool back = rows && (editing || at > 0);
    const bool forward = rows && (editing || at < list.rowCount() - 1 || list.canFetchMore());
    action(Command::First)->setEnabled(back);
    action(Command::Previous)->setEnabled(back);
    action(Command::Next)->setEnabled(forward);
    action(Command::Last)->setEnabled(forward);
    action(Command::New)->setEnabled(writable && m_dataset.canAppend());
    action(Command::Save)->setEnabled(writable && m_dataset.isEditing());
    action(Command::Delete)->setEnabled(writable && (m_dataset.isEditing() || m_dataset.currentRow() >= 0));
}

bool RecordController::first() {
    return m_navigation->first();
}

bool RecordController::previous() {
    return m_navigation->previous();
}

bool RecordController::next() {
    return m_navigation->next();
}

bool RecordController::last() {
    // The last row of a bounded list: the rows left are read at once.
    if (!m_navigation->fetchAll())
        return false;
    return m_navigation->last();
}

void RecordController::newRecord() {
    m_dataset.append();
    // The signal goes out only if the dataset is in Insert after append().
    if (m_dataset.state() == Dataset::State::Insert)
        emit newRecordStarted();
}

bool RecordController::save() {
    // Nothing to store counts as success, without a message.
    if (!m_dataset.isEditing())
        return true;
    if (!m_dataset.post())
        return false;
    if (!m_savedMessage.isEmpty())
        m_messages.information(m_savedMessage);
    return true;
}

bool RecordController::deleteRecord() {
    // A row being edited can be deleted even when there is no current row.
    if (!m_dataset.isEditing() && m_dataset.currentRow() < 0)
        return false;
    if (!m_messages.question(texts::deleteQuestion()))
        return false;
    return m_dataset.remove();
}

} // namespace ui
