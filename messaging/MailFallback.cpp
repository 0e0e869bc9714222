#include "messaging/MailFallback.h"

#include "messaging/MailFile.h"
#include "session/Messages.h"
#include "ui/Texts.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace messaging {

MailFallback::MailFallback(Messages& messages, QList<MailMessage> mails, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_mails(std::move(mails)) {
    setObjectName(QStringLiteral("MailFallback"));
    setWindowTitle(QStringLiteral("Posta Programı Bulunamadı"));
    auto* text = new QLabel(
        QStringLiteral(
            "Bu bilgisayarda e-postayı alacak bir posta programı tanımlı değil. Alıcıların adreslerini "
            "kopyalayıp kullandığınız posta programına gizli alıcı (Bcc) olarak yapıştırabilir ya da "
            "e-postayı posta programınızın açabileceği bir dosya (.eml) olarak kaydedebilirsiniz."),
        this);
    text->setWordWrap(true);
    m_addresses = new QPlainTextEdit(this);
    m_addresses->setObjectName(QStringLiteral("addresses"));
    m_addresses->setReadOnly(true);
    QStringList all;
    for (const MailMessage& m : m_mails)
        all << m.bcc;
    m_addresses->setPlainText(all.join(QStringLiteral(", ")));
    m_copy = new QPushButton(QStringLiteral("Adresleri Kopyala"), this);
    m_save = new QPushButton(QStringLiteral("E-postayı Dosyaya Kaydet (.eml)"), this);
    auto* close = new QPushButton(ui::texts::closeScreen(), this);
    for (QPushButton* b : {m_copy, m_save, close})
        b->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this, &MailFallback::copyAddresses);
    connect(m_save, &QPushButton::clicked, this, &MailFallback::saveFiles);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_addresses, 1);
    layout->addLayout(buttons);
    resize(620, 360);
}

QStringList MailFallback::filePaths(const QString& chosen, int mails) {
    if (mails <= 1)
        return {chosen};
    const QFileInfo info(chosen);
    const QString base = info.dir().filePath(info.completeBaseName());
    QStringList out;
    for (int i = 1; i <= mails; ++i)
        out << QStringLiteral("%1 %2.eml").arg(base).arg(i);
    return out;
}

void MailFallback::copyAddresses() {
    QGuiApplication::clipboard()->setText(m_addresses->toPlainText());
    m_messages.information(QStringLiteral("Adresler panoya kopyalandı."));
}

void MailFallback::saveFiles() {
    const QString subject = m_mails.isEmpty() ? QString() : m_mails.first().subject;
    QString name = subject.trimmed().isEmpty() ? QStringLiteral("e-posta") : subject.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(name + QStringLiteral(".eml"));
    const QString chosen = m_messages.askFile({FileQuestion::Kind::Save, QStringLiteral("E-postayı Kaydet"),
                                               proposed, QStringLiteral("E-posta dosyası (*.eml)")});
    if (chosen.isEmpty())
        return;
    const QStringList paths = filePaths(chosen, int(m_mails.size()));
    for (int i = 0; i < m_mails.size(); ++i) {
        QString error;
        if (!writeEml(paths.at(i), m_mails.at(i), &error)) {
            m_messages.error(error);
            return;
        }
    }
    m_messages.information(QStringLiteral("E-posta kaydedildi:\n%1").arg(paths.join(QLatin1Char('\n'))));
}

} // namespace messaging
