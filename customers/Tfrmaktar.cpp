/*
 * Takes in many customers at once from a row of text boxes. The constructor makes one editor for
 * each value of transferBoxes() and files it in m_boxes under that value, and input() reads the
 * texts back through box(). startTransfer() hands them to checkTransfer and goes on to
 * storeTransfer only when the check is ok, so a refused input never reaches the database call.
 * Progress and cancelling pass through a callback, and the outcome is told through the messages of
 * the Tdm. The access code functions are static because they have to work before a window exists.
 */
#include "customers/Tfrmaktar.h"

#include "customers/TransferStore.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/Progress.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using customers::TransferBox;

namespace {
// From this many lines on the transfer shows its progress and can be cancelled.
constexpr int kProgressFrom = 50;
} // namespace

// box() returns null for a value that transferBoxes() does not list, and input() dereferences all
// eight, so each field of TransferInput needs its box made here.
Tfrmaktar::Tfrmaktar(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_start(new QPushButton(QStringLiteral("Veri Aktarımı Başlat"), this)),
      m_close(new QPushButton(QStringLiteral("Kapat"), this)) {
    setObjectName(QStringLiteral("Tfrmaktar"));
    setWindowTitle(QStringLiteral("Data Alma Modülü"));

    // The boxes stand side by side without wrapping, so that line i of every box reads as one row.
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);
    int column = 0;
    for (TransferBox b : customers::transferBoxes()) {
        auto* label = new QLabel(customers::boxCaption(b), this);
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QStringLiteral("box%1").arg(column));
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setTabChangesFocus(true);
        label->setBuddy(edit);
        boxes->addWidget(label, 0, column);
        boxes->addWidget(edit, 1, column);
        // The address and the full name get two shares of the width, the others one. With eight
        // boxes that makes ten shares: 1000 free pixels give 200 and 100.
        boxes->setColumnStretch(column, b == TransferBox::Address || b == TransferBox::FullName ? 2 : 1);
        m_boxes.insert(int(b), edit);
        ++column;
    }

    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
    for (QPushButton* b : {m_start, m_close})
        b->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, &Tfrmaktar::startTransfer);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);
    resize(1100, 520);
}

Tfrmaktar::~Tfrmaktar() = default;

bool Tfrmaktar::checkAccessCode(Tdm& dm, const std::optional<QString>& typed) {
    if (!typed || *typed != dm.settings().transferAccessCode())
        return false;
    dm.messages().information(QStringLiteral("Data Alma Modülüne Girişiniz Onaylandı.Tebrikler ..!"));
    return true;
}

bool Tfrmaktar::askAccessCode(Tdm& dm, QWidget*) {
    return checkAccessCode(
        dm, dm.messages().askText({.title = QStringLiteral("Programa Giriş"),
                                   .label = QStringLiteral("Data Alma Modülüne girmek için şifreyi Giriniz:"),
                                   .masked = true}));
}

customers::TransferInput Tfrmaktar::input() const {
    customers::TransferInput in;
    in.fullNames = box(TransferBox::FullName)->toPlainText();
    in.groups = box(TransferBox::Group)->toPlainText();
    in.mobiles = box(TransferBox::Mobile)->toPlainText();
    in.birthDates = box(TransferBox::BirthDate)->toPlainText();
    in.emails = box(TransferBox::Email)->toPlainText();
    in.districts = box(TransferBox::District)->toPlainText();
    in.provinces = box(TransferBox::Province)->toPlainText();
    in.addresses = box(TransferBox::Address)->toPlainText();
    return in;
}

bool Tfrmaktar::startTransfer() {
    const customers::TransferCheck check = customers::checkTransfer(input());
    if (!check.ok()) {
        m_dm.messages().warning(check.error);
        return false;
    }
    const int total = int(check.records.size());
    // Stays null for a short transfer. The callback below then returns true at once, so 49 records
    // run without a window and cannot be cancelled, while 50 can.
    std::unique_ptr<ui::Progress> progress;
    if (total >= kProgressFrom)
        progress = std::make_unique<ui::Progress>(QStringLiteral("Müşteriler aktarılıyor..."), total, this);
    customers::TransferResult result;
    const db::Outcome o = customers::storeTransfer(
        m_dm.database(), check.records, m_dm.InstitutionCode, QDate::currentDate(),
        [&](int done) {
            return !progress ||
                   progress->advance(done,
                                     QStringLiteral("Müşteriler aktarılıyor: %1 / %2").arg(done).arg(total));
        },
        &result);
    // The progress is closed before any of the messages below appears.
    if (progress)
        progress->finish();
    if (!o) {
        // A cancelled transfer also comes back as a failed outcome; only the flag in the result
        // tells it from a real error.
        if (result.cancelled)
            m_dm.messages().information(o.error);
        else
            m_dm.messages().error(o.error);
        return false;
    }
    m_dm.messages().information(QStringLiteral("Veri Aktarım Tamamlandı"));
    return true;
}
