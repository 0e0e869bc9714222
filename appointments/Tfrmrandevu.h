#pragma once
#include "appointments/Appointment.h"
#include "ui/RecordScreen.h"

#include <QAbstractTableModel>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tdm;

namespace appointments {

// The entry form's list: every appointment of the book as the calendar shows it (each occurrence
// of a series on its own day, a changed one where it was moved to, a deleted one not at all), in
// start order, read-only.
class AppointmentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    static QStringList captions();
    void setEvents(QList<Appointment> events);
    const QList<Appointment>& events() const { return m_events; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Appointment> m_events;
};

} // namespace appointments

// "Randevu İşlemi": appointments entered as records (customer from the lookup, practitioner,
// session, date and times, note), with the list of all appointments below, searchable by name.
// The form edits the plain appointments; an appointment of a series is listed with the others and
// changed in the calendar. A save is refused when it double-books the practitioner, unless this
// workstation allows overlaps ("Kesişim").
class Tfrmrandevu : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmrandevu(Tdm& dm, QWidget* parent = nullptr);

    QPushButton* searchButton() const { return m_searchButton; }
    QLineEdit* nameSearch() const { return m_nameSearch; }
    QTableView* list() const { return m_list; }
    appointments::AppointmentListModel* listModel() const { return m_listModel; }
    QLabel* listNote() const { return m_listNote; }

    // "Arama": the customer lookup fills the name and the telephone.
    void chooseCustomer();
    // The search above the page: rows whose name contains the text (all rows for none).
    void searchNames(const QString& text);
    // Reads the list again (the book, under the search).
    bool reloadList();

protected:
    QString validate() override;
    void onNew() override;

private:
    void showList(); // the book read last, under the search
    void followDataset();
    void listRowChosen(int row);

    Tdm& m_dm;
    QPushButton* m_searchButton;
    QLineEdit* m_nameSearch;
    QTableView* m_list;
    appointments::AppointmentListModel* m_listModel;
    QLabel* m_listNote;
    QString m_search;
    QList<appointments::Appointment> m_book; // every appointment, as last read
    bool m_searching = false;
};
