#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class Tdm;

namespace ui {
class BackgroundCount;
class DataGrid;
class Dataset;
class DebouncedSearch;
} // namespace ui

// "Kayıt Arama İşlemi": the customer list in CARIKODU order, read a page at a time, with a search
// field over identity number, first name and surname that searches once typing pauses. Enter in the search
// field or a double-click on a row chooses the current row; closing chooses nothing. ChooseCustomer
// (CustomerLookup.h) is the way to run it.
class Tfrmkartarama : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmkartarama(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmkartarama() override;

    // KART.SIRA of the chosen customer; 0 until a choice is made.
    int chosen() const { return m_chosen; }

    QLineEdit* searchEdit() const { return m_search; }
    ui::DebouncedSearch* searchDelay() const { return m_searchDelay; }
    QLabel* totalLabel() const { return m_count; }
    ui::DataGrid* grid() const { return m_grid; }
    ui::Dataset& list() const { return *m_list; }

    void search(const QString& text);
    void chooseCurrent(); // the current row, or nothing on an empty list; closes the window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCount(qint64 n);

    ui::Dataset* m_list;
    ui::DebouncedSearch* m_searchDelay = nullptr;
    ui::BackgroundCount* m_counter = nullptr;
    QLineEdit* m_search;
    ui::DataGrid* m_grid;
    QLabel* m_count;
    int m_chosen = 0;
};
