/*
 * Shows a list of upcoming occasions with a card for the current row and opens the single SMS
 * screen with a greeting for that customer. The first show triggers rebuild, which refills the
 * work list in the background and then opens the dataset that feeds the grid. Row changes come
 * back through currentChanged to showCurrent, which fills the card. sendGreeting passes its values
 * through fields of the shared Tdm. The two classes at the end choose the occasion and otherwise
 * share this behaviour.
 */
#include "messaging/OccasionScreen.h"

#include "consent/ConsentRules.h"
#include "consent/ConsentSettings.h"
#include "messaging/SmsStore.h"
#include "messaging/Tfrmteksms.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/Formats.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace messaging {

// Builds the widgets and describes the dataset without opening it; the rows are read in rebuild.
// m_kind is a reference, so the object occasionKind returns has to outlive the screen.
OccasionScreen::OccasionScreen(Tdm& dm, Occasion occasion, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_kind(occasionKind(occasion)), m_workstation(dm.settings().workstation()) {
    setWindowTitle(m_kind.title);
    // The row condition and its parameters come from the same work list that rebuild refills, so
    // the grid reads what was built for this workstation. Both calls must use the same database
    // and workstation, or the placeholders and their values would not match.
    m_dataset =
        new ui::Dataset(dm.database(), dm.messages(),
                        {.table = QStringLiteral("TEMPKART"),
                         .keyColumn = QStringLiteral("SIRA"),
                         .columns = {QStringLiteral("SIRA"), QStringLiteral("GUN"), QStringLiteral("TARIH"),
                                     QStringLiteral("KARTID"), QStringLiteral("CARIKODU"),
                                     QStringLiteral("AD"), QStringLiteral("SOYAD"), QStringLiteral("CEPTEL"),
                                     QStringLiteral("EMAIL"), QStringLiteral("RESIM")},
                         .where = occasionWorkList(dm.database(), m_workstation).where(),
                         .whereParams = occasionWorkList(dm.database(), m_workstation).whereParams(),
                         .orderBy = QStringLiteral("LAV_SIRA"),
                         .limit = kShownRows,
                         .pageSize = kPageRows},
                        this);
    m_grid = new ui::DataGrid(
        *m_dataset,
        {{.column = QStringLiteral("GUN"), .caption = QStringLiteral("Kaç Gün Kaldı"), .width = 90},
         {.column = QStringLiteral("TARIH"),
          .caption = m_kind.dateCaption,
          .format = ui::Format::Date,
          .width = 95},
         {.column = QStringLiteral("CARIKODU"), .caption = QStringLiteral("Müşteri No"), .width = 80},
         {.column = QStringLiteral("AD"), .caption = QStringLiteral("Adı"), .width = 120},
         {.column = QStringLiteral("SOYAD"), .caption = QStringLiteral("Soyadı"), .width = 120},
         {.column = QStringLiteral("CEPTEL"), .caption = QStringLiteral("Cep Tel"), .width = 100},
         {.column = QStringLiteral("EMAIL"), .caption = QStringLiteral("E mail")}},
        this);

    // The card fields are for display: their text is replaced on each row change, and nothing here
    // writes them back to the dataset.
    auto readOnly = [this] {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        return e;
    };
    m_number = readOnly();
    m_name = readOnly();
    m_mobile = readOnly();
    m_email = readOnly();
    m_date = readOnly();
    m_photo = new QLabel(this);
    m_photo->setFixedSize(120, 140);
    m_photo->setFrameShape(QFrame::StyledPanel);
    m_photo->setAlignment(Qt::AlignCenter);
    m_dayLabel = new QLabel(this);
    m_dayLabel->setObjectName(QStringLiteral("dayLabel"));
    QFont big = m_dayLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_dayLabel->setFont(big);
    m_rangeNote = new QLabel(this);
    m_greeting = new QPlainTextEdit(this);
    m_greeting->setObjectName(QStringLiteral("greeting"));
    // The default text is set once. showCurrent leaves this box alone, so the user's edits stay
    // while moving from customer to customer.
    m_greeting->setPlainText(m_kind.greeting);

    auto* card = new QFormLayout;
    card->addRow(QStringLiteral("Müşteri No"), m_number);
    card->addRow(QStringLiteral("Adı Soyadı"), m_name);
    card->addRow(QStringLiteral("Cep Telefonu"), m_mobile);
    card->addRow(QStringLiteral("E-mail"), m_email);
    card->addRow(m_kind.dateCaption, m_date);
    auto* cardRow = new QHBoxLayout;
    cardRow->addLayout(card, 1);
    cardRow->addWidget(m_photo, 0, Qt::AlignTop);
    auto* greetingBox = new QGroupBox(QStringLiteral("Gönderilecek Sms Metni"), this);
    (new QVBoxLayout(greetingBox))->addWidget(m_greeting);
    auto* side = new QVBoxLayout;
    side->addLayout(cardRow);
    side->addWidget(m_dayLabel);
    side->addWidget(greetingBox, 1);

    auto* bar = new QHBoxLayout;
    // First and previous move among rows already read and go straight to the dataset. Next and
    // last may need further pages, so they go through the methods that fetch them.
    const QList<std::pair<QString, std::function<void()>>> commands = {
        {QStringLiteral("İlk Kayıt"), [this] { m_dataset->first(); }},
        {QStringLiteral("Önceki Kayıt"), [this] { m_dataset->previous(); }},
        {QStringLiteral("Sonraki Kayıt"), [this] { nextRecord(); }},
        {QStringLiteral("Son Kayıt"), [this] { lastRecord(); }},
        {QStringLiteral("Kutlama Sms'i Gönder"), [this] { sendGreeting(); }},
    };
    for (const auto& [caption, run] : commands) {
        auto* b = new QPushButton(caption, this);
        // Buttons in a QDialog are auto-default, so Enter could otherwise press one of them,
        // including the one that starts a greeting.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Çıkış"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(close);

    auto* main = new QHBoxLayout;
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(m_grid, 1);
    listSide->addWidget(m_rangeNote);
    main->addLayout(listSide, 3);
    main->addLayout(side, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(main, 1);
    resize(1100, 560);

    // Connected after all the widgets exist, since showCurrent writes to the card fields, the day
    // label and the photo.
    connect(m_dataset, &ui::Dataset::currentChanged, this, &OccasionScreen::showCurrent);
}

OccasionScreen::~OccasionScreen() = default;

void OccasionScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the list is built on the first show, unless rebuild
    // was already called before it.
    if (!m_opened) {
        m_opened = true;
        rebuild();
    }
}

bool OccasionScreen::rebuild() {
    // Set here as well as in showEvent, so that a caller who rebuilds before showing the screen
    // does not cause a second build.
    m_opened = true;
    // The job fills count and counts through pointers to these locals, so they may be read only
    // after rebuildInBackground has returned.
    int count = 0;
    consent::WorkListCounts counts;
    const ConsentFilter filter{consent::unknownIncluded(m_dm.settings()), &counts};
    // The workstation and the day are copied into locals, so the job does not read these members
    // of the screen from another thread. kind still refers to the shared description.
    const QString workstation = m_workstation;
    const OccasionKind& kind = m_kind;
    const QDate day = today;
    // Built on an attachment of its own off this thread; the grid then reads its bounded range.
    const ui::UnitJobEnd built =
        ui::rebuildInBackground(this, m_dm.messages(), occasionWorkList(m_dm.database(), workstation),
                                QStringLiteral("Liste hazırlanıyor..."),
                                [&](const ui::WorkTable& list, const StillWanted& stillWanted) {
                                    return rebuildOccasionList(
                                        list.database(), workstation, kind, day,
                                        [&](int, int) { return stillWanted(); }, &count, &filter);
                                });
    const db::Outcome& o = built.outcome;
    // The summary of customers left out is shown after a successful build; after a failed or
    // cancelled one the counts could be incomplete.
    if (o && counts.leftOut() > 0)
        m_dm.messages().information(consent::leftOutSummary(counts));
    // The dataset is opened even when the build failed, so the grid shows what the table then
    // holds. The method still returns false in that case, because both results must be good.
    const bool read = m_dataset->open();
    // count is the size of the built list, not of the part shown: 7200 rows give the note "En
    // yakın 5000 kayıt gösteriliyor.", while exactly 5000 leave it empty.
    m_rangeNote->setText(o && count > kShownRows
                             ? QStringLiteral("En yakın %1 kayıt gösteriliyor.").arg(kShownRows)
                             : QString());
    // Called directly so that the card is filled or cleared even if opening the dataset does not
    // signal a change of row.
    showCurrent();
    return o.ok && read;
}

void OccasionScreen::nextRecord() {
    // On the last row read so far, another page is fetched before moving. With 200 rows read and
    // row 199 current, 199 + 1 reaches 200 and fetchMore runs; if it brings nothing, the selection
    // stays where it is.
    if (m_dataset->currentRow() + 1 >= m_dataset->rowCount() && !m_dataset->fetchMore())
        return;
    m_dataset->next();
}

void OccasionScreen::lastRecord() {
    // The last row is known only once the whole range has been read, up to kShownRows. If reading
    // fails, the selection does not jump to the end of a partial list.
    if (m_dataset->fetchAll())
        m_dataset->last();
}

// Copies the current row into the card. On an empty list each field is set to empty text, so no
// details of an earlier customer remain.
void OccasionScreen::showCurrent() {
    const ui::Dataset& d = *m_dataset;
    const bool any = !d.isEmpty();
    m_number->setText(any ? d.value(QStringLiteral("CARIKODU")).toString() : QString());
    m_name->setText(any ? d.value(QStringLiteral("AD")).toString() + QLatin1Char(' ') +
                              d.value(QStringLiteral("SOYAD")).toString()
                        : QString());
    m_mobile->setText(any ? d.value(QStringLiteral("CEPTEL")).toString() : QString());
    m_email->setText(any ? d.value(QStringLiteral("EMAIL")).toString() : QString());
    m_date->setText(any ? ui::formatValue(d.value(QStringLiteral("TARIH")), ui::Format::Date) : QString());
    m_dayLabel->setText(any ? messaging::dayLabel(m_kind, d.value(QStringLiteral("GUN"))) : QString());
    QPixmap picture;
    if (any)
        picture.loadFromData(d.value(QStringLiteral("RESIM")).toByteArray());
    // Missing or unreadable image data leaves picture null, which clears the photo. Otherwise it
    // is scaled into the 120 by 140 label with its proportions kept: a 600 by 600 photo becomes
    // 120 by 120.
    m_photo->setPixmap(picture.isNull()
                           ? QPixmap()
                           : picture.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void OccasionScreen::sendGreeting() {
    if (m_dataset->isEmpty())
        return;
    // A greeting is a commercial message: the refusal text goes after it.
    m_dm.SmsText = consent::withRefusalText(m_greeting->toPlainText(), consent::refusalText(m_dm.settings()));
    m_dm.SmsRecipientName = m_dataset->value(QStringLiteral("AD")).toString();
    // The number goes over as the row holds it; it is not checked or normalised here.
    m_dm.SmsRecipientPhone = m_dataset->value(QStringLiteral("CEPTEL")).toString();
    m_dm.SmsOccasion = m_kind.smsOccasion;
    // The Tdm fields above must be set before this screen is created, as they carry the text,
    // recipient and occasion to it. exec returns when the user closes it.
    Tfrmteksms screen(m_dm, this);
    screen.exec();
}

} // namespace messaging

// Passes the birthday kind to the base class, which takes the titles, date column and default
// greeting from it.
Tfrmsmsdogum::Tfrmsmsdogum(Tdm& dm, QWidget* parent)
    : OccasionScreen(dm, messaging::Occasion::Birthday, parent) {
    setObjectName(QStringLiteral("Tfrmsmsdogum"));
}

Tfrmsmsevlilik::Tfrmsmsevlilik(Tdm& dm, QWidget* parent)
    : OccasionScreen(dm, messaging::Occasion::Wedding, parent) {
    setObjectName(QStringLiteral("Tfrmsmsevlilik"));
}
