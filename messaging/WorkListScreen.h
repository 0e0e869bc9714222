#pragma once
#include "messaging/SendingPass.h"
#include "messaging/SmsStore.h"
#include "messaging/WorkListModel.h"
#include "session/DeskSecrets.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QTableView;
class QVBoxLayout;
class Tdm;

namespace messaging {

// "29 kişiye SMS gönderilecek. Devam edilsin mi?", with the ones left out for a wrong number.
QString sendQuestion(const SmsPlan& plan);

// What the bulk and the reminder screens share: "Kimden", the reply box, the grid over this
// workstation's SMS work list with its tick column and the state of each row's message in the last
// pass, the line of that pass with "Başarısızları Yeniden Gönder", and the sending pass over the
// ticked rows.
class WorkListScreen : public QDialog {
    Q_OBJECT
public:
    WorkListModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QPlainTextEdit* reply() const { return m_reply; }
    QLineEdit* sender() const { return m_sender; }
    WorkListStore& store() { return m_store; }

    QLabel* passLine() const { return m_passLine; }
    QPushButton* sendAgainButton() const { return m_sendAgain; }
    // The last pass of the screen, as it ended (no pass: number 0).
    const PassReport& lastPass() const { return m_lastPass; }

    // "Tüm Üyeleri Sil": empties this workstation's list.
    void clearList();
    // "Başarısızları Yeniden Gönder": the failed messages of the last pass go again; the rows
    // that then go through are unticked.
    void sendFailedAgain();
    // Asks for the SMS account's password when this workstation has no copy of it; tests answer.
    deskSecrets::Ask askPassword;

    // Selects the last row of the list. The rows not read yet (all but the first pages of a list
    // of every customer) are read in one go on an attachment of its own, as a list is built, under
    // a progress dialog whose "İptal" leaves the grid where it was.
    void showLastRow();

protected:
    WorkListScreen(Tdm& dm, QList<WorkListModel::Shown> columns, PassOrigin origin, QWidget* parent);

    // Sends the ticked rows on the plan made from them, after the question that tells how many
    // will get it. After the pass the rows that went through are cleared and the others stay
    // ticked, so that sending again reaches only the ones that are left.
    // True when there was something to send and every message went through.
    bool sendTicked(const std::function<SmsPlan(const SmsAccount&, const QList<SmsRecipient>&)>& makePlan);
    // The list was built again or emptied: the last pass no longer names its rows.
    virtual void listChanged();

    Tdm& dm() const { return m_dm; }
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
    QLabel* m_passLine;
    QPushButton* m_sendAgain;
    PassOrigin m_origin;
    PassReport m_lastPass;
    // Shows how the pass went: its line, each row's state, the rows that went unticked.
    void showPass(const PassReport& report);
};

} // namespace messaging
