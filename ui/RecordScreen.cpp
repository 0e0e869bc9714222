/*
 * Joins a dataset, its controller and a command bar into a dialog, with forms, grids and cards
 * stacked below the bar. Derived screens declare their parts first; the data is read by load(), at
 * the latest on first show. Record commands are handed to the controller, and the dataset calls
 * back into the validate and new-record hooks. Closing ends in done(), which settles the pending
 * edits of the main and watched datasets before the dialog goes away.
 */
#include "ui/RecordScreen.h"

#include "ui/FormView.h"
#include "ui/ListBesideCard.h"
#include "ui/Texts.h"

#include <QAction>
#include <QVBoxLayout>

namespace ui {

// Members are built in the order the class declares them, which matters here: the controller needs
// the dataset, and the bar needs the controller and the close action.
RecordScreen::RecordScreen(QSqlDatabase database, Messages& messages, DatasetSpec spec, QWidget* parent)
    : QDialog(parent), m_messages(messages),
      m_dataset(new Dataset(database, messages, std::move(spec), this)),
      m_controller(new RecordController(*m_dataset, messages, this)),
      m_close(new QAction(texts::closeScreen(), this)),
      m_bar(new CommandBar(m_controller, m_close, this, this)), m_body(new QVBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_bar);
    layout->addLayout(m_body, 1);
    m_close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_close, &QAction::triggered, this, [this] { close(); });
    m_bar->declare({{Command::First},
                    {Command::Previous},
                    {Command::Next},
                    {Command::Last},
                    {Command::New},
                    {Command::Save},
                    {Command::Delete},
                    {Command::Close}});

    // The lambdas call the virtual hooks when the dataset needs them, by which time a derived
    // screen's overrides are in place.
    m_dataset->setValidate([this] { return validate(); });
    m_dataset->setOnNew([this] { onNew(); });
    connect(m_dataset, &Dataset::posted, this,
            [this](const QVariant&, bool inserted) { afterSave(inserted); });
    connect(m_controller, &RecordController::newRecordStarted, this, &RecordScreen::focusNewRecord);
}

RecordScreen::~RecordScreen() = default;

bool RecordScreen::load() {
    // Set before reading, so that showEvent() does not repeat a load already made by the screen,
    // even one that failed.
    m_loaded = true;
    if (m_listBesideCard) {
        if (!m_listBesideCard->open())
            return false;
    } else {
        if (!m_dataset->open())
            return false;
        // A read-only dataset stays empty. With a list beside the card, no new record is started
        // here.
        if (m_dataset->isEmpty() && !m_dataset->isReadOnly())
            m_controller->newRecord();
    }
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
    m_forms.append(form);
    return form;
}

DataGrid* RecordScreen::addGrid(const QList<GridColumn>& columns) {
    auto* grid = new DataGrid(*m_dataset, columns, this);
    m_body->addWidget(grid, 1);
    return grid;
}

CardView* RecordScreen::addCard(const Section& layout) {
    auto* card = new CardView(*m_dataset, m_messages, layout, this);
    m_body->addWidget(card, 1);
    m_cards.append(card);
    // A form added earlier stays the one that takes the first focus.
    if (!m_form)
        m_form = card->firstForm();
    return card;
}

QWidget* RecordScreen::editor(const QString& column) const {
    for (const FormView* form : m_forms)
        if (QWidget* e = form->editor(column))
            return e;
    // The dataset is passed along so that the card looks for a field of the screen's own dataset,
    // as a card can also show detail datasets.
    for (CardView* card : m_cards)
        if (QWidget* e = card->editor(column, m_dataset))
            return e;
    return nullptr;
}

void RecordScreen::focusNewRecord() {
    // A column that no form or card shows falls back to the first form, just as an unset one does.
    if (QWidget* e = m_newFocus.isEmpty() ? nullptr : editor(m_newFocus))
        e->setFocus(Qt::OtherFocusReason);
    else if (m_form)
        m_form->focusFirst();
}

Dataset* RecordScreen::addDetail(DatasetSpec spec, const QString& column, const QString& parentColumn) {
    auto* lines = new Dataset(m_dataset->database(), m_messages, std::move(spec), this);
    // The lines are not put in m_watched here; watchPending() does that.
    lines->setParentLink(*m_dataset, column, parentColumn);
    return lines;
}

ListBesideCard* RecordScreen::useListBesideCard(DatasetSpec listSpec) {
    // A second call returns the existing list and ignores its listSpec.
    if (m_listBesideCard)
        return m_listBesideCard;
    m_list = new Dataset(m_dataset->database(), m_messages, std::move(listSpec), this);
    m_listBesideCard = new ListBesideCard(*m_list, *m_dataset, *m_controller, this);
    return m_listBesideCard;
}

QAction* RecordScreen::action(Command command) const {
    // The controller has no action for Close and would return null, which setCommandVisible()
    // would then dereference.
    return command == Command::Close ? m_close : m_controller->action(command);
}

void RecordScreen::setCommand(Command command, const QString& caption, const QKeySequence& key) {
    if (command == Command::Close)
        setCommandAction(m_close, caption, key);
    else
        m_controller->setCommand(command, caption, key);
}

void RecordScreen::setCommandVisible(Command command, bool visible) {
    action(command)->setVisible(visible);
}

void RecordScreen::setSavedMessage(const QString& text) {
    m_controller->setSavedMessage(text);
}

bool RecordScreen::first() {
    return m_controller->first();
}
bool RecordScreen::previous() {
    return m_controller->previous();
}
bool RecordScreen::next() {
    return m_controller->next();
}
bool RecordScreen::last() {
    return m_controller->last();
}

void RecordScreen::newRecord() {
    m_controller->newRecord();
}

bool RecordScreen::save() {
    return m_controller->save();
}

bool RecordScreen::deleteRecord() {
    return m_controller->deleteRecord();
}

bool RecordScreen::hasPendingEdit() const {
    if (m_dataset->hasPendingEdit())
        return true;
    for (const Dataset* d : m_watched)
        if (d->hasPendingEdit())
            return true;
    return false;
}

void RecordScreen::closeDiscardingEdits() {
    // close() reaches done() through QDialog's reject(), and the flag makes it skip the question.
    // It is cleared afterwards so that a later ordinary close asks again.
    m_discarding = true;
    close();
    m_discarding = false;
}

// Returning without calling QDialog::done() keeps the dialog open, which is how Cancel and a
// refused save hold the screen.
void RecordScreen::done(int result) {
    if (!m_discarding && hasPendingEdit()) {
        switch (m_messages.questionWithCancel(texts::saveBeforeClosing())) {
        case Messages::Answer::Yes:
            // Only what holds an edit is stored: a new row with nothing but its defaults (the
            // empty product line a treatment screen starts with) is discarded with the screen.
            if (m_dataset->hasPendingEdit() && !m_dataset->postPending())
                return; // refused: the screen stays with the typed values
            // The main dataset has been posted before these. Posting stops at the first refusal
            // and does not undo what went before: if the second watched dataset refuses, the main
            // one and the first stay stored.
            for (Dataset* d : std::as_const(m_watched))
                if (d->hasPendingEdit() && !d->postPending())
                    return;
            break;
        case Messages::Answer::No:
            break;
        case Messages::Answer::Cancel:
            return;
        }
    }
    // Reached after Yes, after No, and when nothing was pending or edits are being discarded.
    // After Yes it drops what was not posted, such as a new row holding only defaults. The watched
    // datasets are cancelled before the main one.
    for (Dataset* d : std::as_const(m_watched))
        d->cancelPending();
    m_dataset->cancelPending();
    QDialog::done(result);
}

} // namespace ui
