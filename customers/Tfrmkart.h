#pragma once
#include "reports/Tfrmraporfihrist.h"
#include "ui/RecordScreen.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class Tdm;

namespace consent {
class ConsentGroup;
class HealthConsentNotice;
} // namespace consent

namespace ui {
class DebouncedSearch;
}

// "Müşteri Kayıt Ekranı": the customer list beside the card of the current customer, with the
// customer's treatment history and product movements on their own pages.
//
// The kit's list-beside-card mode: the list holds only the columns it shows (number, identity
// number, names) and is read a page at a time; the card reads the one current row with all its
// fields. New, save, delete, the questions, the messages and the coupling of list and card are the
// kit's. The search runs once typing pauses and shows its first rows at once; "Toplam : N" is
// counted by the database.
class Tfrmkart : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmkart(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmkart() override;

    // The page indexes of pages().
    enum Page { GeneralPage, HistoryPage, ProductsPage };

    ui::Dataset& list() const { return *m_list; }
    ui::DataGrid* listGrid() const { return m_listGrid; }
    ui::Dataset& history() const { return *m_history; }
    ui::DataGrid* historyGrid() const { return m_historyGrid; }
    ui::Dataset& movements() const { return *m_movements; }
    ui::DataGrid* movementsGrid() const { return m_movementsGrid; }
    QLineEdit* searchEdit() const { return m_search; }
    QLineEdit* cardNumberEdit() const { return m_cardNumber; }
    QLabel* headerLabel() const { return m_header; }
    QLabel* totalLabel() const { return m_total; }
    QTabWidget* pages() const { return m_pages; }
    QTabWidget* subPages() const { return m_subPages; }
    QMenu* reportsMenu() const { return m_reportsMenu; }
    QAction* lookupAction() const { return m_lookup; }

    // The printed detail card goes through this (tests record it).
    void setPreviewer(Tfrmraporfihrist::Previewer previewer) { m_previewer = std::move(previewer); }
    // "Müşteriye Sms Gönder": the application hands in what opens the single-SMS screen with the
    // card's mobile number; the command is on the bar only when there is one.
    using SmsOpener = std::function<void(const QString& mobile)>;
    void setSmsOpener(SmsOpener opener);
    QAction* smsAction() const { return m_sms; }
    // "Uygulama İşlemleri": screens that work on the card's customer (the treatment kinds). The
    // application adds them; the card saves a pending edit first, sets CustomerId to its customer
    // and runs the opener, then shows the customer's history again.
    using CustomerOpener = std::function<void()>;
    void addCustomerCommand(const QString& caption, CustomerOpener opener);
    QMenu* customerCommandsMenu() const { return m_customerCommands; }
    consent::ConsentGroup* consentGroup() const { return m_consent; }
    consent::HealthConsentNotice* healthNotice() const { return m_healthNotice; }
    bool runCustomerCommand(const QString& caption);

    // The commands, as the toolbar and the fields run them.
    void searchCustomers(const QString& text); // "Tc Ad Soyad Arama" (typing runs it after a pause)
    ui::DebouncedSearch* searchDelay() const { return m_searchDelay; }
    void findCardNumber();                    // "Kart No Arama", when its field is left
    void lookupCustomer();                    // "Kayıt Arama"
    void checkDuplicateName();                // when a name field of a new card is left
    void printDetailCard();                   // "Müşteri Kart Detay Listesi"
    void openCustomerReports(int reportMode); // the other entries of "Raporlar {Dökümler}"

protected:
    QString validate() override;
    void onNew() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void buildCommands();
    void pageChanged();
    void updateHeader();
    void showConsent();

    Tdm& m_dm;
    ui::Dataset* m_list = nullptr;
    ui::DataGrid* m_listGrid = nullptr;
    ui::Dataset* m_history;
    ui::DataGrid* m_historyGrid = nullptr;
    ui::Dataset* m_movements;
    ui::DataGrid* m_movementsGrid = nullptr;
    QLineEdit* m_search = nullptr;
    ui::DebouncedSearch* m_searchDelay = nullptr;
    QLineEdit* m_cardNumber = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_total = nullptr;
    QTabWidget* m_pages = nullptr;
    QTabWidget* m_subPages = nullptr;
    QAction* m_lookup = nullptr;
    QAction* m_sms = nullptr;
    QMenu* m_customerCommands = nullptr;
    consent::ConsentGroup* m_consent = nullptr;
    consent::HealthConsentNotice* m_healthNotice = nullptr;
    QAction* m_customerCommandsOnBar = nullptr;
    QHash<QString, CustomerOpener> m_customerOpeners;
    SmsOpener m_smsOpener;
    QMenu* m_reportsMenu = nullptr;
    Tfrmraporfihrist::Previewer m_previewer;
};
