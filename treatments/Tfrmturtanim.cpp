/*
 * Edits the service catalogue, the TURTANIM table, on top of RecordScreen. The constructor
 * describes the table, the form and the grid to the base class but reads no rows; the first
 * showEvent() loads them and moves to the last one. onNew() supplies starting values for a new
 * service, and validate() turns down one without a treatment kind. The services kept here are
 * those the session dialog's picker offers, by kind.
 */
#include "treatments/Tfrmturtanim.h"

#include "session/Tdm.h"
#include "treatments/ServiceStore.h"
#include "ui/FormView.h"

using ui::Command;
using ui::Editor;
using ui::Format;

namespace {
constexpr int kLineCodeLength = 20; // BORC.ODEMETURU
constexpr int kLineNameLength = 70; // BORC.ODEMEAD
// The form fields and grid columns below, and the values set in onNew(), use names from this list.
// A field added to any of them needs its column here too.
const QStringList kColumns = {"SIRA",   "GRUPAD",     "TURAD", "ACIKLAMA", "SEANSI", "SEANSSURESI",
                              "FIYATI", "PARABIRIMI", "KDV",   "INDIRIM",  "PUAN"};
} // namespace

// Ordering by GRUPAD and then SIRA keeps the services of one kind together, in number order within
// the kind.
Tfrmturtanim::Tfrmturtanim(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("TURTANIM"),
                    .keyColumn = QStringLiteral("SIRA"),
                    .columns = kColumns,
                    .orderBy = QStringLiteral("GRUPAD, SIRA")},
                   parent) {
    setObjectName(QStringLiteral("Tfrmturtanim"));
    setWindowTitle(QStringLiteral("Hizmet Tanımı"));
    setCommands(ui::longRecordCommands());
    setSavedMessage(QStringLiteral("Bilgileri Kayıt Edildi"));

    ui::Dataset& d = dataset();
    // "Yeni" shows the number the service will most likely get, honouring the numbers already
    // handed out; the save claims the real one inside its unit.
    d.setNumbering({.scope = {QStringLiteral("TURTANIM"), QStringLiteral("SIRA")}});
    d.setCaption(QStringLiteral("GRUPAD"), QStringLiteral("İşlem Tipi"));

    addForm({{.column = "GRUPAD",
              .caption = "İşlem Tipi",
              .editor = Editor::ChoiceTyping,
              .values = treatments::catalogueGroups(),
              .width = 240},
             {.column = "SIRA", .caption = "Sıra", .editor = Editor::Number, .readOnly = true, .width = 80},
             // A picked service's code and name are copied into the line (BORC.ODEMETURU and
             // ODEMEAD): the catalogue takes no longer ones than the line can store.
             {.column = "TURAD", .caption = "Kodu", .maxLength = kLineCodeLength, .width = 160},
             {.column = "ACIKLAMA", .caption = "Hizmet Adı", .maxLength = kLineNameLength, .width = 320},
             {.column = "SEANSI", .caption = "Seans Sayısı", .editor = Editor::Number, .width = 80},
             {.column = "SEANSSURESI", .caption = "Seans Süresi", .editor = Editor::Number, .width = 80},
             {.column = "FIYATI", .caption = "Seans Ücreti", .editor = Editor::Money, .width = 120},
             {.column = "PARABIRIMI", .caption = "Para Birimi", .width = 60},
             {.column = "KDV", .caption = "KDV Oranı", .editor = Editor::Number, .width = 60},
             {.column = "INDIRIM", .caption = "İndirim Oranı", .editor = Editor::Number, .width = 60},
             {.column = "PUAN", .caption = "Puan", .editor = Editor::Number, .width = 60}},
            2);
    // The grid leaves out SIRA, TURAD and PARABIRIMI, which appear only in the form.
    m_grid = addGrid({{.column = "GRUPAD", .caption = "Grup Adı", .width = 170},
                      {.column = "ACIKLAMA", .caption = "Hizmet Adı", .width = 220},
                      {.column = "SEANSI", .caption = "Seans", .format = Format::Number},
                      {.column = "SEANSSURESI", .caption = "Süresi", .format = Format::Number},
                      {.column = "PUAN", .caption = "Puan", .format = Format::Number},
                      {.column = "FIYATI", .caption = "Fiyatı", .format = Format::Money},
                      {.column = "KDV", .caption = "Kdv", .format = Format::Number},
                      {.column = "INDIRIM", .caption = "İndirim", .format = Format::Number}});
    resize(860, 560);
}

// Loads on the first show only, so hiding and showing the screen again keeps the user's place. The
// flag is set before load(), so a show event arriving during the load does not start a second one.
// The move to the last row is skipped when loading fails or a record is being edited.
void Tfrmturtanim::showEvent(QShowEvent* event) {
    if (!m_opened) {
        m_opened = true;
        if (load() && !dataset().isEditing())
            dataset().last();
    }
    RecordScreen::showEvent(event);
}

// Returns the message to show, or an empty string when the record may be saved. Spaces alone count
// as empty. The kind is required because the pickers list services by it, and a service without
// one would appear under no kind. "Grup Adı" is the grid's caption for the field the form calls
// "İşlem Tipi".
QString Tfrmturtanim::validate() {
    if (dataset().value(QStringLiteral("GRUPAD")).toString().trimmed().isEmpty())
        return QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!");
    return {};
}

// Starts VAT and discount at a real 0 instead of null, so that picking the service later shows "0"
// in those boxes and not a blank.
void Tfrmturtanim::onNew() {
    ui::Dataset& d = dataset();
    d.setValue(QStringLiteral("PARABIRIMI"), QStringLiteral("TL"));
    d.setValue(QStringLiteral("KDV"), 0);
    d.setValue(QStringLiteral("INDIRIM"), 0);
}
