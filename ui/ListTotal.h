#pragma once
#include <QLabel>

namespace ui {

class BackgroundCount;
class Dataset;

// The "Toplam : n" line under a list read a page at a time. With every read of the list: a list
// read whole counts its rows itself; a longer one shows no total while the database counts it off
// the window's thread (BackgroundCount: once the reads pause, one count per process, the count of
// an older read cancelled on the server). cancel() drops a waiting or running count: a screen
// calls it as its search text changes and when it closes; the count also goes with the label.
//     auto* total = new ui::ListTotal(list, this);
//     connect(this, &QDialog::finished, total, &ui::ListTotal::cancel);
class ListTotal : public QLabel {
    Q_OBJECT
public:
    explicit ListTotal(Dataset& list, QWidget* parent = nullptr);
    ~ListTotal() override;

    // While held, reads change no condition (the list is read again from a row it jumps to): the
    // total stays as counted.
    void setHeld(bool held) { m_held = held; }
    void cancel();
    BackgroundCount* counter() const { return m_counter; }

private:
    void listRead();
    void show(qint64 n);

    Dataset& m_list;
    BackgroundCount* m_counter;
    bool m_held = false;
};

} // namespace ui
