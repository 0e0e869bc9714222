/*
 * Edits the SMS gateway accounts as records, keeps the password outside the record's columns and
 * tells how the account's gateway is reached. The dataset drives the screen: a change of the
 * current row empties the password field and works out both lines under the form anew, and saving
 * or deleting a row runs a hook that stores or removes its password. The connection test runs on a
 * pool thread and brings its answer back to the window's thread, where m_probe decides whether it
 * is still wanted.
 */
#include "messaging/Tfrmsmshesaptanim.h"

#include "messaging/SmsSender.h"
#include "messaging/SmsStore.h"
#include "session/DeskSecrets.h"
#include "session/Tdm.h"
#include "ui/FormView.h"
#include "ui/Texts.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace messaging;

Tfrmsmshesaptanim::Tfrmsmshesaptanim(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("SMSCONNECT"),
                    .keyColumn = QStringLiteral("SIRA"),
                    .columns = {QStringLiteral("SIRA"), QStringLiteral("KULLANICI"), QStringLiteral("CLIENT"),
                                QStringLiteral("ORGIN")},
                    .orderBy = QStringLiteral("SIRA")},
                   parent),
      m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmsmshesaptanim"));
    setWindowTitle(QStringLiteral("Sms Hesabı Tanımlama"));
    const QStringList captions = ui::texts::shortCommandCaptions();
    // The index is cast straight to ui::Command, so the captions must come in the order of that
    // enum.
    for (int i = 0; i < captions.size(); ++i)
        setCommand(ui::Command(i), captions.at(i));

    ui::Dataset& d = dataset();
    d.setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("SMSCONNECT"), QStringLiteral("SIRA")));
    d.setCaption(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı Adı"));
    d.setCaption(QStringLiteral("CLIENT"), QStringLiteral("Bayi Kodu"));
    d.setCaption(QStringLiteral("ORGIN"), QStringLiteral("Sms Tipi"));

    ui::FormView* form =
        addForm({{.column = QStringLiteral("SIRA"),
                  .caption = QStringLiteral("Sıra"),
                  .editor = ui::Editor::Number,
                  .readOnly = true,
                  .width = 90},
                 {.column = QStringLiteral("KULLANICI"), .caption = QStringLiteral("Kullanıcı Adı")},
                 {.column = QStringLiteral("CLIENT"), .caption = QStringLiteral("Bayi Kodu")},
                 {.column = QStringLiteral("ORGIN"),
                  .caption = QStringLiteral("Sms Tipi"),
                  .editor = ui::Editor::ChoiceTyping,
                  .values = {QStringLiteral("CMFCELL"), QStringLiteral("MOBİLDEV"),
                             QStringLiteral("KAYNAKSMS"), QStringLiteral("GENEL HTTP")},
                  .maxLength = 30}});
    // The password is no column of the form: it is sealed on save, never read back into a field.
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // This limit counts UTF-16 units, while the sealed form is limited in bytes, so validate()
    // checks the length once more.
    m_password->setMaxLength(deskSecrets::kMaxBytes);
    // textEdited fires for the user's typing only. With textChanged, the clear() on a row change
    // and the setText() in passwordTyped() would start an edit by themselves.
    connect(m_password, &QLineEdit::textEdited, this, &Tfrmsmshesaptanim::passwordTyped);
    m_passwordState = new QLabel(this);
    m_passwordState->setObjectName(QStringLiteral("passwordState"));
    m_passwordState->setWordWrap(true);
    m_connection = new QLabel(this);
    m_connection->setObjectName(QStringLiteral("connection"));
    m_connection->setWordWrap(true);
    auto* passwordRow = new QFormLayout;
    passwordRow->addRow(QStringLiteral("Password"), m_password);
    ui::DataGrid* grid =
        addGrid({{.column = QStringLiteral("KULLANICI"), .caption = QStringLiteral("Kullanıcı Adı")},
                 {.column = QStringLiteral("CLIENT"), .caption = QStringLiteral("Bayi Kodu")},
                 {.column = QStringLiteral("ORGIN"), .caption = QStringLiteral("Sms Tipi")}});
    // Form and grid are taken out of the body's own layout to stand side by side in a row.
    // removeWidget() only ends the layout's hold on them; the widgets live on and are placed again
    // below.
    body()->removeWidget(form);
    body()->removeWidget(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(form);
    side->addLayout(passwordRow);
    side->addWidget(m_passwordState);
    side->addWidget(m_connection);
    side->addStretch(1);
    row->addLayout(side);
    body()->addLayout(row, 1);
    QWidget::setTabOrder(form->editor(QStringLiteral("ORGIN")), m_password);
    resize(760, 380);

    // The hook writes through the Work it is handed, as part of the save. It reads the key when it
    // runs, not when it is set, because the number shown on a new row is provisional until the
    // save claims one.
    d.setPostExtra([this](db::Work& w) {
        saveAccountPassword(w, m_dm.secrets(), dataset().key().toLongLong(), m_password->text());
    });
    d.setDeleteExtra([](db::Work& w, const QVariant& key) { removeAccountPassword(w, key.toLongLong()); });
    // The field is emptied first, so a password typed for one account cannot be saved under the
    // next one the user moves to.
    connect(&d, &ui::Dataset::currentChanged, this, [this] {
        m_password->clear();
        showPasswordState();
        showConnection();
    });
    // Only the gateway type decides the connection line, so edits to the other columns start no
    // new probe.
    connect(&d, &ui::Dataset::fieldChanged, this, [this](const QString& column) {
        if (column == QStringLiteral("ORGIN"))
            showConnection();
    });
}

// Fills in a number for display. If it cannot be found, the error is shown and the field stays as
// the new row left it.
void Tfrmsmshesaptanim::onNew() {
    qint64 number = 0;
    if (const db::Outcome o = messaging::provisionalAccountNumber(dataset().database(), number); !o) {
        messages().error(o.error);
        return;
    }
    dataset().setValue(QStringLiteral("SIRA"), number);
}

// Returns the message that refuses the save, or an empty string to allow it. Bytes are counted in
// UTF-8: a "ş" is one character in the field but two bytes here, so a text within the field's
// limit can still be too long.
QString Tfrmsmshesaptanim::validate() {
    if (m_password->text().toUtf8().size() > deskSecrets::kMaxBytes)
        return QStringLiteral("\"Password\" alanı en fazla %1 bayt tutabilir.").arg(deskSecrets::kMaxBytes);
    return {};
}

// Typing a password must put the row into editing, since the password is no column and the dataset
// would otherwise see nothing to save. Once editing, later keystrokes return at once.
void Tfrmsmshesaptanim::passwordTyped() {
    if (dataset().isEditing())
        return;
    // Starting the edit may start a new row, which empties the field: keep what was typed.
    const QString typed = m_password->text();
    dataset().edit();
    m_password->setText(typed);
}

// Leaves the line blank when there is no row, when the row is new and has no settled number to
// look a password up by, or when the read fails.
void Tfrmsmshesaptanim::showPasswordState() {
    m_passwordState->clear();
    if (dataset().isEmpty() || dataset().state() == ui::Dataset::State::Insert)
        return;
    QString value;
    deskSecrets::Copy copy = deskSecrets::Copy::None;
    const qint64 account = dataset().key().toLongLong();
    // The password read here goes no further than this function; the line's wording depends only
    // on where the copy was found.
    if (!deskSecrets::read(dataset().database(), m_dm.secrets(), deskSecrets::smsScope(account), &value,
                           &copy))
        return;
    switch (copy) {
    case deskSecrets::Copy::Here:
        m_passwordState->setText(QStringLiteral("Parola kayıtlı; değiştirmek için yenisini yazınız."));
        break;
    case deskSecrets::Copy::Elsewhere:
        m_passwordState->setText(
            QStringLiteral("Parola başka bir bilgisayarda kaydedildi; bu bilgisayarda yok. İlk "
                           "gönderimde bir kez sorulur ya da burada girilebilir."));
        break;
    case deskSecrets::Copy::None: {
        // An account saved before passwords were sealed keeps its password in clear until then.
        bool clear = false;
        if (!hasClearPassword(dataset().database(), account, clear))
            clear = false;
        m_passwordState->setText(
            clear ? QStringLiteral("Parola korumasız saklanıyor; hesap kaydedildiğinde ya da "
                                   "ilk gönderimde korunarak saklanacak.")
                  : QStringLiteral("Kayıtlı parola yok."));
        break;
    }
    }
}

void Tfrmsmshesaptanim::showConnection() {
    // Counted up before any early return, so even an account that needs no probe makes older
    // answers stale. With probe 3 still running, moving to another row makes m_probe 4, and the
    // answer carrying 3 is dropped.
    const int probe = ++m_probe;
    const QString type =
        dataset().isEmpty() ? QString() : dataset().value(QStringLiteral("ORGIN")).toString();
    const std::optional<Gateway> gateway = gatewayForType(type);
    // Takes back the red of an earlier warning, which would otherwise colour whatever text comes
    // next.
    m_connection->setStyleSheet(QString());
    if (!gateway) {
        m_connection->setText(
            type.trimmed().isEmpty()
                ? QString()
                : QStringLiteral("\"%1\" bilinen bir Sms sunucusunu belirtmiyor.").arg(type));
        return;
    }
    const GatewaySettings settings = gatewaySettings(m_dm.settings());
    const QString name = gatewayName(*gateway);
    auto plainWarning = [this, name](const QString& url) {
        m_connection->setStyleSheet(QStringLiteral("color: #b71c1c;"));
        m_connection->setText(
            QStringLiteral("Uyarı: %1 sunucusuna düz HTTP ile ulaşılıyor (%2); kullanıcı adı, "
                           "parola ve mesajlar ağda şifresiz gider.")
                .arg(name, url));
    };
    if (*gateway == Gateway::Generic) {
        // The generic gateway's address is written out whole in the settings: no probe is needed.
        if (const QString problem = routeProblem(settings, Gateway::Generic); !problem.isEmpty()) {
            // Only the part before the first semicolon is shown: "a; b" becomes "a.".
            m_connection->setText(problem.section(QLatin1Char(';'), 0, 0) + QLatin1Char('.'));
            return;
        }
        const QUrl url(settings.generic.request.url.trimmed());
        // The query and the user part are cut off, since an address written out whole may carry
        // the account's name and password in them.
        const QString shown = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
        if (url.scheme() == QLatin1String("https"))
            m_connection->setText(
                QStringLiteral("%1 sunucusuna şifreli bağlantı (HTTPS) ile ulaşılıyor (%2).")
                    .arg(name, shown));
        else
            plainWarning(shown);
        return;
    }
    const HostSetting host = parseHostSetting(settings.hosts.value(*gateway));
    if (!host.valid()) {
        m_connection->setText(
            QStringLiteral("%1 sunucusunun adresi ayarlanmamış (sms/%2).").arg(name, gatewayKey(*gateway)));
        return;
    }
    m_connection->setText(QStringLiteral("%1 sunucusuna bağlantı sınanıyor...").arg(name));
    // The TLS handshake may wait for seconds on an unreachable host: found off the window's
    // thread, shown when it comes (unless the screen or the account has moved on meanwhile).
    const QPointer<Tfrmsmshesaptanim> screen(this);
    // The worker gets copies of the settings, name and certificates and does not touch the screen,
    // which may change or close while it runs. The guarded pointer is only passed along.
    QThreadPool::globalInstance()->start(
        [screen, probe, settings, gateway = *gateway, name, extra = extraCertificates] {
            // Captured copies are const inside the lambda, so a second copy is needed to set the
            // certificates on.
            GatewaySettings s = settings;
            s.extraCertificates = extra;
            // The configured timeout is capped for this test: 30000 becomes 5000, while 3000
            // stays.
            HttpPoster http(qMin(s.timeoutMs, 5000), extra);
            const Endpoint e = resolveEndpoint(http, s, gateway);
            // Called from the pool thread, this queues the lambda onto the application's thread.
            // qApp serves as the context because the screen may already be gone.
            QMetaObject::invokeMethod(qApp, [screen, probe, e, name] {
                // Both tests run on the thread that also destroys the screen, so it cannot vanish
                // between the check and the use.
                if (!screen || screen->m_probe != probe)
                    return;
                const QString url = e.url.toString();
                if (e.plainHttp) {
                    screen->m_connection->setStyleSheet(QStringLiteral("color: #b71c1c;"));
                    screen->m_connection->setText(
                        QStringLiteral(
                            "Uyarı: %1 sunucusuna düz HTTP ile ulaşılıyor (%2); kullanıcı adı, parola ve "
                            "mesajlar ağda şifresiz gider.")
                            .arg(name, url));
                } else {
                    screen->m_connection->setText(
                        QStringLiteral("%1 sunucusuna şifreli bağlantı (HTTPS) ile ulaşılıyor (%2).")
                            .arg(name, url));
                }
            });
        });
}
