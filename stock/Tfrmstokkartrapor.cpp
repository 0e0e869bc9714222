/*
 * Collects filter conditions for the card lists and prints the list that the session's ReportMode
 * selects. cardFilter describes the fields and the SQL condition behind each, and the base class
 * turns the filled ones into a where clause with parameters. RaporAl passes these to
 * prepareCardReport on a background job and hands the result to the previewer. The caller must set
 * ReportMode before the report is asked for.
 */
#include "stock/Tfrmstokkartrapor.h"

#include "session/Tdm.h"
#include "stock/GroupStore.h"
#include "stock/StockReports.h"
#include "stock/StockRules.h"
#include "ui/Job.h"

#include <QComboBox>

using ui::Editor;

namespace {
// The leading empty entry lets the user choose no group. The filter compares names, so groups that
// share one would be the same choice: A, B, A gives an empty entry, A and B. After a failed read
// the error is shown and the screen still opens.
QStringList groupNames(Tdm& dm) {
    QList<db::Row> groups;
    if (const db::Outcome o = stock::readGroups(dm.database(), &groups); !o)
        dm.messages().error(o.error);
    QStringList names{QString()};
    for (const db::Row& g : groups) {
        const QString name = stock::cardGroupName(g.value(2).toString());
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

// The fields are named after the STOKKART columns they test; the ranges' ends are NO1/NO2 and
// TARIH1/TARIH2, the group GRUP.
ui::FilterSpec cardFilter(Tdm& dm, Tfrmstokkartrapor* screen) {
    // Called while the base class is being constructed, so the lambdas only keep screen for later.
    // The cards are read when the picker loads them, but the group names are read at once, each
    // time the screen is created.
    ui::PickerSource cards{
        .captions = {QStringLiteral("Ürün Adı"), QStringLiteral("Marka"), QStringLiteral("Model")},
        .load =
            [&dm] {
                // pickCard takes the values by position, so the order of the selected columns must
                // stay as it is. The captions cover the first three; BARKODU and CINSI come along
                // only to fill their fields.
                QList<db::Row> rows;
                const db::Outcome o =
                    db::readRows(dm.database(),
                                 QStringLiteral("SELECT STOKADI, MARKA, MODEL, BARKODU, CINSI FROM STOKKART "
                                                "ORDER BY STOKADI"),
                                 {}, rows);
                if (!o)
                    dm.messages().error(o.error);
                return rows;
            },
        .picked = [screen](const db::Row& card) { screen->pickCard(card); }};
    // One empty choice at the top, meaning any condition; empty entries in cardConditions are
    // skipped so that it does not appear twice.
    QStringList conditions{QString()};
    for (const QString& c : stock::cardConditions())
        if (!c.isEmpty())
            conditions << c;
    return {
        .title = "Stok Sorgula",
        .objectName = "Tfrmstokkartrapor",
        .pageTitle = "Sorgulama İşlemi",
        .fields =
            {{.column = "NO1", .caption = "Bilgi Kodu", .editor = Editor::Number},
             {.column = "NO2", .editor = Editor::Number, .name = "Bilgi Kodu", .besidePrevious = true},
             {.column = "TARIH1", .caption = "Son Kul. Tar.", .editor = Editor::Date},
             {.column = "TARIH2", .editor = Editor::Date, .name = "Son Kul. Tar.", .besidePrevious = true},
             {.column = "STOKADI",
              .caption = "Ürün Adı",
              .editor = Editor::Picker,
              .maxLength = 60,
              .picker = cards},
             {.column = "MARKA", .caption = "Marka", .maxLength = 30},
             {.column = "MODEL", .caption = "Model", .maxLength = 30},
             {.column = "CINSI", .caption = "Cinsi", .maxLength = 50},
             {.column = "BARKODU", .caption = "Barkodu", .maxLength = 30},
             {.column = "FIRMA",
              .caption = "Kart Tipi",
              .editor = Editor::Choice,
              .values = {QStringLiteral("Ürün Kartı"), QString()}},
             {.column = "KAYDEDEN", .caption = "Durumu", .editor = Editor::Choice, .values = conditions},
             {.column = "GRUP", .caption = "Stok Grubu", .editor = Editor::Choice, .values = groupNames(dm)}},
        .conditions = {{"SNO BETWEEN ? AND ?", {"NO1", "NO2"}},
                       {"SONKUL_TARIHI BETWEEN ? AND ?", {"TARIH1", "TARIH2"}},
                       {"STOKADI = ?", {"STOKADI"}},
                       {"MARKA = ?", {"MARKA"}},
                       {"MODEL = ?", {"MODEL"}},
                       {"CINSI = ?", {"CINSI"}},
                       {"BARKODU = ?", {"BARKODU"}},
                       {"FIRMA = ?", {"FIRMA"}},
                       {"KAYDEDEN = ?", {"KAYDEDEN"}},
                       {stock::cardGroupSql() + QStringLiteral(" = ?"), {"GRUP"}}},
        .defaults = {{"FIRMA", QStringLiteral("Ürün Kartı")}},
        .commands = {{.caption = "Rapor Al", .run = [screen] { screen->RaporAl(); }, .name = "report"}},
        .closeCaption = "Kapat"};
}
} // namespace

Tfrmstokkartrapor::Tfrmstokkartrapor(Tdm& dm, QWidget* parent)
    : ui::FilterScreen(dm.database(), dm.messages(), cardFilter(dm, this), parent), m_dm(dm),
      m_previewer(reports::previewThrough(dm.messages())) {}

QComboBox* Tfrmstokkartrapor::cardTypeCombo() const {
    return qobject_cast<QComboBox*>(editor(QStringLiteral("FIRMA")));
}

// Overwrites all five fields, also with empty values, so nothing typed for an earlier product
// remains. The focus then moves to the first field the card does not fill, the start of the date
// range.
void Tfrmstokkartrapor::pickCard(const db::Row& card) {
    setValue(QStringLiteral("STOKADI"), card.value(0));
    setValue(QStringLiteral("MARKA"), card.value(1));
    setValue(QStringLiteral("MODEL"), card.value(2));
    setValue(QStringLiteral("BARKODU"), card.value(3));
    setValue(QStringLiteral("CINSI"), card.value(4));
    if (QWidget* date = editor(QStringLiteral("TARIH1")))
        date->setFocus(Qt::OtherFocusReason);
}

void Tfrmstokkartrapor::RaporAl() {
    const int mode = m_dm.ReportMode;
    // A mode that is no card report closes the screen without reading anything.
    if (!stock::isCardReportMode(mode)) {
        accept();
        return;
    }
    // Without a usable condition the screen stays open and the fields keep what was typed.
    const std::optional<ui::Condition> c = condition();
    if (!c)
        return;
    // The card lists with pictures read every card's picture: off the window's thread.
    stock::PreparedReport r;
    // The callback uses the connection it is given, because a Qt database connection may be used
    // only in the thread that created it. It captures r and c by reference, which holds because
    // the call returns only after the job has ended.
    const ui::UnitJobEnd read =
        ui::runUnitJob(this, messages(), m_dm.database(), QStringLiteral("Liste hazırlanıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted&) {
                           return stock::prepareCardReport(db, mode, c->where, c->params, &r);
                       });
    // A failed or cancelled read leaves the screen open for another try, while an empty result
    // closes it after the message.
    if (!read)
        return;
    if (r.data.isEmpty()) {
        messages().information(QStringLiteral("Sorgulanan bilgilere uygun ürün kartı bulunamadı."));
        accept();
        return;
    }
    // The preview has this screen as its parent, so the screen is closed only after the previewer
    // returns.
    m_previewer(r.report, r.data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
