#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class Tdm;

// Institution chooser "Kurum / Firma Seçimi ": every KOOPERATIF row of the local file. It closes
// only with a chosen institution in the session. On a database with no institution yet it asks
// for the first one's title and creates it.
class Tfrmkoopsec : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmkoopsec(Tdm& dm, QWidget* parent = nullptr);

    QTableWidget* list() const { return m_list; }
    QLineEdit* firstTitleEdit() const { return m_firstTitle; }
    QPushButton* createButton() const { return m_create; }
    void reload();
    void chooseCurrent();
    void createFirst();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm& m_dm;
    QTableWidget* m_list;
    QWidget* m_firstPanel;
    QLineEdit* m_firstTitle;
    QPushButton* m_create;
};

// Shows the chooser modally; on return InstitutionCode holds the chosen code.
void ChooseInstitution(Tdm& dm, QWidget* parent = nullptr);
