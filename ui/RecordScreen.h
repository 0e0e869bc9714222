#pragma once
#include "ui/CardLayout.h"
#include "ui/CommandBar.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/Field.h"
#include "ui/RecordController.h"

#include <QDialog>
#include <QKeySequence>

class QAction;
class QMenu;
class QVBoxLayout;

namespace ui {

// Set (true) on a screen that an ending session closes: it closes without asking anything.
inline constexpr char kClosingUnasked[] = "lavClosingUnasked";

class FormView;
class ListBesideCard;

// Base of the record screens: a command bar over one dataset (first, previous, next, last, new,
// save, delete, close) run by the kit's RecordController, the dataset states, a new record at once
// on an empty table, navigation that posts a pending edit, the delete question and the save
// message. Closing with a pending edit (of the dataset or of its detail datasets) asks first:
// "Evet" saves (a refused save stays open), "Hayır" discards, "Vazgeç" stays.
// A screen declares its fields and grids, its command bar (setCommands: captions, keys, its own
// commands and report menus), and overrides the hooks. Larger screens declare their layout as a
// Section (addCard), over the screen's dataset and its details (addDetail), pages built when first
// shown, and may show a list for choosing beside the one-row card (useListBesideCard).
//
//   class Tfrmgruptanim : public ui::RecordScreen {
//   public:
//       Tfrmgruptanim(QSqlDatabase db, Messages& m, QWidget* parent = nullptr)
//           : RecordScreen(db, m,
//                          {.table = "GRUPTANIM", .keyColumn = "SIRA",
//                           .columns = {"SIRA", "GRUPAD", "ACIKLAMA"}, .orderBy = "GRUPAD"},
//                          parent) {
//           setWindowTitle("Uygulanan Bölge Tanımı");
//           dataset().setNewKey(ui::Dataset::nextNumberKey("GRUPTANIM", "SIRA"));
//           addForm({{.column = "SIRA", .caption = "Sıra", .editor = ui::Editor::Number,
//                     .readOnly = true},
//                    {.column = "GRUPAD", .caption = "Adı", .editor = ui::Editor::ChoiceTyping,
//                     .values = kinds},
//                    {.column = "ACIKLAMA", .caption = "Açıklama"}});
//           addGrid({{.column = "GRUPAD", .caption = "Adı"},
//                    {.column = "ACIKLAMA", .caption = "Açıklama"}});
//       }
//   protected:
//       QString validate() override {
//           if (dataset().value("GRUPAD").toString().isEmpty())
//               return "Grup Adı Alanını Boş Geçmeyiniz!";
//           return {};
//       }
//   };
class RecordScreen : public QDialog {
    Q_OBJECT
public:
    RecordScreen(QSqlDatabase database, Messages& messages, DatasetSpec spec, QWidget* parent = nullptr);
    ~RecordScreen() override;

    Dataset& dataset() { return *m_dataset; }
    Messages& messages() { return m_messages; }

    // Reads the dataset; an empty table starts a new record at once. Runs when the screen is first
    // shown if the screen has not called it; returns false on a database error.
    bool load();

    // Declaring the screen. The form and the grid are added below the command bar in call order.
    FormView* addForm(const QList<Field>& fields, int columns = 1);
    DataGrid* addGrid(const QList<GridColumn>& columns);
    QVBoxLayout* body() const { return m_body; }
    FormView* form() const { return m_form; } // the first form added
    // A declared layout of the dataset's fields (pages, groups, rows), added below the bar.
    CardView* addCard(const Section& layout);
    // The editor of a column of the screen's dataset on any form or card of the screen (a lazy
    // section of a card is built when needed); null when none shows it.
    QWidget* editor(const QString& column) const;
    // The field that takes the focus on "Yeni" (default: the first editable field).
    void setNewRecordFocus(const QString& column) { m_newFocus = column; }

    // A dataset of lines linked to this screen's dataset (column = the parent's parentColumn,
    // its key when empty), owned by the screen; show it with a DetailGrid.
    Dataset* addDetail(DatasetSpec spec, const QString& column, const QString& parentColumn = {});
    // The list-beside-card mode: the screen's dataset becomes the one-row card of the list's
    // current row, and the navigation commands move the list. Call once, before load().
    ListBesideCard* useListBesideCard(DatasetSpec listSpec);
    Dataset* listDataset() const { return m_list; }
    ListBesideCard* listBesideCard() const { return m_listBesideCard; }
    // Another dataset whose pending edit closing asks about.
    void watchPending(Dataset& dataset) { m_watched.append(&dataset); }
    // Closes without the question, forgetting every pending edit (a session that ends).
    void closeDiscardingEdits();
    RecordController* controller() const { return m_controller; }

    // The command bar as one declaration, in bar order: the record commands with their captions
    // and keys, the screen's own commands and its menu buttons (see BarItem). A record command the
    // declaration leaves out leaves the bar, not the behaviour.
    void setCommands(const Commands& bar) { m_bar->declare(bar); }
    // A screen's command or a menu button's action, and a menu button's menu, by name.
    QAction* command(const QString& name) const { return m_bar->command(name); }
    QMenu* menu(const QString& name) const { return m_bar->menu(name); }
    // Caption and key of one command on the bar as it stands; hidden commands leave the bar (not
    // the behaviour).
    void setCommand(Command command, const QString& caption, const QKeySequence& key = {});
    void setCommandVisible(Command command, bool visible);
    QAction* action(Command command) const;
    CommandBar* commandBar() const { return m_bar; }
    // The message after a successful save; an empty text shows none.
    void setSavedMessage(const QString& text);

    // The commands, as the bar runs them.
    bool first();
    bool previous();
    bool next();
    bool last();
    void newRecord();
    bool save();         // posts and shows the save message
    bool deleteRecord(); // asks the delete question; deletes on Yes

protected:
    // Hooks. validate: a text refuses the post (shown as a warning), also when navigation posts.
    // onNew: defaults of a new record (dataset().setValue(...)). afterSave: after every post.
    virtual QString validate() { return {}; }
    virtual void onNew() {}
    virtual void afterSave(bool inserted) { Q_UNUSED(inserted); }

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool hasPendingEdit() const;
    void focusNewRecord();

    Messages& m_messages;
    Dataset* m_dataset;
    RecordController* m_controller;
    QAction* m_close;
    CommandBar* m_bar;
    QVBoxLayout* m_body;
    FormView* m_form = nullptr;
    QList<FormView*> m_forms;
    QList<CardView*> m_cards;
    Dataset* m_list = nullptr;
    ListBesideCard* m_listBesideCard = nullptr;
    QList<Dataset*> m_watched;
    QString m_newFocus;
    bool m_loaded = false;
    bool m_discarding = false;
};

} // namespace ui
