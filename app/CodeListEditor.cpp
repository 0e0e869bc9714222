/*
 * Turns a CodeListSpec into a working editor: the constructor derives the query, captions, grid
 * and edit panel from it, and the first show loads the rows. A new row goes through steps that
 * share m_provisional and m_claimed: onNew() previews a number, the new-key callback claims the
 * real one during the save, and claimedNumberAdjustments() then corrects a name built from the
 * preview. Leaving the Insert state clears the preview.
 */
#include "app/CodeListEditor.h"

#include "db/NextNumber.h"
#include "session/Tdm.h"
#include "ui/FormView.h"
#include "ui/Texts.h"

#include <QGroupBox>

namespace {
const QString kNumber = QStringLiteral("SIRA");
const QString kName = QStringLiteral("GRUPAD");
const QString kSecond = QStringLiteral("ACIKLAMA");
} // namespace

// The base is initialised before m_spec, so spec is still whole when its table and order are read
// here and is moved from only afterwards. The body must therefore use m_spec.
CodeListEditor::CodeListEditor(Tdm& dm, CodeListSpec spec, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = spec.table,
                    .keyColumn = kNumber,
                    .columns = {kNumber, kName, kSecond},
                    .orderBy = spec.orderByName ? kName + QStringLiteral(", ") + kNumber : kNumber},
                   parent),
      m_spec(std::move(spec)) {
    setObjectName(metaObject()->className());
    setWindowTitle(m_spec.windowTitle);

    // Captions go to commands by position, so the list has to keep the order of ui::Command.
    const QStringList captions = ui::texts::shortCommandCaptions();
    for (int i = 0; i < captions.size(); ++i)
        setCommand(ui::Command(i), captions.at(i));

    ui::Dataset& d = dataset();
    d.setCaption(kNumber, QStringLiteral("Sıra"));
    d.setCaption(kName, m_spec.nameCaption);
    d.setCaption(kSecond, m_spec.secondCaption);
    d.setNewKey([this](db::Work& w) {
        m_claimed = db::NextNumber(w, {m_spec.table, kNumber});
        return QVariant(m_claimed);
    });
    d.setPostExtra([this](db::Work& w) { claimedNumberAdjustments(w); });
    connect(&d, &ui::Dataset::stateChanged, this, [this](ui::Dataset::State s) {
        if (s != ui::Dataset::State::Insert)
            m_provisional = 0;
    });

    // The list beside the edit panel. A name that is an item number needs little room; the
    // description takes the rest.
    m_grid = new ui::DataGrid(
        d, {{.column = kName, .caption = m_spec.nameCaption, .width = m_spec.nameFollowsNumber ? 110 : 220},
            {.column = kSecond, .caption = m_spec.secondCaption}});
    const QList<ui::Field> fields = {
        {.column = kNumber,
         .caption = QStringLiteral("Sıra"),
         .editor = ui::Editor::Number,
         .readOnly = true,
         .width = 90},
        {.column = kName,
         .caption = m_spec.nameCaption,
         .editor = m_spec.nameEditor,
         .values = m_spec.nameValues},
        {.column = kSecond, .caption = m_spec.secondCaption, .editor = m_spec.secondEditor}};
    ui::CardView* card = addCard({.row = {{.widget = m_grid, .stretch = 1},
                                          {.title = m_spec.panelTitle,
                                           .fields = fields,
                                           .name = QStringLiteral("panel"),
                                           .framed = true,
                                           .minimumWidth = 330}}});
    // The name must match the one given to the panel above; if no QGroupBox is found under it,
    // m_panel stays null.
    m_panel = qobject_cast<QGroupBox*>(card->part(QStringLiteral("panel")));

    resize(760, 420);
}

bool CodeListEditor::openTable() {
    // Set before loading, so that showEvent() does not repeat a load that failed.
    m_opened = true;
    if (!load())
        return false;
    // An empty table has already started a new row; moving to the last row would leave that row.
    if (m_spec.openOnLastRow && !dataset().isEditing())
        dataset().last();
    return true;
}

void CodeListEditor::showEvent(QShowEvent* event) {
    if (!m_opened)
        openTable();
    RecordScreen::showEvent(event);
}

// A name of blanks alone counts as empty. The returned text refuses the save; an empty string lets
// it go on.
QString CodeListEditor::validate() {
    if (m_spec.nameRequired && dataset().value(kName).toString().trimmed().isEmpty())
        return QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!");
    return {};
}

void CodeListEditor::onNew() {
    // What the number will most likely be; the save claims the real one.
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        dataset().database(), QStringLiteral("SELECT MAX(%1) FROM %2").arg(kNumber, m_spec.table), {}, rows);
    if (!o) {
        messages().error(o.error);
        m_provisional = 0;
        return;
    }
    // MAX over an empty table yields NULL, so the first number is 1; a highest number of 7 gives
    // 8.
    const QVariant highest = rows.isEmpty() ? QVariant() : rows.first().value(0);
    m_provisional = (highest.isNull() ? 0 : qint64(highest.toDouble())) + 1;
    dataset().setValue(kNumber, m_provisional);
    if (m_spec.nameFollowsNumber)
        dataset().setValue(kName, QString::number(m_provisional));
}

void CodeListEditor::claimedNumberAdjustments(db::Work& work) {
    // Runs inside the saving unit, after the row is written; only an insert has claimed a number.
    if (dataset().state() != ui::Dataset::State::Insert || !m_spec.nameFollowsNumber || m_provisional <= 0 ||
        m_claimed == m_provisional)
        return;
    // Example: 8 was previewed but 9 is claimed. A name still reading "8" becomes "9", while "8A"
    // is kept.
    if (dataset().value(kName).toString() != QString::number(m_provisional))
        return; // the user gave the row a name of their own
    work.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_spec.table, kName, kNumber),
              {QString::number(m_claimed), m_claimed});
}
