/*
 * Sets up a record screen on SMSCONNECT. The constructor gives the base class the table, key,
 * columns and order, then captions the commands, builds the form and the grid, masks the password
 * editor and places the two side by side. onNew adds a provisional SIRA to the dataset for a new
 * record.
 */
#include "messaging/Tfrmsmshesaptanim.h"

#include "messaging/SmsStore.h"
#include "session/Tdm.h"
#include "ui/FormView.h"
#include "ui/Texts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

Tfrmsmshesaptanim::Tfrmsmshesaptanim(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("SMSCONNECT"),
                    .keyColumn = QStringLiteral("SIRA"),
                    .columns = {QStringLiteral("SIRA"), QStringLiteral("KULLANICI"), QStringLiteral("SIFRE"),
                                QStringLiteral("CLIENT"), QStringLiteral("ORGIN")},
                    .orderBy = QStringLiteral("SIRA")},
                   parent) {
    setObjectName(QStringLiteral("Tfrmsmshesaptanim"));
    setWindowTitle(QStringLiteral("Sms Hesabı Tanımlama"));
    const QStringList captions = ui::texts::shortCommandCaptions();
    // A caption's position is taken as its ui::Command value, so the caption list has to follow
    // the order of that enum.
    for (int i = 0; i < captions.size(); ++i)
        setCommand(ui::Command(i), captions.at(i));

    ui::Dataset& d = dataset();
    d.setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("SMSCONNECT"), QStringLiteral("SIRA")));
    d.setCaption(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı Adı"));
    d.setCaption(QStringLiteral("SIFRE"), QStringLiteral("Password"));
    d.setCaption(QStringLiteral("CLIENT"), QStringLiteral("Bayi Kodu"));
    d.setCaption(QStringLiteral("ORGIN"), QStringLiteral("Sms Tipi"));

    ui::FormView* form = addForm(
        {{.column = QStringLiteral("SIRA"),
          .caption = QStringLiteral("Sıra"),
          .editor = ui::Editor::Number,
          .readOnly = true,
          .width = 90},
         {.column = QStringLiteral("KULLANICI"), .caption = QStringLiteral("Kullanıcı Adı")},
         {.column = QStringLiteral("SIFRE"), .caption = QStringLiteral("Password")},
         {.column = QStringLiteral("CLIENT"), .caption = QStringLiteral("Bayi Kodu")},
         {.column = QStringLiteral("ORGIN"),
          .caption = QStringLiteral("Sms Tipi"),
          .editor = ui::Editor::ChoiceTyping,
          .values = {QStringLiteral("CMFCELL"), QStringLiteral("MOBİLDEV"), QStringLiteral("KAYNAKSMS")},
          .maxLength = 30}});
    // The masking depends on the SIFRE editor being a QLineEdit; giving that field another kind of
    // editor above would skip this block without an error.
    if (auto* password = qobject_cast<QLineEdit*>(form->editor(QStringLiteral("SIFRE")))) {
        // Masked while typed and shown; a masked field also refuses to copy its text out.
        password->setEchoMode(QLineEdit::Password);
        password->setObjectName(QStringLiteral("password"));
    }
    ui::DataGrid* grid =
        addGrid({{.column = QStringLiteral("KULLANICI"), .caption = QStringLiteral("Kullanıcı Adı")},
                 {.column = QStringLiteral("CLIENT"), .caption = QStringLiteral("Bayi Kodu")},
                 {.column = QStringLiteral("ORGIN"), .caption = QStringLiteral("Sms Tipi")}});
    // removeWidget takes a widget out of the layout without deleting it or changing its parent, so
    // the form and the grid can be placed again in one row, where the grid takes the spare width.
    body()->removeWidget(form);
    body()->removeWidget(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(form);
    side->addStretch(1);
    row->addLayout(side);
    body()->addLayout(row, 1);
    resize(720, 360);
}

void Tfrmsmshesaptanim::onNew() {
    qint64 number = 0;
    // A highest SIRA of 4 gives 5, an empty table gives 1. Two workstations starting an account at
    // the same time can both be shown 5, so the number must not be treated as reserved. After a
    // read error SIRA is left as it was.
    if (const db::Outcome o = messaging::provisionalAccountNumber(dataset().database(), number); !o) {
        messages().error(o.error);
        return;
    }
    dataset().setValue(QStringLiteral("SIRA"), number);
}
