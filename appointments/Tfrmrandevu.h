#pragma once
#include "ui/RecordScreen.h"

class QLineEdit;
class QPushButton;
class Tdm;

// "Randevu İşlemi": appointments entered as records (customer from the lookup, practitioner,
// session, date and times, note), with the list of all appointments below, searchable by name.
class Tfrmrandevu : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmrandevu(Tdm& dm, QWidget* parent = nullptr);

    QPushButton* searchButton() const { return m_searchButton; }
    QLineEdit* nameSearch() const { return m_nameSearch; }
    ui::DataGrid* list() const { return m_list; }

    // "Arama": the customer lookup fills the name and the telephone.
    void chooseCustomer();
    // The search above the page: rows whose name contains the text (all rows for none).
    void searchNames(const QString& text);

protected:
    QString validate() override;
    void onNew() override;

private:
    Tdm& m_dm;
    QPushButton* m_searchButton;
    QLineEdit* m_nameSearch;
    ui::DataGrid* m_list;
};
