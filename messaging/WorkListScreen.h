#pragma once
#include "messaging/SmsStore.h"
#include "messaging/WorkListModel.h"
#include "session/DeskSecrets.h"

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QVBoxLayout;
class Tdm;

namespace messaging {

// "29 kişiye SMS gönderilecek. Devam edilsin mi?", with the ones left out for a wrong number.
QString sendQuestion(const SmsPlan& plan);

// What the bulk and the reminder screens share: "Kimden", the reply box, the grid over this
// workstation's SMS work list with its tick column, and the sending pass over the ticked rows.
class WorkListScreen : public QDialog {
    Q_OBJECT
public:
    WorkListModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QPlainTextEdit* reply() const { return m_reply; }
    QLineEdit* sender() const { return m_sender; }
    WorkListStore& store() { return m_store; }

    // "Tüm Üyeleri Sil": empties this workstation's list.
    void clearList();
    // Asks for the SMS account's password when this workstation has no copy of it; tests answer.
    deskSecrets::Ask askPassword;

    // Selects the last row of the list. The rows not read yet (all but the first pages of a list
    // of every customer) are read in one go on an attachment of its own, as a list is built, under
    // a progress dialog whose "İptal" leaves the grid where it was.
    void showLastRow();

protected:
    WorkListScreen(Tdm& dm, QList<WorkListModel::Shown> columns, QWidget* parent);

    // Sends the ticked rows on the plan made from them, after the question that tells how many
    // will get it. After the pass the rows that went through are cleared and the others stay
    // ticked, so that sending again reaches only the ones that are left.
    // True when there was something to send and every message went through.
    bool sendTicked(const std::function<SmsPlan(const SmsAccount&, const QList<SmsRecipient>&)>& makePlan);
    virtual void listChanged() {}

    Tdm& dm() { return m_dm; }
    QVBoxLayout* top() const { return m_top; }         // above the grid
    QHBoxLayout* buttons() const { return m_buttons; } // the command row

private:
    Tdm& m_dm;
    WorkListStore m_store;
    WorkListModel* m_model;
    QTableView* m_grid;
    QLineEdit* m_sender;
    QPlainTextEdit* m_reply;
    QVBoxLayout* m_top;
    QHBoxLayout* m_buttons;
};

} // namespace messaging
