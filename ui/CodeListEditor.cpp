#include "ui/CodeListEditor.h"

#include "session/Tdm.h"
#include "ui/FormView.h"

#include <QGroupBox>

namespace {
const QString kNumber = QStringLiteral("SIRA");
const QString kName = QStringLiteral("GRUPAD");
const QString kSecond = QStringLiteral("ACIKLAMA");
} // namespace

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

    setCommands(ui::shortRecordCommands());

    ui::Dataset& d = dataset();
    d.setCaption(kNumber, QStringLiteral("Sıra"));
    d.setCaption(kName, m_spec.nameCaption);
    d.setCaption(kSecond, m_spec.secondCaption);
    // "Yeni" shows the number the row will most likely get (and the name, where it follows the
    // number); the save claims the real one and writes it, and a name still equal to the shown
    // number, in the INSERT itself.
    d.setNumbering({.scope = {m_spec.table, kNumber},
                    .mirrors = m_spec.nameFollowsNumber ? QStringList{kName} : QStringList{}});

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
    m_panel = qobject_cast<QGroupBox*>(card->part(QStringLiteral("panel")));

    resize(760, 420);
}

bool CodeListEditor::openTable() {
    m_opened = true;
    if (!load())
        return false;
    if (m_spec.openOnLastRow && !dataset().isEditing())
        dataset().last();
    return true;
}

void CodeListEditor::showEvent(QShowEvent* event) {
    if (!m_opened)
        openTable();
    RecordScreen::showEvent(event);
}

QString CodeListEditor::validate() {
    if (m_spec.nameRequired && dataset().value(kName).toString().trimmed().isEmpty())
        return QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!");
    return {};
}
