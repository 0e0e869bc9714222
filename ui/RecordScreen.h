#pragma once
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/Field.h"

#include <QDialog>
#include <QKeySequence>

class QAction;
class QToolBar;
class QVBoxLayout;

namespace ui {

class FormView;

// The shared command set of record screens.
enum class Command { First, Previous, Next, Last, New, Save, Delete, Close };

// Base of the record screens: a command bar over one dataset (first, previous, next, last, new,
// save, delete, close), the dataset states, a new record at once on an empty table, navigation
// that posts a pending edit, closing that discards one, the delete question and the save message.
// A screen declares its fields and grids, names its captions and keys, and overrides the hooks.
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

    // Captions and keys of the command bar; hidden commands leave the bar (not the behaviour).
    void setCommand(Command command, const QString& caption, const QKeySequence& key = {});
    void setCommandVisible(Command command, bool visible);
    QAction* action(Command command) const;
    QToolBar* commandBar() const { return m_bar; }
    // The message after a successful save; an empty text shows none.
    void setSavedMessage(const QString& text) { m_savedMessage = text; }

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
    void updateCommands();

    Messages& m_messages;
    Dataset* m_dataset;
    QToolBar* m_bar;
    QVBoxLayout* m_body;
    FormView* m_form = nullptr;
    QList<QAction*> m_actions;
    QString m_savedMessage;
    bool m_loaded = false;
};

} // namespace ui
