#include "stock/Tfrmdurumekrani.h"

#include "session/Settings.h"
#include "session/Tdm.h"
#include "stock/StockReports.h"
#include "stock/StockStore.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Formats.h"
#include "ui/WorkTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using ui::Format;

namespace {
const QStringList kColumns = {"SIRA",  "URUNID", "STOKKODU",    "BARKODU",     "URUNAD",
                              "MARKA", "MODEL",  "GIRISMIKTAR", "CIKISMIKTAR", "KALANMIKTAR"};

QLineEdit* lineEdit(const char* name, QWidget* parent, int length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
}
} // namespace

Tfrmdurumekrani::Tfrmdurumekrani(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_workstation(dm.settings().workstation()),
      m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmdurumekrani"));
    setWindowTitle(QStringLiteral("Stok Durum Ekranı"));
    const ui::WorkTable table = stock::stockWorkTable(dm.database(), m_workstation);
    m_rows = new ui::Dataset(dm.database(), dm.messages(),
                             {.table = QStringLiteral("TEMPSTOK"),
                              .keyColumn = QStringLiteral("SIRA"),
                              .columns = kColumns,
                              .where = table.where(),
                              .whereParams = table.whereParams(),
                              .orderBy = QStringLiteral("URUNAD, SIRA"),
                              .pageSize = 200},
                             this);
    m_rows->followTables({});

    m_bar = new QToolBar(this);
    QAction* filterAction = m_bar->addAction(QStringLiteral("Filtre"), this, [this] { filter(); });
    filterAction->setObjectName(QStringLiteral("filter"));
    m_bar->addAction(QStringLiteral("Hepsi"), this, [this] { showAll(); })
        ->setObjectName(QStringLiteral("all"));
    m_bar->addAction(QStringLiteral("Rapor"), this, [this] { report(); })
        ->setObjectName(QStringLiteral("report"));
    m_bar->addAction(QStringLiteral("Çıkış"), this, &QDialog::reject)->setObjectName(QStringLiteral("close"));

    m_code = lineEdit("code", this, 80);
    m_barcode = lineEdit("barcode", this, 40);
    m_name = lineEdit("name", this, 100);
    m_brand = lineEdit("brand", this, 100);
    m_model = lineEdit("model", this, 100);
    m_from = lineEdit("remainingFrom", this, 20);
    m_to = lineEdit("remainingTo", this, 20);
    m_byName = new QCheckBox(QStringLiteral("Ürün Adına Göre Sırala"), this);
    m_byName->setChecked(true);
    auto* filters = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> fields = {{QStringLiteral("Stok Kodu"), m_code},
                                                        {QStringLiteral("Barkodu"), m_barcode},
                                                        {QStringLiteral("Ürün Adı"), m_name},
                                                        {QStringLiteral("Marka"), m_brand},
                                                        {QStringLiteral("Model"), m_model}};
    int at = 0;
    for (const auto& [caption, editor] : fields) {
        filters->addWidget(new QLabel(caption, this), at / 3, (at % 3) * 2);
        filters->addWidget(editor, at / 3, (at % 3) * 2 + 1);
        ++at;
    }
    auto* remaining = new QHBoxLayout;
    remaining->addWidget(m_from);
    remaining->addWidget(new QLabel(QStringLiteral("-"), this));
    remaining->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("Kalan Miktar"), this), 1, 4);
    filters->addLayout(remaining, 1, 5);
    filters->addWidget(new QLabel(QStringLiteral("Sıralama"), this), 2, 0);
    filters->addWidget(m_byName, 2, 1, 1, 3);

    m_grid =
        new ui::DataGrid(*m_rows,
                         {{.column = "STOKKODU", .caption = "Ürün Kodu"},
                          {.column = "BARKODU", .caption = "Barkodu"},
                          {.column = "URUNAD", .caption = "Ürün Adı", .width = 240},
                          {.column = "MARKA", .caption = "Marka"},
                          {.column = "MODEL", .caption = "Model"},
                          {.column = "GIRISMIKTAR", .caption = "Giriş Miktarı", .format = Format::Number},
                          {.column = "CIKISMIKTAR", .caption = "Çıkış Miktarı", .format = Format::Number},
                          {.column = "KALANMIKTAR", .caption = "Kalan Miktar", .format = Format::Number}},
                         this);
    m_grid->setExportName(QStringLiteral("Stok Durum Listesi"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    ui::EnterMovesFocus::install(this);
    resize(980, 620);
}

void Tfrmdurumekrani::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    }
}

bool Tfrmdurumekrani::rebuild() {
    const ui::UnitJobEnd end = ui::rebuildInBackground(
        this, m_dm.messages(), stock::stockWorkTable(m_dm.database(), m_workstation),
        QStringLiteral("Stok durumu hazırlanıyor..."),
        [](const ui::WorkTable& t, const db::StillWanted& stillWanted) {
            return stock::RebuildStockWorkTable(t, stock::WorkForm::Status, stillWanted);
        });
    if (!end)
        return false;
    return apply(false);
}

void Tfrmdurumekrani::filter() {
    apply(true);
}

void Tfrmdurumekrani::showAll() {
    apply(false);
}

bool Tfrmdurumekrani::apply(bool filtered) {
    const ui::WorkTable table = stock::stockWorkTable(m_dm.database(), m_workstation);
    QString where = table.where();
    db::Params params = table.whereParams();
    if (filtered) {
        if (!m_code->text().isEmpty()) {
            where += QStringLiteral(" AND STOKKODU = ?");
            params << m_code->text();
        }
        const QList<std::pair<QString, QLineEdit*>> patterns = {{QStringLiteral("BARKODU"), m_barcode},
                                                                {QStringLiteral("URUNAD"), m_name},
                                                                {QStringLiteral("MARKA"), m_brand},
                                                                {QStringLiteral("MODEL"), m_model}};
        for (const auto& [column, edit] : patterns)
            if (!edit->text().isEmpty()) {
                where += QStringLiteral(" AND %1 LIKE ?").arg(column);
                params << edit->text();
            }
        if (!m_from->text().trimmed().isEmpty() && !m_to->text().trimmed().isEmpty()) {
            double from = 0;
            double to = 0;
            if (ui::readTypedNumber(m_from->text(), &from) != ui::TypedNumber::Number ||
                ui::readTypedNumber(m_to->text(), &to) != ui::TypedNumber::Number) {
                m_dm.messages().warning(ui::notANumberText(
                    QStringLiteral("Kalan Miktar"),
                    ui::readTypedNumber(m_from->text(), &from) != ui::TypedNumber::Number ? m_from->text()
                                                                                          : m_to->text(),
                    true));
                return false;
            }
            where += QStringLiteral(" AND KALANMIKTAR BETWEEN ? AND ?");
            params << from << to;
        }
    }
    m_rows->setOrder(m_byName->isChecked() ? QStringLiteral("URUNAD, SIRA") : QStringLiteral("SIRA"));
    return m_rows->setFilter(where, params);
}

void Tfrmdurumekrani::report() {
    if (!m_rows->fetchAll())
        return;
    reports::ReportData data;
    data.columns = {"URUNID", "BARKODU",     "URUNAD",      "MARKA",
                    "MODEL",  "GIRISMIKTAR", "CIKISMIKTAR", "KALANMIKTAR"};
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        QVariantList row;
        for (const QString& c : data.columns)
            row << m_rows->rowValue(r, m_rows->columnIndex(c));
        data.rows << row;
    }
    if (data.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Listelenecek ürün yok."));
        return;
    }
    m_previewer(stock::statusScreenReport(), data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()),
                this);
}
