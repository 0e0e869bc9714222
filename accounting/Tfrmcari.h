#pragma once
#include "accounting/AccountRules.h"
#include "ui/RecordScreen.h"

#include <functional>

class QLabel;
class Tdm;

namespace ui {
class DetailGrid;
}

// "Firma Kart Tanımı": the firm accounts (CARI), what is owed to a firm (its debt lines, CARIKART),
// what was paid to it (the general entries that name it), its balance, the balance list of every
// firm and the firm's statement.
class Tfrmcari : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmcari(Tdm& dm, QWidget* parent = nullptr);

    // Opens the accounts (a new one at once when there is none) on the "Genel Bilgiler" page.
    bool openTable();

    ui::Dataset& debtLines() const { return *m_debts; }
    ui::Dataset& payments() const { return *m_payments; }
    ui::DetailGrid* debtGrid() const { return m_debtGrid; }
    ui::DataGrid* paymentGrid() const { return m_paymentGrid; }
    const accounting::AccountTotals& totals() const { return m_totals; }
    QLabel* totalLabel(const QString& name) const; // "debt", "paid", "remaining"

    // Reads the current firm's debt and paid totals and its payments again.
    void RefreshAccountTotals();
    // "Firma Arama": the chooser returns a firm's number, 0 when none was chosen (the account
    // lookup unless another is given).
    void setAccountChooser(std::function<int()> choose);
    void findAccount();
    // "Firma Borç Ödenen Listesi" and "Firma Cari Hesap Ekstresi".
    void printBalanceList();
    void printStatement();

protected:
    QString validate() override;
    void showEvent(QShowEvent* event) override;

private:
    void newDebtLine();

    Tdm& m_dm;
    ui::Dataset* m_debts = nullptr;
    ui::Dataset* m_payments = nullptr;
    ui::DetailGrid* m_debtGrid = nullptr;
    ui::DataGrid* m_paymentGrid = nullptr;
    QLabel* m_debt = nullptr;
    QLabel* m_paid = nullptr;
    QLabel* m_remaining = nullptr;
    accounting::AccountTotals m_totals;
    std::function<int()> m_choose;
    bool m_opened = false;
};
