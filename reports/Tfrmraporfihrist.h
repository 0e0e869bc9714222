#pragma once
#include "reports/CustomerReportStore.h"
#include "reports/ReportPreview.h"
#include "ui/FilterScreen.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

// "Müşteri Raporları": the kit's filter screen over the customers (page "Sorgu Ekranı": number
// range, names, identity number, membership type, province, district, gender, "Sıralama Şekli")
// and the printed list of the session's ReportMode (1 to 12). "Rapor Al" reads the matching
// customers, previews the mode's report and closes the screen; "Çıkış" closes it. Enter moves on
// through the fields and never runs "Rapor Al".
class Tfrmraporfihrist : public ui::FilterScreen {
    Q_OBJECT
public:
    // Shows a report; returns false when nothing was shown (an empty dataset).
    using Previewer = reports::Previewer;

    explicit Tfrmraporfihrist(Tdm& dm, QWidget* parent = nullptr);

    // The preview the screen opens; tests put a recorder here.
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }

    reports::CustomerFilter filter() const; // the panel as typed
    void RaporAl();

    QLineEdit* numberFromEdit() const;
    QLineEdit* numberToEdit() const;
    QLineEdit* nameEdit() const;
    QLineEdit* surnameEdit() const;
    QLineEdit* identityEdit() const;
    QLineEdit* motherNameEdit() const;
    QLineEdit* fatherNameEdit() const;
    QComboBox* membershipCombo() const;
    QComboBox* provinceCombo() const;
    QLineEdit* districtEdit() const;
    QComboBox* genderCombo() const;
    QPushButton* reportButton() const { return command(QStringLiteral("report")); }

private:
    QLineEdit* line(const char* field) const;
    QComboBox* combo(const char* field) const;

    Tdm& m_dm;
    Previewer m_previewer;
};
