#pragma once
#include "accounting/LedgerStore.h"
#include "ui/RecordScreen.h"

#include <functional>

class QPushButton;
class Tdm;

// What tells the general expense screen from the general income screen: values, not branches.
struct GeneralEntryKind {
    accounting::EntryKind kind;
    QString objectName;
    QString title;
    QString itemCaption;   // the item field's caption ("Masraf No", "Gelir Adı")
    QString nameCaption;   // the grid caption of ODEMEAD ("Masraf Adı", "Gelir Adı")
    QString savedMessage;  // after "Kaydet"
    QString listCaption;   // the report menu's detailed list
    QString totalsCaption; // the report menu's totals list
    // The item editor opened from the button beside the item field.
    std::function<QDialog*(Tdm&, QWidget*)> itemEditor;
    QString itemEditorCaption;
    // The list screen of the report menu, opened with the session's ReportMode.
    std::function<QDialog*(Tdm&, QWidget*)> listScreen;
};
const GeneralEntryKind& expenseEntryKind();
const GeneralEntryKind& incomeEntryKind();

// The general income and expense entries: BORC rows with KARTID 0 and ISLEMTIPI the kind's
// operation. Expense and income entries share one numbering, apart from the customer lines. An
// entry takes its item from the kind's item table and may name a firm: its title goes to GRUP and
// its number to CARINO, so that the firm's paid total counts the entry.
class GeneralEntryScreen : public ui::RecordScreen {
    Q_OBJECT
public:
    GeneralEntryScreen(Tdm& dm, const GeneralEntryKind& kind, QWidget* parent = nullptr);

    const GeneralEntryKind& kind() const { return m_kind; }
    ui::DataGrid* grid() const { return m_grid; }
    QPushButton* itemEditorButton() const { return m_itemButton; }
    QPushButton* firmCardButton() const { return m_firmButton; }
    // Opens the firm card from the button beside the firm field (the account card by default).
    void setFirmCardOpener(std::function<void()> open) { m_openFirmCard = std::move(open); }

    void printReceipt();
    void openList(int reportMode);

protected:
    void onNew() override;
    void showEvent(QShowEvent* event) override;

private:
    void fieldChanged(const QString& column);
    void pickFirm(const db::Row& firm);
    void openItemEditor();
    void openFirmCard();

    Tdm& m_dm;
    const GeneralEntryKind& m_kind;
    ui::DataGrid* m_grid = nullptr;
    QPushButton* m_itemButton = nullptr;
    QPushButton* m_firmButton = nullptr;
    std::function<void()> m_openFirmCard;
    bool m_picking = false;
    bool m_opened = false;
};

// "Genel Gider Masraf Girişi" and "Genel Gelirlerin Girişi".
class Tfrmborc : public GeneralEntryScreen {
    Q_OBJECT
public:
    explicit Tfrmborc(Tdm& dm, QWidget* parent = nullptr)
        : GeneralEntryScreen(dm, expenseEntryKind(), parent) {}
};

class Tfrmgenelodeme : public GeneralEntryScreen {
    Q_OBJECT
public:
    explicit Tfrmgenelodeme(Tdm& dm, QWidget* parent = nullptr)
        : GeneralEntryScreen(dm, incomeEntryKind(), parent) {}
};
