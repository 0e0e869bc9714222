/*
 * Lets the user gather recipients, attachments and a text, and hands the result to the mail
 * program as one or more mails with blind copies. The list widgets are the only store: the add and
 * remove slots edit their rows, and recipientAddresses reads the ticked ones back when send runs.
 * The recipient list starts with the customers that pass the consent filter. Messages and
 * questions go through the Tdm given at construction, which must outlive the dialog.
 */
#include "messaging/Tfrmmailsend.h"

#include "consent/ConsentRules.h"
#include "consent/ConsentSettings.h"
#include "messaging/MailFallback.h"
#include "messaging/SmsStore.h"
#include "session/Tdm.h"
#include "ui/Texts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

Tfrmmailsend::Tfrmmailsend(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_handOver(std::make_unique<messaging::XdgEmailHandOver>()) {
    setObjectName(QStringLiteral("Tfrmmailsend"));
    setWindowTitle(QStringLiteral("Toplu Mail Gönderme İşlemi"));
    m_from = new QLineEdit(dm.IBKOOP().value(QStringLiteral("EMAIL")).toString(), this);
    m_subject = new QLineEdit(this);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("attachments"));
    m_recipients = new QListWidget(this);
    m_recipients->setObjectName(QStringLiteral("recipients"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("body"));
    m_total = new QLabel(this);

    auto button = [this](const QString& caption, void (Tfrmmailsend::*slot)()) {
        auto* b = new QPushButton(caption, this);
        // In a dialog, push buttons are auto-default, and Enter in the sender or subject field
        // would press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* addFile = button(QStringLiteral("Dosya Ekle"), &Tfrmmailsend::addFiles);
    m_removeFile = button(QStringLiteral("Dosya Sil"), &Tfrmmailsend::removeFile);
    m_removeFile->setEnabled(false);

    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Kimden"), m_from);
    head->addRow(QStringLiteral("Konu"), m_subject);
    auto* filesBox = new QGroupBox(QStringLiteral("Dosya Ekle"), this);
    auto* filesLayout = new QHBoxLayout(filesBox);
    filesLayout->addWidget(m_files, 1);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(addFile);
    fileButtons->addWidget(m_removeFile);
    fileButtons->addStretch(1);
    filesLayout->addLayout(fileButtons);
    m_files->setMaximumHeight(80);

    auto* toBox = new QGroupBox(QStringLiteral("Kime / Gönderilecek E-Mail Adresleri"), this);
    auto* toLayout = new QVBoxLayout(toBox);
    toLayout->addWidget(m_recipients, 1);
    toLayout->addWidget(m_total);
    // Pairs each caption with its slot; the order here is the order of the buttons from top to
    // bottom.
    for (const auto& [caption, slot] : QList<std::pair<QString, void (Tfrmmailsend::*)()>>{
             {QStringLiteral("Tüm Üyeleri Ekle"), &Tfrmmailsend::addAllCustomers},
             {QStringLiteral("Üye Ekle"), &Tfrmmailsend::addAddress},
             {QStringLiteral("Posta Sil"), &Tfrmmailsend::removeAddress},
             {QStringLiteral("Tüm Üyeleri Sil"), &Tfrmmailsend::clearAddresses}})
        toLayout->addWidget(button(caption, slot));

    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addWidget(filesBox);
    left->addWidget(m_body, 1);
    auto* main = new QHBoxLayout;
    main->addLayout(left, 3);
    main->addWidget(toBox, 2);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(button(QStringLiteral("Mail Gönder"), &Tfrmmailsend::send));
    auto* close = new QPushButton(ui::texts::closeScreen(), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addLayout(bar);
    resize(900, 560);

    // Comes last because it fills m_recipients, m_total and m_body's focus, which must exist by
    // then. It can also show a message before the dialog itself is visible.
    addAllCustomers();
}

Tfrmmailsend::~Tfrmmailsend() = default;

// Giving the list as parent appends the item and makes the list its owner. The row starts ticked,
// so it is a recipient unless the user unticks it.
void Tfrmmailsend::addEntry(const QString& text) {
    auto* item = new QListWidgetItem(text, m_recipients);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
}

// Counts rows, ticked or not, so the figure can differ from the number of addresses that send
// uses.
void Tfrmmailsend::updateTotal() {
    m_total->setText(QStringLiteral("Toplam : ( %1 )").arg(m_recipients->count()));
}

// Replaces the whole list, including rows typed by hand and ticks taken away. The list is cleared
// only after the query has succeeded, so a database error leaves the old rows in place.
void Tfrmmailsend::addAllCustomers() {
    QStringList addresses;
    consent::WorkListCounts counts;
    // The filter carries a pointer to counts, so counts must live through the query; it is read
    // only afterwards, to tell the user how many were left out.
    const messaging::ConsentFilter filter{consent::unknownIncluded(m_dm.settings()), &counts};
    if (const db::Outcome o = messaging::customerEmails(m_dm.database(), addresses, &filter); !o) {
        m_dm.messages().error(o.error);
        return;
    }
    if (counts.leftOut() > 0)
        m_dm.messages().information(consent::leftOutSummary(counts));
    m_recipients->clear();
    for (const QString& a : addresses)
        addEntry(a + QLatin1Char(';'));
    updateTotal();
    m_body->setFocus();
}

void Tfrmmailsend::addAddress() {
    const std::optional<QString> text =
        m_dm.messages().askText({QStringLiteral("Elektronik Posta Ekleme"),
                                 QStringLiteral("Eklemek İstediğiniz Posta Adresini Giriniz:")});
    if (!text)
        return;
    addEntry(*text + QLatin1Char(';'));
    updateTotal();
}

// Deletes the current row and moves the selection one up: after row 3 goes, row 2 is current. With
// no current row (-1) nothing is deleted, but row 0 becomes current, so a second click removes
// that one.
void Tfrmmailsend::removeAddress() {
    const int row = m_recipients->currentRow();
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (row >= 0)
        delete m_recipients->takeItem(row);
    // An emptied list gets one blank row; recipientAddresses skips it because its text is empty.
    // clearAddresses adds no such row.
    if (m_recipients->count() == 0)
        addEntry(QString());
    m_recipients->setCurrentRow(qMax(0, row - 1));
    updateTotal();
}

void Tfrmmailsend::clearAddresses() {
    m_recipients->clear();
    updateTotal();
}

void Tfrmmailsend::addFiles() {
    for (const QString& path :
         m_dm.messages().askFiles({FileQuestion::Kind::OpenSeveral, QStringLiteral("Dosya Ekle")}))
        m_files->addItem(path);
    m_removeFile->setEnabled(m_files->count() > 0);
}

void Tfrmmailsend::removeFile() {
    if (const int row = m_files->currentRow(); row >= 0)
        delete m_files->takeItem(row);
    // The button is enabled only while the list has files; addFiles keeps the same rule.
    m_removeFile->setEnabled(m_files->count() > 0);
}

// Reads the ticked rows in list order. A row may hold several addresses: "a, b;" gives a and b,
// and the empty piece behind the semicolon is dropped. Repeats are dropped without regard to case,
// and the first spelling stays. Each address is compared with all those before it, so the time
// grows with the square of the list.
QStringList Tfrmmailsend::recipientAddresses() const {
    QStringList out;
    for (int i = 0; i < m_recipients->count(); ++i) {
        const QListWidgetItem* item = m_recipients->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        for (const QString& part : item->text().split(QRegularExpression(QStringLiteral("[;,]"))))
            if (const QString a = part.trimmed(); !a.isEmpty() && !out.contains(a, Qt::CaseInsensitive))
                out << a;
    }
    return out;
}

// Checks sender, recipients and subject in that order and stops at the first one missing, with the
// focus on its field; an empty body is let through. The dialog stays open afterwards, with its
// lists unchanged.
void Tfrmmailsend::send() {
    if (m_from->text().trimmed().isEmpty()) {
        m_dm.messages().error(QStringLiteral("Gönderenin Mail Adresi Girilmeli !..."));
        m_from->setFocus();
        return;
    }
    const QStringList addresses = recipientAddresses();
    if (addresses.isEmpty()) {
        m_dm.messages().error(QStringLiteral("E-Postanın Kime Gideceği Girilmeli !..."));
        m_recipients->setFocus();
        return;
    }
    if (m_subject->text().trimmed().isEmpty()) {
        m_dm.messages().error(QStringLiteral("E-Postanın Konusu Girilmeli !..."));
        m_subject->setFocus();
        return;
    }
    // The batches are made before anything is handed over, so answering no to the question leaves
    // nothing half done.
    const QList<QStringList> batches = messaging::mailBatches(addresses);
    if (batches.size() > 1 &&
        !m_dm.messages().question(
            QStringLiteral("%1 adres, her birinde en fazla %2 gizli alıcı olan %3 e-postaya "
                           "bölünecek; posta programında %3 ayrı e-posta açılacak. Devam "
                           "edilsin mi?")
                .arg(addresses.size())
                .arg(messaging::kBlindCopiesPerMail)
                .arg(batches.size())))
        return;
    // The recipients go as blind copies, the sender's own address as the visible one; the refusal
    // text goes after every commercial e-mail.
    QList<messaging::MailMessage> mails;
    const QString from = m_from->text().trimmed();
    const QString body =
        consent::withRefusalText(m_body->toPlainText(), consent::refusalText(m_dm.settings()));
    QStringList files;
    for (int i = 0; i < m_files->count(); ++i)
        files << m_files->item(i)->text();
    // All mails are built before the first is handed over, because the fallback below needs the
    // remaining ones as a list. They share the same body and files and differ only in their blind
    // copies.
    for (const QStringList& batch : batches)
        mails.append({from, from, batch, m_subject->text(), body, files});
    bool attachmentsLeftOut = false;
    for (qsizetype i = 0; i < mails.size(); ++i) {
        const messaging::HandOverResult r = m_handOver->handOver(mails.at(i));
        if (r.noMailProgram) {
            m_dm.messages().warning(r.error);
            // Only the mails not yet handed over go to the fallback: with three mails and no mail
            // program found at i = 1, it gets the second and third.
            messaging::MailFallback fallback(m_dm.messages(), mails.mid(i), this);
            fallback.exec();
            return;
        }
        // Any other failure ends the run. Mails before this one are already with the mail program,
        // and those after it aren't tried, so sending again would repeat the earlier ones.
        if (!r.handedOver) {
            m_dm.messages().error(r.error);
            return;
        }
        // Collected over the loop, so that the user gets one warning at the end and not one for
        // each mail.
        attachmentsLeftOut = attachmentsLeftOut || r.attachmentsLeftOut;
    }
    if (attachmentsLeftOut)
        m_dm.messages().warning(
            QStringLiteral("Bu bilgisayarda ek dosya alabilen bir posta aktarımı (xdg-email) "
                           "bulunamadı; e-posta posta programına eklenen dosyalar olmadan "
                           "aktarıldı. Dosyaları posta programında ekleyiniz."));
}
