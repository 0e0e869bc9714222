#pragma once
#include "session/Messages.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace ui {

class Dataset;

// The shared command set of record screens.
enum class Command { First, Previous, Next, Last, New, Save, Delete, Close };

// Sets an action's caption and key, the key shown in its tooltip ("Kaydet (F2)").
void setCommandAction(QAction* action, const QString& caption, const QKeySequence& key);

// The record commands over one dataset: first, previous, next, last, new, save and delete as
// actions with their enabling, the delete question and the save message. A record screen has one
// for its dataset; a sub-grid with its own bar attaches another to its dataset, so no screen
// writes the commands again. Close is the screen's, not the controller's.
//
//   ui::RecordController lines(linesDataset, messages);
//   ui::CommandBar bar(&lines, nullptr, panel); // its actions on a bar, their keys inside panel
//   bar.declare({{ui::Command::New, "Yeni Ürün Ekle"}, {ui::Command::Save, "Ürün Kaydet"}});
class RecordController : public QObject {
    Q_OBJECT
public:
    RecordController(Dataset& dataset, Messages& messages, QObject* parent = nullptr);

    Dataset& dataset() const { return m_dataset; }
    // The navigation commands move this dataset instead (a list beside a card: the card follows
    // the list); by default the controller's own dataset.
    void setNavigation(Dataset& list);
    Dataset& navigation() const { return *m_navigation; }

    // The command's action (none for Close).
    QAction* action(Command command) const;
    QList<QAction*> actions() const { return m_actions; }
    void setCommand(Command command, const QString& caption, const QKeySequence& key = {});
    // Replaces what a command does (a screen whose "Yeni" also makes a database file); the
    // action, its caption, key and enabling stay the controller's.
    void setRun(Command command, std::function<void()> run);
    // The message after a successful save; an empty text shows none.
    void setSavedMessage(const QString& text) { m_savedMessage = text; }
    QString savedMessage() const { return m_savedMessage; }

    // The commands, as the actions run them.
    bool first();
    bool previous();
    bool next();
    bool last();
    void newRecord();
    bool save();         // posts and shows the save message
    bool deleteRecord(); // asks the delete question; deletes on Yes

    void updateCommands();

signals:
    void newRecordStarted(); // after "Yeni" started a row (screens put the focus in a field)

private:
    void watch(Dataset& d);

    Dataset& m_dataset;
    Dataset* m_navigation;
    Messages& m_messages;
    QList<QAction*> m_actions; // by Command, Close excluded
    QList<std::function<void()>> m_runs;
    QString m_savedMessage;
};

} // namespace ui
