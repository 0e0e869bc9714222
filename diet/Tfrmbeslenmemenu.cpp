/*
 * Sets up the record screen for diet menus and prints the menu shown. The constructor builds
 * everything in order: commands, numbering, one card page plus a page for each meal, the first
 * focus and the window width. Printing saves a pending edit, copies the current row into a map by
 * column name and hands that map to both report functions of the diet namespace.
 */
#include "diet/Tfrmbeslenmemenu.h"

#include "diet/DietMenu.h"
#include "session/Tdm.h"

#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

using ui::Editor;

namespace {
// A failed read is reported and the names are returned regardless, so the screen still opens.
QStringList practitioners(Tdm& dm) {
    QStringList names;
    if (const db::Outcome o = diet::practitionerNames(dm.database(), names); !o)
        dm.messages().error(o.error);
    return names;
}
} // namespace

Tfrmbeslenmemenu::Tfrmbeslenmemenu(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), diet::menusSpec(), parent), m_dm(dm),
      m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmbeslenmemenu"));
    setWindowTitle(QStringLiteral("Beslenme Menu Hazırlama"));
    ui::Commands bar = ui::longRecordCommands();
    // Goes in before the last command, which stays last: with 8 commands the new one takes index
    // 7. The list must not be empty.
    bar.insert(bar.size() - 1, {.caption = QStringLiteral("Menüyü Yazdır"),
                                .key = Qt::Key_F6,
                                .run = [this] { printMenu(); },
                                .name = QStringLiteral("print")});
    setCommands(bar);
    dataset().setNumbering({.scope = {QStringLiteral("BESLENME"), QStringLiteral("SIRA")}});

    std::vector<ui::Section> pages;
    // The empty first choice lets the sex and the preparer stay blank. Practitioner names are read
    // once, here, so names added later appear only in a newly built screen.
    pages.push_back(
        {.title = QStringLiteral("Menu Diyet Hazırlama"),
         .fields = {{.column = "SIRA",
                     .caption = "Menü No",
                     .editor = Editor::Number,
                     .readOnly = true,
                     .width = 90},
                    {.column = "MENUAD", .caption = "Menü Adı"},
                    {.column = "TARIH", .caption = "İşlem Tarihi", .editor = Editor::Date},
                    {.column = "CINSIYET",
                     .caption = "Cinsiyet",
                     .editor = Editor::Choice,
                     .values = {QString(), QStringLiteral("Erkek"), QStringLiteral("Kadın")}},
                    {.column = "KALORISI", .caption = "Günlük Kalorisi"},
                    {.column = "HAZIRLAYANKISI",
                     .caption = "Menüyü Hazırlayan",
                     .editor = Editor::Choice,
                     .values = QStringList{QString()} + practitioners(dm)},
                    {.column = "ACIKLAMA", .caption = "Açıklama", .editor = Editor::Memo, .lines = 4}},
         .padded = true});
    // The tab already shows the caption, so the field has none and carries it as its name instead.
    for (const diet::Meal& m : diet::meals())
        pages.push_back({.title = m.caption,
                         .fields = {{.column = m.column,
                                     .caption = "",
                                     .editor = Editor::Memo,
                                     .name = m.caption,
                                     .fills = true}}});
    addCard({.pages = pages, .name = QStringLiteral("pages")});
    setNewRecordFocus(QStringLiteral("MENUAD"));
    // Wide enough for the seven page titles side by side, none behind the tab bar's arrows.
    int width = 760;
    // Must follow addCard(), which creates the pages. The margin left of the tabs counts twice,
    // plus 24: a tab bar of 800 at offset 10 gives 844, while one of 600 leaves the minimum of
    // 760.
    if (const auto* tabs = findChild<QTabWidget*>())
        width =
            std::max(width, tabs->tabBar()->sizeHint().width() + 2 * tabs->mapTo(this, QPoint()).x() + 24);
    resize(width, 560);
}

// Returns the message for a name that is empty or only blanks, otherwise an empty string.
QString Tfrmbeslenmemenu::validate() {
    if (dataset().value(QStringLiteral("MENUAD")).toString().trimmed().isEmpty())
        return QStringLiteral("Lütfen Menü Adı Alanını Boş Geçmeyiniz!");
    return {};
}

bool Tfrmbeslenmemenu::printMenu() {
    // Saving comes before the values are read, so the printout matches the stored menu; a refused
    // save stops the printing.
    if (dataset().isEditing() && !save())
        return false;
    if (dataset().isEmpty())
        return false;
    QVariantMap menu;
    for (const QString& c : dataset().columns())
        menu.insert(c, dataset().value(c));
    return m_previewer(diet::menuReport(menu), diet::menuReportData(menu),
                       reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
}
