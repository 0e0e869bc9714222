#pragma once
#include "reports/CustomerReportStore.h"
#include "reports/ReportPreview.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

// "Müşteri Raporları": the query panel over the customers and the printed list of the session's
// ReportMode (1 to 12). "Rapor Al" reads the matching customers, previews the mode's report and
// closes the screen; "Çıkış" closes it.
class Tfrmraporfihrist : public QDialog {
    Q_OBJECT
public:
    // Shows a report; returns false when nothing was shown (an empty dataset).
    using Previewer = reports::Previewer;

    explicit Tfrmraporfihrist(Tdm& dm, QWidget* parent = nullptr);

    // The preview the screen opens; tests put a recorder here.
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }

    reports::CustomerFilter filter() const; // the panel as typed
    void RaporAl();

    QLineEdit* numberFromEdit() const { return m_numberFrom; }
    QLineEdit* numberToEdit() const { return m_numberTo; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* surnameEdit() const { return m_surname; }
    QLineEdit* identityEdit() const { return m_identity; }
    QLineEdit* motherNameEdit() const { return m_mother; }
    QLineEdit* fatherNameEdit() const { return m_father; }
    QComboBox* membershipCombo() const { return m_membership; }
    QComboBox* provinceCombo() const { return m_province; }
    QLineEdit* districtEdit() const { return m_district; }
    QComboBox* genderCombo() const { return m_gender; }
    QComboBox* orderCombo() const { return m_order; }
    QPushButton* reportButton() const { return m_report; }
    QPushButton* closeButton() const { return m_close; }

private:
    void loadMembershipTypes();

    Tdm& m_dm;
    Previewer m_previewer;
    QLineEdit* m_numberFrom;
    QLineEdit* m_numberTo;
    QLineEdit* m_name;
    QLineEdit* m_surname;
    QLineEdit* m_identity;
    QLineEdit* m_mother;
    QLineEdit* m_father;
    QComboBox* m_membership;
    QComboBox* m_province;
    QLineEdit* m_district;
    QComboBox* m_gender;
    QComboBox* m_order;
    QPushButton* m_report;
    QPushButton* m_close;
};
