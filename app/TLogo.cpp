/*
 * Shows the login dialog and decides whether a session may start. On showing, it fills in the
 * stored language and connection, and the built-in login while there are no users. Pressing
 * "Giriş" saves the choices, switches the server, checks the name and password and, on success,
 * goes on to the choice of institution. The result reaches the rest of the program through the
 * shared Tdm: the user's name and row, and a LoginState of 2 when the dialog ends without a login.
 */
#include "app/TLogo.h"

#include "app/LoginStore.h"
#include "app/Tfrmclient.h"
#include "app/Tfrmkoopsec.h"
#include "session/PasswordHash.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/EnterMovesFocus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Lavinta Güzellik Merkezi Müşteri Takip Programı");

// Enter on the connection choice goes on to "Giriş": the "..." beside it opens the server dialog,
// which only a click or Tab then Enter should do. Installed after EnterMovesFocus, so it sees the key
// first.
class EnterSkipsTo : public QObject {
public:
    // The filter is a child of the widget it watches and goes with it, so nobody has to keep or
    // delete it.
    EnterSkipsTo(QWidget* from, QWidget* to) : QObject(from), m_to(to) { from->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The Enter of the number pad carries KeypadModifier, which is masked out so that both
            // keys act alike. With Shift, Ctrl or Alt held the key passes through unchanged.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier)) {
                m_to->setFocus(Qt::TabFocusReason);
                // Stops the event here; otherwise the other Enter filter or the combo box would
                // handle the same key too.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_to;
};
} // namespace

TLogo::TLogo(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("TLogo"));
    auto* title = new QLabel(kTitle);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);

    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("Kullanici"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("Parola"));
    m_password->setEchoMode(QLineEdit::Password);
    m_language = new QComboBox;
    // These texts are themselves what login() stores and showEvent looks up. Rewording one means
    // that a row saved with the old wording no longer finds its entry.
    m_language->addItems({QStringLiteral("TÜRKÇE"), QStringLiteral("İNGİLİZCE"), QStringLiteral("ALMANCA"),
                          QStringLiteral("ARAPÇA")});
    m_connection = new QComboBox;
    m_connection->addItems({QStringLiteral("ONLİNE"), QStringLiteral("OFLİNE")});
    m_server = new QPushButton(QStringLiteral("..."));
    m_server->setToolTip(QStringLiteral("Ana Makina Bağlantısı"));
    m_server->setAutoDefault(false);
    m_server->setFixedWidth(32);
    auto* connectionRow = new QHBoxLayout;
    connectionRow->addWidget(m_connection, 1);
    connectionRow->addWidget(m_server);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Kullanıcı"), m_user);
    form->addRow(QStringLiteral("Parola"), m_password);
    form->addRow(QStringLiteral("Dili"), m_language);
    form->addRow(QStringLiteral("Bağlantı"), connectionRow);

    m_login = new QPushButton(QStringLiteral("Giriş"));
    m_close = new QPushButton(QStringLiteral("Kapat"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field could
    // then press one instead of moving on.
    m_login->setAutoDefault(false);
    m_close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(m_close);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (const QString& t : {QStringLiteral("Lavinta Yazılım"),
                             QStringLiteral("Cihaz Bağlantı Ayarı Yapınız"), QStringLiteral("Sql Bağlantı")})
        status->addWidget(new QLabel(t), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addWidget(status);
    setMinimumWidth(460);

    connect(m_login, &QPushButton::clicked, this, &TLogo::login);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_server, &QPushButton::clicked, this, &TLogo::openServerDialog);
    ui::EnterMovesFocus::install(this);
    new EnterSkipsTo(m_connection, m_login);
}

// Runs at each showing, not once per dialog, so the stored choices are read again each time. The
// database must be open by then.
void TLogo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    int users = 0;
    const db::Outcome counted = loginStore::countUsers(m_dm.database(), users);
    if (!counted)
        m_dm.messages().error(counted.error);
    else if (users == 0) {
        // Prefills the built-in login only when the count succeeded and found no user, the same
        // condition under which checkLogin accepts it.
        m_user->setText(m_dm.settings().bootstrapUser());
        m_password->setText(m_dm.settings().bootstrapPassword());
    }
    loginStore::FirstRow first;
    if (loginStore::readFirstRow(m_dm.database(), first) && first.exists) {
        // findText gives -1 for an empty or unknown stored text, and the box then keeps its
        // current entry.
        if (const int i = m_language->findText(first.language); i >= 0)
            m_language->setCurrentIndex(i);
        if (const int i = m_connection->findText(first.connection); i >= 0)
            m_connection->setCurrentIndex(i);
    }
    m_user->setFocus();
}

// Tries the users with this name first and the built-in login last. The name "Admin" and row 0 are
// set at the start and stay for the built-in login, but also after a refusal, so only the return
// value says whether someone is logged in.
bool TLogo::checkLogin(Tdm& dm, const QString& user, const QString& password) {
    dm.UserFullName = QStringLiteral("Admin");
    dm.UserRow = 0;
    // A blank user name or an empty password never logs in, not even against a legacy row whose
    // KULLANICI or PAROLA is empty.
    if (user.trimmed().isEmpty() || password.isEmpty())
        return false;
    QList<loginStore::User> users;
    const db::Outcome read = loginStore::usersByLogin(dm.database(), user, users);
    if (!read) {
        dm.messages().error(read.error);
        return false;
    }
    // Several rows may share a name. They come in the order of SIRA, and the first one whose
    // password fits is taken.
    for (const loginStore::User& u : users) {
        if (!verifyPassword(password, u.password))
            continue;
        const QString name = (u.firstName + QLatin1Char(' ') + u.lastName);
        // A user with neither first nor last name keeps "Admin" as the name shown.
        if (!u.firstName.isEmpty() || !u.lastName.isEmpty())
            dm.UserFullName = name;
        dm.UserRow = u.row;
        if (!isPasswordHashForm(u.password)) {
            // A legacy plain password has just proved itself: store it in hashed form from now on.
            const QString hash = PasswordHashForm(password);
            // An empty hash is not stored, as it would wipe the password. A failed update only
            // warns: the login still counts, and the plain text stays for the next attempt.
            if (!hash.isEmpty())
                if (const db::Outcome o =
                        loginStore::replacePlainPassword(dm.database(), user, u.password, hash);
                    !o)
                    dm.messages().warning(
                        QStringLiteral("Parola güvenli biçimde saklanamadı; bir sonraki girişte yeniden "
                                       "denenecek.\n%1")
                            .arg(o.error));
        }
        return true;
    }
    // The built-in login only opens an installation that has no user yet.
    int count = 0;
    // A failed count refuses as well, so an unreadable user table does not open the built-in
    // login.
    if (!loginStore::countUsers(dm.database(), count) || count != 0)
        return false;
    return user == dm.settings().bootstrapUser() && password == dm.settings().bootstrapPassword();
}

// The order matters: the choices are saved through the database in use before SwitchToServer,
// while the password is checked through whatever database() gives after it. Failing to save the
// choices warns but does not stop the login.
void TLogo::login() {
    loginStore::FirstRow first;
    if (loginStore::readFirstRow(m_dm.database(), first) && first.exists)
        if (const db::Outcome o = loginStore::saveLoginChoices(m_dm.database(), m_connection->currentText(),
                                                               m_language->currentText());
            !o)
            m_dm.messages().warning(o.error);
    m_dm.SwitchToServer();
    if (!checkLogin(m_dm, m_user->text(), m_password->text())) {
        // Set by hand because the qualified QDialog::done below bypasses TLogo::done, which would
        // otherwise set it. One wrong attempt closes the dialog; it does not ask again.
        m_dm.LoginState = 2;
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Set before the institution choice opens, so that a done() arriving meanwhile no longer marks
    // the login as failed.
    m_succeeded = true;
    ChooseInstitution(m_dm, this);
    QDialog::done(QDialog::Accepted);
}

// QDialog::reject ends here, so "Kapat" and Escape both leave LoginState at 2 unless a login has
// succeeded.
void TLogo::done(int result) {
    if (!m_succeeded)
        m_dm.LoginState = 2;
    QDialog::done(result);
}

void TLogo::openServerDialog() {
    Tfrmclient dialog(m_dm, this);
    dialog.exec();
}
