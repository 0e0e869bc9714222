#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdm;

// "Ana Makina Bağlantısı": the host that holds the shared database, kept in REGISTER of the first
// institution row. Empty means the file on this machine.
class Tfrmclient : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmclient(Tdm& dm, QWidget* parent = nullptr);
    QLineEdit* hostEdit() const { return m_host; }
    QPushButton* saveButton() const { return m_save; }
    void save();

private:
    Tdm& m_dm;
    QLineEdit* m_host;
    QPushButton* m_save;
};
