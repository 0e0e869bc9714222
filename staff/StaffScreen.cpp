#include "staff/StaffScreen.h"

#include "session/Tdm.h"
#include "staff/StaffStore.h"
#include "ui/FormView.h"
#include "ui/PictureBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace staff {

namespace {
// Works on its own copy of the spec, so the constructor can go on using the original after passing
// it here.
ui::DatasetSpec withColumns(StaffScreenSpec spec) {
    QStringList columns;
    for (const ui::Field& f : spec.fields)
        columns.append(f.column);
    // A grid column that is also a field is skipped, so it is not listed twice. On the user screen
    // only CEPTEL is added by this step.
    for (const ui::GridColumn& c : spec.grid)
        if (!columns.contains(c.column))
            columns.append(c.column);
    if (!spec.photoColumn.isEmpty())
        columns.append(spec.photoColumn);
    // Comes last, so the password column is dropped even if a field or the grid names it.
    columns.removeAll(kPasswordColumn);
    spec.dataset.columns = columns;
    return spec.dataset;
}
} // namespace

StaffScreen::StaffScreen(Tdm& dm, StaffScreenSpec spec, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), withColumns(spec), parent), m_dm(dm),
      m_table(spec.dataset.table) {
    setObjectName(QString::fromLatin1(metaObject()->className()));
    setWindowTitle(spec.windowTitle);
    setCommands(ui::longRecordCommands(QStringLiteral("Önceki Kayıt")));

    dataset().setNewKey(ui::Dataset::nextNumberKey(m_table, QStringLiteral("SIRA")));

    ui::FormView* form = addForm(spec.fields, 2);
    m_grid = addGrid(spec.grid);
    body()->removeWidget(form);
    body()->removeWidget(m_grid);

    m_pages = new QTabWidget(this);
    auto* page = new QWidget(m_pages);
    m_pageRow = new QHBoxLayout(page);
    m_pageRow->addWidget(form, 1);
    m_pages->addTab(page, spec.pageTitle);
    if (!spec.photoColumn.isEmpty())
        buildPhoto(spec.photoColumn);
    body()->addWidget(m_pages);
    body()->addWidget(m_grid, 1);
    resize(980, 640);
}

void StaffScreen::buildPhoto(const QString& column) {
    ui::FormView* photoForm = addForm({{.column = column, .caption = "", .editor = ui::Editor::Picture}});
    body()->removeWidget(photoForm);
    dataset().setCaption(column, QStringLiteral("Resim"));
    m_photo = qobject_cast<ui::PictureBox*>(photoForm->editor(column));
    m_photo->setFixedSize(150, 180);
    auto* side = new QVBoxLayout;
    side->addWidget(photoForm);
    m_addPhoto = new QPushButton(QStringLiteral("Resim Ekle"), this);
    m_clearPhoto = new QPushButton(QStringLiteral("Resim Sil"), this);
    for (QPushButton* b : {m_addPhoto, m_clearPhoto}) {
        // Inside a dialog, an auto-default button could be pressed by Enter while the user moves
        // through the fields.
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch(1);
    m_pageRow->addLayout(side);
    connect(m_addPhoto, &QPushButton::clicked, this, &StaffScreen::addPhoto);
    connect(m_clearPhoto, &QPushButton::clicked, this, &StaffScreen::clearPhoto);
}

// Like clearPhoto, needs a screen built with a photo column, as m_photo is null otherwise. Editing
// starts before the picture is loaded, because starting it may change the current row.
void StaffScreen::addPhoto() {
    if (!dataset().isEditing())
        dataset().edit();
    m_photo->loadFromFileDialog();
}

void StaffScreen::clearPhoto() {
    m_photo->clearPicture();
}

QWidget* StaffScreen::editor(const QString& column) const {
    return form()->editor(column);
}

bool StaffScreen::openTable() {
    // Set before loading, so a failed load is not tried again by each later show event.
    m_opened = true;
    m_pages->setCurrentIndex(0);
    if (!load())
        return false;
    // If loading has already started a new row, moving to the last record would leave it.
    if (!dataset().isEditing())
        dataset().last();
    return true;
}

void StaffScreen::showEvent(QShowEvent* event) {
    if (!m_opened)
        openTable();
    RecordScreen::showEvent(event);
}

void StaffScreen::onNew() {
    qint64 number = 1;
    // On an error the number is still set, to 1, so the new row shows a value after the message.
    if (const db::Outcome o = provisionalNumber(dataset().database(), m_table, &number); !o)
        messages().error(o.error);
    dataset().setValue(QStringLiteral("SIRA"), number);
}

} // namespace staff
