/*
 * Describes the customer report screen to its base class and turns what is entered there into a
 * previewed report. The column names tie the two halves together: panel() names each field with
 * one, and the accessors and filter() look the field up by the same string, so a rename has to be
 * made on both sides. The report command leads to RaporAl(), which takes the input over, checks
 * it, picks the template for the session's ReportMode, reads the customers and hands them to the
 * previewer.
 */
#include "reports/Tfrmraporfihrist.h"

#include "reports/CustomerReports.h"
#include "reports/Provinces.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// A failed read is reported but does not stop the screen from being built: the choice list then
// offers the empty entry and whatever types holds by then.
QStringList membershipTypes(Tdm& dm) {
    QStringList types;
    const db::Outcome o = CustomerReportStore(dm.database()).membershipTypes(types);
    if (!o)
        dm.messages().error(o.error);
    return types;
}

// The panel's fields are named after the KART columns they test (the number range: NO1, NO2);
// their lengths follow those columns, so a typed pattern never outgrows its column.
ui::FilterSpec panel(Tdm& dm, std::function<void()> report) {
    using ui::Editor;
    // The position of an entry in .orders is what filter() gets back from orderIndex(), so the
    // list and that switch must change together. The choice lists start with an empty value so
    // that the field can be left unset.
    return {.title = "Müşteri Raporları",
            .objectName = "Tfrmraporfihrist",
            .fields = {{.column = "NO1", .caption = "Müşteri No", .maxLength = 10},
                       {.column = "NO2", .maxLength = 10, .besidePrevious = true},
                       {.column = "ADI", .caption = "Adı", .maxLength = 25},
                       {.column = "SOYADI", .caption = "Soyadı", .maxLength = 25},
                       {.column = "TCKIMLIKNO", .caption = "TC Kimlik No", .maxLength = 11},
                       {.column = "ANAADI", .caption = "Anne Adı ", .maxLength = 25},
                       {.column = "BABAADI", .caption = "Baba Adı", .maxLength = 25},
                       {.column = "OZEL_KODU3",
                        .caption = "Üyelik Tipi",
                        .editor = Editor::Choice,
                        .values = QStringList{QString()} + membershipTypes(dm)},
                       {.column = "EVIL",
                        .caption = "İli",
                        .editor = Editor::Choice,
                        .values = QStringList{QString()} + turkishProvinces()},
                       {.column = "EVILCE", .caption = "İlçesi", .maxLength = 30},
                       {.column = "ISUNVAN",
                        .caption = "Cinsiyeti",
                        .editor = Editor::Choice,
                        .values = {QString(), QStringLiteral("Erkek"), QStringLiteral("Kadın")}}},
            .conditions = customerConditions(),
            .orders = {{"Müşteri No'ya Göre Sırala", customerOrderBy(CustomerOrder::Number)},
                       {"Ad Soyad'a Göre Sırala", customerOrderBy(CustomerOrder::Name)},
                       {"Üyelik Tipine Göre Sırala", customerOrderBy(CustomerOrder::MembershipType)},
                       {QString()}},
            .commands = {{.caption = "Rapor Al", .run = std::move(report), .name = "report"}},
            .closeCaption = "Çıkış"};
}

} // namespace

// panel() runs before the base class and the members exist, which is why it works on the dm
// parameter and not on m_dm. The lambda only captures this there; it must not be called until
// construction is over, as RaporAl() needs both members.
Tfrmraporfihrist::Tfrmraporfihrist(Tdm& dm, QWidget* parent)
    : ui::FilterScreen(dm.database(), dm.messages(), panel(dm, [this] { RaporAl(); }), parent), m_dm(dm),
      m_previewer(previewThrough(dm.messages())) {
    provinceCombo()->setMaxVisibleItems(20);
}

QLineEdit* Tfrmraporfihrist::line(const char* field) const {
    return qobject_cast<QLineEdit*>(editor(QLatin1String(field)));
}

// The cast gives null when the editor is not a combo box, so a field read through here has to stay
// an Editor::Choice in panel(); the constructor uses the province's result at once.
QComboBox* Tfrmraporfihrist::combo(const char* field) const {
    return qobject_cast<QComboBox*>(editor(QLatin1String(field)));
}

QLineEdit* Tfrmraporfihrist::numberFromEdit() const {
    return line("NO1");
}
QLineEdit* Tfrmraporfihrist::numberToEdit() const {
    return line("NO2");
}
QLineEdit* Tfrmraporfihrist::nameEdit() const {
    return line("ADI");
}
QLineEdit* Tfrmraporfihrist::surnameEdit() const {
    return line("SOYADI");
}
QLineEdit* Tfrmraporfihrist::identityEdit() const {
    return line("TCKIMLIKNO");
}
QLineEdit* Tfrmraporfihrist::motherNameEdit() const {
    return line("ANAADI");
}
QLineEdit* Tfrmraporfihrist::fatherNameEdit() const {
    return line("BABAADI");
}
QComboBox* Tfrmraporfihrist::membershipCombo() const {
    return combo("OZEL_KODU3");
}
QComboBox* Tfrmraporfihrist::provinceCombo() const {
    return combo("EVIL");
}
QLineEdit* Tfrmraporfihrist::districtEdit() const {
    return line("EVILCE");
}
QComboBox* Tfrmraporfihrist::genderCombo() const {
    return combo("ISUNVAN");
}

// Reads the panel's row through value(), not the editors, so RaporAl() calls condition() first to
// bring the row up to date.
CustomerFilter Tfrmraporfihrist::filter() const {
    auto text = [this](const char* field) { return value(QLatin1String(field)).toString(); };
    CustomerFilter f;
    f.numberFrom = text("NO1");
    f.numberTo = text("NO2");
    f.name = text("ADI");
    f.surname = text("SOYADI");
    f.identityNumber = text("TCKIMLIKNO");
    f.motherName = text("ANAADI");
    f.fatherName = text("BABAADI");
    f.membershipType = text("OZEL_KODU3");
    f.province = text("EVIL");
    f.district = text("EVILCE");
    f.gender = text("ISUNVAN");
    // Follows the order of panel()'s .orders: index 2 is the membership type, while index 3, the
    // entry without a caption, falls to the default and leaves the customers unsorted by choice.
    switch (orderIndex()) {
    case 0:
        f.order = CustomerOrder::Number;
        break;
    case 1:
        f.order = CustomerOrder::Name;
        break;
    case 2:
        f.order = CustomerOrder::MembershipType;
        break;
    default:
        f.order = CustomerOrder::None;
        break;
    }
    return f;
}

void Tfrmraporfihrist::RaporAl() {
    // What was typed, taken into the panel's row (a field that refuses says why).
    if (!condition())
        return;
    const CustomerFilter f = filter();
    // A range end that is not a number would only fail inside the server.
    for (const QString* end : {&f.numberFrom, &f.numberTo}) {
        // A blank end passes, so either end of the range may be left out. On a refused one the
        // screen stays open for a correction.
        if (!end->trimmed().isEmpty() && !isCustomerNumber(*end)) {
            m_dm.messages().warning(QStringLiteral("Müşteri No alanlarına yalnızca rakam giriniz."));
            return;
        }
    }
    // The template comes before the read because its dataColumns() decide what is fetched. A mode
    // without a template closes the screen without a query or a message.
    const std::optional<ReportTemplate> tpl = customerReport(m_dm.ReportMode);
    if (!tpl) {
        accept();
        return;
    }
    ReportData data;
    const db::Outcome o = CustomerReportStore(m_dm.database()).readCustomers(tpl->dataColumns(), f, data);
    // Only a failed read ends in reject(); a missing template, an empty result and a preview all
    // end in accept().
    if (!o) {
        m_dm.messages().error(o.error);
        reject();
        return;
    }
    if (data.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Sorgulanan bilgilere uygun müşteri bulunamadı."));
        accept();
        return;
    }
    // The template, the data and the context live only as long as this call, so a previewer that
    // keeps its window open longer needs its own copies. Its result is not used: the screen closes
    // either way.
    m_previewer(*tpl, data, ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
