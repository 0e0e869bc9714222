#pragma once
#include <QObject>
#include <QVariant>
#include <functional>

namespace ui {

class BackgroundCount;
class Dataset;
class RecordController;

// "A list for choosing, a one-row card for editing": the list holds only the columns it shows,
// the card reads the list's current row with all its fields. Choosing another row in the list (a
// click, the navigation commands, a search) saves the card's pending edit first and, when that is
// refused, the list goes back to the card's row. After a save the list is read again and stays on
// the saved row (or goes on to the row that was chosen); after a delete it lands on the row that
// followed the deleted one, and an emptied list starts a new card. The list's total is counted by
// the database off the window's thread, so a search shows its rows at once and the total follows.
class ListBesideCard : public QObject {
    Q_OBJECT
public:
    // card reads one row by its key column; the controller's navigation becomes the list.
    ListBesideCard(Dataset& list, Dataset& card, RecordController& controller, QObject* parent = nullptr);

    Dataset& list() const { return m_list; }
    Dataset& card() const { return m_card; }

    // Reads the list and shows its first row on the card (a new card on an empty list).
    bool open();
    // Shows the row with this key on the card and moves the list to it; a row outside the list's
    // condition is shown when the outside hook widens the list (a search is cleared) and returns
    // true. False when the row is not shown (the card's pending edit was refused, or no such row).
    bool moveTo(const QVariant& key);
    void setOutsideList(std::function<bool()> widen) { m_widen = std::move(widen); }

    // The rows that match the list's condition, as the database counted them; -1 while counting.
    qint64 total() const { return m_total; }
    // Counts on the window's thread, now.
    void countNow();

signals:
    void totalChanged(qint64 total); // -1: being counted

private:
    void followList();
    void showKey(const QVariant& key);
    void cardPosted(const QVariant& key);
    void cardRemoved();

    Dataset& m_list;
    Dataset& m_card;
    RecordController& m_controller;
    std::function<bool()> m_widen;
    BackgroundCount* m_counter;
    qint64 m_total = -1;
    bool m_following = false; // the list is being moved by the kit, not by the user
    QVariant m_keepListAt;    // where the list goes on to while a pending card is posted by a move
};

} // namespace ui
