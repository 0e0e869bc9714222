#pragma once
#include "reports/ReportTemplate.h"
#include "treatments/TreatmentKind.h"
#include "ui/RecordScreen.h"

#include <functional>

class QLabel;
class QMenu;
class QTabWidget;
class Tdm;

namespace ui {
class PopupPicker;
} // namespace ui

namespace consent {
class HealthConsentNotice;
}

namespace treatments {

struct PrintJob;

// The treatment session screen: one customer's service lines of one kind, edited one at a time,
// with the customer's pre-interview answers and notes for the kind, the product sales, the
// courses of sessions and the prints. Everything in which the kinds differ comes from the kind's
// table entry; the screen reads it and holds no kind of its own.
//
// The record screen's dataset is the service lines (BORC of CustomerId and the kind); the
// customer's card row and the product lines are datasets of their own. "Bilgileri Kaydet" stores
// the card row and the line in one unit of work: both or neither.
class TreatmentScreen : public ui::RecordScreen {
    Q_OBJECT
public:
    TreatmentScreen(Tdm& dm, const TreatmentKind& kind, QWidget* parent = nullptr);
    ~TreatmentScreen() override;

    const TreatmentKind& kind() const { return m_kind; }
    ui::Dataset& lines() { return dataset(); }
    ui::Dataset& header() const { return *m_header; }
    ui::Dataset& products() const { return *m_products; }
    // The parts the layout declares; a page not built yet is built when one of its parts is asked
    // for (asking for a part of the line's page builds nothing).
    ui::DataGrid* lineGrid() const { return m_card->grid(QStringLiteral("lineGrid")); }
    ui::DataGrid* productGrid() const { return m_card->grid(QStringLiteral("productGrid")); }
    QTabWidget* upperPages() const;
    QTabWidget* lowerPages() const;
    QLabel* headerLabel() const { return m_title; }
    QMenu* reportsMenu() const { return menu(QStringLiteral("reports")); }
    ui::CommandBar* productBar() const { return m_card->bar(QStringLiteral("productBar")); }
    ui::RecordController* productCommands() const { return m_productCommands; }
    // The editor of a line, card or product column.
    QWidget* lineEditor(const QString& column) const;
    QWidget* cardEditor(const QString& column) const;
    QWidget* productEditor(const QString& column) const;
    ui::PopupPicker* regionPicker() const { return m_regionPicker; }
    int productPageIndex() const;
    consent::HealthConsentNotice* healthNotice() const { return m_healthNotice; }

    // Reads what the screen shows: the practitioners offered, the customer's card row, the lines of
    // the kind with their totals and the product lines. Done when the screen is first shown, unless
    // called before; false (message shown) when a read failed.
    bool openScreen();

    // "Seans Oluştur": the plan dialog, then one line per session. The dialog runs through this
    // hook (tests hand a plan back instead); a plan of no sessions creates nothing.
    using PlanDialog = std::function<Plan(Tdm&, QWidget*)>;
    void setPlanDialog(PlanDialog dialog) { m_planDialog = std::move(dialog); }
    void createSessions();
    // Writes the sessions of a plan; false when it has none or they could not be written.
    bool createPlannedSessions(const Plan& plan);

    // The prints; the preview runs through this hook (tests record what would be shown).
    using Previewer = std::function<void(const reports::ReportTemplate&, const reports::ReportData&)>;
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }
    void printOperationList();
    void printStatement();
    void printReceipt();
    void printInterviewForm();
    void printConsentForm();

    // The region picker's double-click: appends the region as a line of BOLGELER.
    void addRegion(const QString& region);
    // The service picker's double-click: PickService on the current line.
    void pickService(const db::Row& service);
    // The product picker's double-click.
    void pickProduct(const db::Row& card);
    // "Hizmet Tanımı" beside "Hizmet Türü".
    void openCatalogue();

protected:
    QString validate() override;
    void onNew() override;
    void showEvent(QShowEvent* event) override;

private:
    // The layout, declared: the pages above, the grids below.
    ui::Section layout();
    ui::Section questions(const KindPage& page) const;
    ui::Section memoPage(const KindMemo& memo, const QString& title) const;
    ui::Section treatmentPage();
    ui::Section productPage();
    QWidget* serviceTools();
    ui::Dataset* recordOf(Record record) const;
    void lineChanged(const QString& column);
    void productChanged(const QString& column);
    void onNewProduct();
    void updateHeader();
    void explainPaid();
    // Before a command that reads what is stored: the typed work on the line and the card, stored
    // only on the user's yes. False when the command is not to go on.
    bool settleTypedWork(const QString& question, bool discardOnNo);
    void startLineIfNone(); // as on opening: a customer without lines of the kind gets a new one
    void preview(const reports::ReportTemplate& tpl, const reports::ReportData& data);
    reports::ReportData printSource();
    void printCardForm(PrintJob (*form)(const TreatmentKind&, const reports::ReportData&));

    Tdm& m_dm;
    const TreatmentKind& m_kind;
    QVariant m_customer;
    ui::Dataset* m_lines;
    ui::Dataset* m_header = nullptr;
    ui::Dataset* m_products = nullptr;
    ui::RecordController* m_productCommands = nullptr;
    ui::CardView* m_card = nullptr;
    QLabel* m_title = nullptr;
    ui::PopupPicker* m_regionPicker = nullptr;
    QLabel* m_paidExplanation = nullptr; // beside "Toplam Ödenen": what the paid amount adds
    consent::HealthConsentNotice* m_healthNotice = nullptr; // on the pre-interview page, once built
    bool m_opened = false;
    bool m_settingCharge = false;
    // What one unit of the line's currency was in lira when its debt was last set (0: the debt is
    // held in the line's currency, no rate yet): a change of currency or rate converts the debt.
    double m_debtFactor = 1;
    PlanDialog m_planDialog;
    Previewer m_previewer;
};

} // namespace treatments
