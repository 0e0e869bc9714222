#include "ui/RecordScreen.h"

#include "ui/FormView.h"
#include "ui/Texts.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui {

RecordScreen::RecordScreen(QSqlDatabase database, Messages& messages, DatasetSpec spec, QWidget* parent)
    : QDialog(parent), m_messages(messages),
      m_dataset(new Dataset(database, messages, std::move(spec), this)), m_bar(new QToolBar(this)),
      m_body(new QVBoxLayout), m_savedMessage(texts::saved()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_bar);
    layout->addLayout(m_body, 1);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bar->setMovable(false);

    const QList<std::pair<QString, std::function<void()>>> commands = {
        {texts::firstRecord(), [this] { first(); }},
        {texts::previousRecord(), [this] { previous(); }},
        {texts::nextRecord(), [this] { next(); }},
        {texts::lastRecord(), [this] { last(); }},
        {texts::newRecord(), [this] { newRecord(); }},
        {texts::saveRecord(), [this] { save(); }},
        {texts::deleteRecord(), [this] { deleteRecord(); }},
        {texts::closeScreen(), [this] { close(); }},
    };
    for (const auto& [caption, run] : commands) {
        QAction* a = m_bar->addAction(caption);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, run);
        m_actions.append(a);
    }

    m_dataset->setValidate([this] { return validate(); });
    m_dataset->setOnNew([this] { onNew(); });
    connect(m_dataset, &Dataset::posted, this,
            [this](const QVariant&, bool inserted) { afterSave(inserted); });
    connect(m_dataset, &Dataset::stateChanged, this, [this] { updateCommands(); });
    connect(m_dataset, &Dataset::currentChanged, this, [this] { updateCommands(); });
    updateCommands();
}

RecordScreen::~RecordScreen() = default;

bool RecordScreen::load() {
    m_loaded = true;
    if (!m_dataset->open())
        return false;
    if (m_dataset->isEmpty() && !m_dataset->isReadOnly())
        m_dataset->append();
    if (m_form)
        m_form->focusFirst();
    return true;
}

void RecordScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded)
        load();
}

FormView* RecordScreen::addForm(const QList<Field>& fields, int columns) {
    auto* form = new FormView(*m_dataset, m_messages, fields, columns, this);
    m_body->addWidget(form);
    if (!m_form)
        m_form = form;
    return form;
}

DataGrid* RecordScreen::addGrid(const QList<GridColumn>& columns) {
    auto* grid = new DataGrid(*m_dataset, columns, this);
    m_body->addWidget(grid, 1);
    return grid;
}

QAction* RecordScreen::action(Command command) const {
    return m_actions.value(int(command));
}

void RecordScreen::setCommand(Command command, const QString& caption, const QKeySequence& key) {
    QAction* a = action(command);
    a->setText(caption);
    a->setShortcut(key);
    a->setToolTip(key.isEmpty() ? caption
                                : caption + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                                      QLatin1Char(')'));
}

void RecordScreen::setCommandVisible(Command command, bool visible) {
    action(command)->setVisible(visible);
}

void RecordScreen::updateCommands() {
    const Dataset& d = *m_dataset;
    const bool rows = d.rowCount() > 0;
    const bool editing = d.isEditing();
    const int at = d.currentRow();
    const bool writable = !d.isReadOnly();
    action(Command::First)->setEnabled(rows && (editing || at > 0));
    action(Command::Previous)->setEnabled(rows && (editing || at > 0));
    action(Command::Next)->setEnabled(rows && (editing || at < d.rowCount() - 1));
    action(Command::Last)->setEnabled(rows && (editing || at < d.rowCount() - 1));
    action(Command::New)->setEnabled(writable);
    action(Command::Save)->setEnabled(writable && editing);
    action(Command::Delete)->setEnabled(writable && (editing || at >= 0));
}

bool RecordScreen::first() {
    return m_dataset->first();
}
bool RecordScreen::previous() {
    return m_dataset->previous();
}
bool RecordScreen::next() {
    return m_dataset->next();
}
bool RecordScreen::last() {
    return m_dataset->last();
}

void RecordScreen::newRecord() {
    m_dataset->append();
    if (m_form)
        m_form->focusFirst();
}

bool RecordScreen::save() {
    if (!m_dataset->isEditing())
        return true;
    if (!m_dataset->post())
        return false;
    if (!m_savedMessage.isEmpty())
        m_messages.information(m_savedMessage);
    return true;
}

bool RecordScreen::deleteRecord() {
    if (!m_dataset->isEditing() && m_dataset->currentRow() < 0)
        return false;
    if (!m_messages.question(texts::deleteQuestion()))
        return false;
    return m_dataset->remove();
}

void RecordScreen::done(int result) {
    // Closing forgets a row that was not saved.
    m_dataset->cancel();
    QDialog::done(result);
}

} // namespace ui
