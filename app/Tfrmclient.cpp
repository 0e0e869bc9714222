/*
 * Asks for the host address and stores it in the first KOOPERATIF row. The constructor builds the
 * one field and its button; save() checks that the row exists, writes through loginStore and
 * closes the dialog only once the write has succeeded.
 */
#include "app/Tfrmclient.h"

#include "app/LoginStore.h"
#include "session/Tdm.h"
#include "ui/EnterMovesFocus.h"
#include "ui/LengthNotice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tfrmclient::Tfrmclient(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmclient"));
    setWindowTitle(QStringLiteral("Ana Makina Bağlantısı"));
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_host = new QLineEdit;
    ui::LengthNotice::limit(m_host, 100, QStringLiteral("Ana Makinanın IP Adresi"));
    m_host->setPlaceholderText(QStringLiteral("örnek: 192.168.1.10"));
    form->addRow(QStringLiteral("Ana Makinanın IP Adresi"), m_host);
    tabs->addTab(page, QStringLiteral("Ana Makina Bağlantısı"));
    m_save = new QPushButton(QStringLiteral("Kaydet"));
    // Keeps Enter in the field from pressing "Kaydet".
    m_save->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(420, 150);
    connect(m_save, &QPushButton::clicked, this, &Tfrmclient::save);
    ui::EnterMovesFocus::install(this);
}

void Tfrmclient::save() {
    loginStore::FirstRow first;
    const db::Outcome read = loginStore::readFirstRow(m_dm.database(), first);
    if (!read) {
        m_dm.messages().error(read.error);
        return;
    }
    // The UPDATE behind saveServerHost would succeed on an empty table without changing a row, so
    // the address would be lost with no message.
    if (!first.exists) {
        m_dm.messages().warning(
            QStringLiteral("Ana makina adresi ilk güzellik merkezi kaydında saklanır; önce bir "
                           "güzellik merkezi tanımlayınız."));
        return;
    }
    const db::Outcome saved = loginStore::saveServerHost(m_dm.database(), m_host->text());
    if (!saved) {
        m_dm.messages().error(saved.error);
        return;
    }
    // The earlier returns leave the dialog open with the typed text intact.
    accept();
}
