/*
 * Edits the institution rows one at a time through the record kit: a field list supplies both the
 * columns the dataset reads and the editors on the pages. The SMTP password stands outside that
 * list, so its own line edit is tied to the dataset by hand, through the post and delete
 * callbacks, the currentChanged signal and passwordTyped(). Creating an institution is a longer
 * path: post pending edits, create the row, run the database copy as a job, report its result,
 * then reopen the row for editing. The constructor sets the callbacks first and builds the widgets
 * they use afterwards.
 */
#include "app/Tfrmkoop.h"

#include "app/InstitutionStore.h"
#include "db/Services.h"
#include "session/Settings.h"
#include "session/SmtpPassword.h"
#include "session/Tdm.h"
#include "ui/FormView.h"
#include "ui/Job.h"
#include "ui/PictureBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ui::Editor;
using ui::Field;

namespace {

const QString kCode = QStringLiteral("BLGLKODU");
const QString kPicture = QStringLiteral("RESIM");
const QString kLogo = QStringLiteral("LOGO");

// The first entry is an empty string, so the period can be left blank; the list then holds 2010 to
// 2020, 12 entries in total.
QStringList periods() {
    QStringList out{QString()};
    for (int year = 2010; year <= 2020; ++year)
        out.append(QString::number(year));
    return out;
}

// The order of the groups is a contract with buildPages(), which takes group 0 as contact data,
// group 1 as pictures and group 2 as mail. A column added here reaches both the form and the
// record spec, because columns() reads the same list. Some column names don't match their use:
// DOGYER holds the mail recipient and ODA is shown as "Database".
QList<QList<Field>> fieldGroups() {
    return {
        {{.column = "UNVANI", .caption = "Ünvanı"},
         {.column = "DONEM", .caption = "Dönem", .editor = Editor::Choice, .values = periods(), .width = 90},
         {.column = "ADI_SOYADI", .caption = "Adı Soyadı"},
         {.column = "BLGLKODU", .caption = "Kodu", .editor = Editor::Number, .readOnly = true, .width = 90},
         {.column = "TCKIMLIK", .caption = "Tc Kimlik No"},
         {.column = "DOGTAR", .caption = "Doğum Tarihi", .editor = Editor::Date, .width = 120},
         {.column = "VERGI_DR", .caption = "Vergi Dairesi"},
         {.column = "VERGINO", .caption = "Vergi No"},
         {.column = "TEL", .caption = "Telefonu"},
         {.column = "TEL2", .caption = "Telefonu 2"},
         {.column = "CEP", .caption = "Cep Telefonu"},
         {.column = "ODA", .caption = "Database"},
         {.column = "ADRESI", .caption = "Adres", .editor = Editor::Memo}},
        {{.column = "RESIM", .caption = "Resim", .editor = Editor::Picture},
         {.column = "LOGO", .caption = "Logo", .editor = Editor::Picture}},
        {{.column = "EMAIL", .caption = "Kullanıcı"},
         {.column = "DOGYER", .caption = "Gönderilecek Adres 1"}},
    };
}

// Flattens the groups in order, 13 + 2 + 2 = 17 names, so the dataset covers exactly the columns
// that have an editor.
QStringList columns() {
    QStringList out;
    for (const QList<Field>& group : fieldGroups())
        for (const Field& f : group)
            out.append(f.column);
    return out;
}

QLabel* hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #606060;"));
    return label;
}

} // namespace

Tfrmkoop::Tfrmkoop(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), institutionStore::institutionSpec(columns()), parent),
      m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmkoop"));
    setWindowTitle(QStringLiteral("Lavinta Güzellik Merkezi Tanımı"));
    setCommands(ui::longRecordCommands());
    // "Yeni" makes the row and its database file; the first row of an empty table is the kit's.
    controller()->setRun(ui::Command::New, [this] { newInstitution(); });
    controller()->setRun(ui::Command::Delete, [this] { deleteInstitution(); });

    ui::Dataset& d = dataset();
    d.setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("KOOPERATIF"), kCode));
    // Writes through the Work that the post hands in, keyed by the code of the row being saved. An
    // empty field takes the other branch and never reaches write(), so saving a row without typing
    // a password doesn't overwrite the stored one.
    d.setPostExtra([this](db::Work& w) {
        const double code = dataset().key().toDouble();
        if (!m_password->text().isEmpty())
            smtpPassword::write(w, m_dm.secrets(), code, m_password->text());
        else
            smtpPassword::protectLegacy(w, m_dm.secrets(), code);
    });
    // Uses the key passed in rather than dataset().key(), so it doesn't depend on which row is
    // current when the callback runs.
    d.setDeleteExtra([](db::Work& w, const QVariant& key) { smtpPassword::remove(w, key.toDouble()); });
    // A password typed for one row must not be saved with the next one, so each change of the
    // current row empties the field before the state line is worked out again.
    connect(&d, &ui::Dataset::currentChanged, this, [this] {
        m_password->clear();
        showPasswordState();
    });

    // The callbacks above use m_password and m_passwordState, which are null until this call;
    // nothing may post or move the dataset before it.
    buildPages();
    resize(1080, 520);
}

Tfrmkoop::~Tfrmkoop() = default;

void Tfrmkoop::buildPages() {
    m_header = new QLabel(QStringLiteral("Güzellik Merkezi Tanımı"), this);
    QFont font = m_header->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    m_header->setFont(font);
    body()->addWidget(m_header);

    const QList<QList<Field>> groups = fieldGroups();
    for (int i = 0; i < groups.size(); ++i) {
        // addForm() places the form in the body layout. It is taken out again because the forms
        // belong on the tab pages; removeWidget() only ends the layout's hold on it, and the
        // widget lives on until a page layout adopts it.
        ui::FormView* form = addForm(groups.at(i), i == 0 ? 2 : 1);
        body()->removeWidget(form);
        m_forms.append(form);
    }
    // editor() searches m_forms, so this has to follow the loop. The results are used without a
    // null check: RESIM and LOGO must stay in fieldGroups() as picture editors.
    m_picture = qobject_cast<ui::PictureBox*>(editor(kPicture));
    m_logo = qobject_cast<ui::PictureBox*>(editor(kLogo));
    m_picture->setFixedSize(180, 140);
    m_logo->setFixedSize(180, 90);

    m_pages = new QTabWidget(this);
    auto* first = new QWidget(m_pages);
    auto* row = new QHBoxLayout(first);
    row->addWidget(m_forms.at(0), 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_forms.at(1));
    m_logoButton = new QPushButton(QStringLiteral("Logo Ekle"), first);
    // Push buttons in a dialog are auto-default, so without this Enter in a field could press the
    // button and open the file picker.
    m_logoButton->setAutoDefault(false);
    connect(m_logoButton, &QPushButton::clicked, this, &Tfrmkoop::addLogo);
    side->addWidget(m_logoButton);
    side->addStretch(1);
    row->addLayout(side);
    m_pages->addTab(first, QStringLiteral("Güzellik Merkezi Bilgileri"));

    auto* second = new QWidget(m_pages);
    auto* secondLayout = new QVBoxLayout(second);
    auto* group = new QGroupBox(QStringLiteral("E-Mail SMTP Ayarları"), second);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_forms.at(2));
    placePasswordRow(m_forms.at(2));
    secondLayout->addWidget(group);
    secondLayout->addStretch(1);
    m_pages->addTab(second, QStringLiteral("E-Mail SMTP Ayarları"));
    body()->addWidget(m_pages, 1);
}

// Ends with the user name in row 0, the password in row 1, the recipient in row 2 and the state
// line in row 3. It needs the form's layout to be a grid in which the label of DOGYER has that
// editor as its buddy.
void Tfrmkoop::placePasswordRow(ui::FormView* mail) {
    // The kit lays out "Kullanıcı" and "Gönderilecek Adres 1"; "Parola" goes between them, and
    // each row gets its hint beside it.
    auto* grid = qobject_cast<QGridLayout*>(mail->layout());
    QWidget* address = mail->editor(QStringLiteral("DOGYER"));
    // The form gives access to editors by column but not to their labels, so the label is found by
    // the buddy it points to.
    QWidget* addressLabel = nullptr;
    for (int i = 0; i < grid->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(grid->itemAt(i)->widget()); l && l->buddy() == address)
            addressLabel = l;
    // Both widgets leave the grid before they are added again at row 2, which frees row 1 for the
    // password. They stay children of the form meanwhile.
    grid->removeWidget(address);
    grid->removeWidget(addressLabel);
    m_password = new QLineEdit(mail);
    m_password->setObjectName(QStringLiteral("smtpPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // This limit counts characters while kMaxBytes counts bytes, so it is only a first barrier;
    // validate() measures the encoded text.
    m_password->setMaxLength(smtpPassword::kMaxBytes);
    // textEdited fires for typing only, not for clear() or setText(), so emptying the field on a
    // row change doesn't start an edit.
    connect(m_password, &QLineEdit::textEdited, this, &Tfrmkoop::passwordTyped);
    auto* passwordLabel = new QLabel(QStringLiteral("Parola"), mail);
    passwordLabel->setBuddy(m_password);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(addressLabel, 2, 0);
    grid->addWidget(address, 2, 1);
    grid->addWidget(hint(QStringLiteral("Örnek : merkez@alanadi.com.tr"), mail), 0, 2);
    grid->addWidget(hint(QStringLiteral("Örnek : XXXXXXX"), mail), 1, 2);
    grid->addWidget(hint(QStringLiteral("EMailin Gönderilecek Adres 1"), mail), 2, 2);
    // Whether this workstation holds the password: each keeps a sealed copy of its own.
    m_passwordState = new QLabel(mail);
    m_passwordState->setObjectName(QStringLiteral("smtpPasswordState"));
    m_passwordState->setWordWrap(true);
    grid->addWidget(m_passwordState, 3, 1, 1, 2);
    grid->setRowStretch(1, 0);
    grid->setRowStretch(4, 1);
    QWidget* user = mail->editor(QStringLiteral("EMAIL"));
    QWidget::setTabOrder(user, m_password);
    QWidget::setTabOrder(m_password, address);
    // Enter runs in the order the rows stand: Kullanıcı, Parola, Gönderilecek Adres 1.
    m_enterOrder = {{user, m_password}, {m_password, address}};
    // Only the fields that start a pair are watched here. The recipient ends the chain, so Enter
    // there gets no special move from m_enterOrder.
    user->installEventFilter(this);
    m_password->installEventFilter(this);
}

// Handles both the main Return key and the keypad's Enter. A matched key is consumed by returning
// true, so neither the field nor the base screen acts on it as well; everything else goes to the
// base filter.
bool Tfrmkoop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            for (const auto& [from, to] : m_enterOrder)
                if (watched == from) {
                    to->setFocus(Qt::TabFocusReason);
                    return true;
                }
    }
    return RecordScreen::eventFilter(watched, event);
}

// Returns null for a column without an editor, so callers that use an optional column must check.
// The password field can't be found here, as it belongs to no column.
QWidget* Tfrmkoop::editor(const QString& column) const {
    for (const ui::FormView* form : m_forms)
        if (QWidget* e = form->editor(column))
            return e;
    return nullptr;
}

// The flag is set before loading, so a first showing after an explicit call doesn't load again and
// lose the row the caller had moved to.
bool Tfrmkoop::openTable() {
    m_opened = true;
    m_pages->setCurrentIndex(InstitutionPage);
    return load();
}

void Tfrmkoop::showEvent(QShowEvent* event) {
    if (!m_opened)
        openTable();
    RecordScreen::showEvent(event);
}

// The code starts at 1 and is put into the row even when the lookup fails; the error is shown, and
// the new row still gets a number.
void Tfrmkoop::onNew() {
    qint64 code = 1;
    if (const db::Outcome o = institutionStore::provisionalCode(dataset().database(), &code); !o)
        messages().error(o.error);
    dataset().setValue(kCode, code);
}

// An empty result means the row may be saved. The size is taken in UTF-8, where a letter such as
// "ş" needs two bytes: ten of them are 10 characters but 20 bytes.
QString Tfrmkoop::validate() {
    if (m_password->text().toUtf8().size() > smtpPassword::kMaxBytes)
        return QStringLiteral("\"Parola\" alanı en fazla %1 bayt tutabilir.").arg(smtpPassword::kMaxBytes);
    return {};
}

// Leaves the line blank when there is no row, when the row is still being inserted, or when the
// state can't be read; in that last case no message appears.
void Tfrmkoop::showPasswordState() {
    deskSecrets::Copy copy = deskSecrets::Copy::None;
    const QVariant code = dataset().isEmpty() ? QVariant() : dataset().key();
    if (code.isNull() || dataset().state() == ui::Dataset::State::Insert ||
        !smtpPassword::state(dataset().database(), m_dm.secrets(), code.toDouble(), &copy)) {
        m_passwordState->clear();
        return;
    }
    switch (copy) {
    case deskSecrets::Copy::Here:
        m_passwordState->setText(QStringLiteral("Parola kayıtlı; değiştirmek için yenisini yazınız."));
        break;
    case deskSecrets::Copy::Elsewhere:
        m_passwordState->setText(
            QStringLiteral("Parola başka bir bilgisayarda kaydedildi; bu bilgisayarda yok. "
                           "Parolayı bir kez burada da giriniz."));
        break;
    case deskSecrets::Copy::None:
        m_passwordState->setText(QStringLiteral("Kayıtlı parola yok."));
        break;
    }
}

// The field isn't bound to a column, so typing in it has to put the row into editing by hand. Once
// editing, later keystrokes return at once.
void Tfrmkoop::passwordTyped() {
    if (dataset().isEditing())
        return;
    // Starting the edit may start a new row, which empties the field: keep what was typed.
    const QString typed = m_password->text();
    dataset().edit();
    m_password->setText(typed);
}

void Tfrmkoop::addLogo() {
    if (!dataset().isEditing())
        dataset().edit();
    m_logo->loadFromFileDialog();
}

// The order matters: the refresh brings in the new row, locate() makes it current, and only then
// does edit() open it. Editing earlier would open whichever row happened to be current.
void Tfrmkoop::showOnEditing(double code) {
    dataset().refresh();
    dataset().locate(code);
    dataset().edit();
    m_pages->setCurrentIndex(InstitutionPage);
    if (QWidget* title = editor(QStringLiteral("UNVANI")))
        title->setFocus(Qt::OtherFocusReason);
}

// The check is skipped only for a row that is being edited in a state other than Edit, such as an
// insert that has no stored row to protect. A failed check stops the deletion just as a refusal
// does.
void Tfrmkoop::deleteInstitution() {
    if (!dataset().isEditing() || dataset().state() == ui::Dataset::State::Edit) {
        QString refusal;
        if (const db::Outcome o = institutionStore::deleteRefusal(
                dataset().database(), dataset().key().toDouble(), m_dm.InstitutionCode, &refusal);
            !o) {
            messages().error(o.error);
            return;
        }
        if (!refusal.isEmpty()) {
            messages().warning(refusal);
            return;
        }
    }
    deleteRecord();
}

void Tfrmkoop::newInstitution() {
    ui::Dataset& d = dataset();
    // Pending changes are saved first, because the refresh below moves away from the current row.
    // If the post fails, nothing has been created yet and the user stays on the unsaved row.
    if (d.isEditing() && !d.post())
        return;
    double code = 0;
    QString target;
    if (const db::Outcome o =
            institutionStore::createInstitution(d.database(), m_dm.databasePath(), &code, &target);
        !o) {
        messages().error(o.error);
        return;
    }
    d.refresh();
    d.locate(code);

    // The copy runs off the window's thread (through the services, on no attachment of the
    // session's); the window stays live and shows how far it is. İptal and the end of the session
    // stop it within a second.
    const db::ServiceLogin login{m_dm.settings().adminUser(), m_dm.settings().adminPassword()};
    // The job fills this through a reference, and the login and both paths are captured by
    // reference too. They live on this stack frame, so runJob() must not return before the job has
    // ended.
    institutionStore::Preparation prepared;
    const QString mainPath = m_dm.databasePath();
    ui::runJob(
        this, messages(), d.database(),
        {QStringLiteral("Yeni güzellik merkezinin veritabanı hazırlanıyor..."), db::Worker::Attachment::None},
        [&](db::Worker::Control& c) {
            prepared = institutionStore::prepareDatabase(
                mainPath, target, login, [&](db::CopyPhase phase, qint64 done, qint64 total) {
                    // The backup phase reports an amount without a total, while the restore phase
                    // passes both. Byte counts are divided by 1024, so 5242880 shows as 5120 KB.
                    // The answer of report() is returned to the copy.
                    if (phase == db::CopyPhase::Backup)
                        return c.report(
                            QStringLiteral("Ana veritabanının yedeği alınıyor... %L1 KB").arg(done / 1024));
                    return c.report(QStringLiteral("Yeni veritabanı kuruluyor... %L1 / %L2 KB")
                                        .arg(done / 1024)
                                        .arg(total / 1024),
                                    done, total);
                });
        });

    using Result = institutionStore::Preparation::Result;
    // Doubles as a flag: it is empty when no half-made file was left behind, and the canceled and
    // failed cases choose their wording by that. It starts with a line break so that it can be
    // appended to another message.
    const QString notRemoved =
        prepared.leftOver.isEmpty()
            ? QString()
            : QStringLiteral("\rYarım kalan veritabanı dosyası silinemedi; lütfen elle siliniz:\r%1")
                  .arg(prepared.leftOver);
    switch (prepared.result) {
    case Result::Done:
        messages().information(QStringLiteral("Yeni Database Yaratıldı."));
        break;
    case Result::TargetExists:
        messages().warning(
            QStringLiteral("%1 dosyası zaten var; dosyaya dokunulmadı.\rYeni güzellik merkezinin "
                           "kaydı oluşturuldu, veritabanı dosyası hazırlanmadı.")
                .arg(db::servicePathFor(target).file) +
            notRemoved);
        break;
    case Result::Canceled:
        if (notRemoved.isEmpty())
            messages().information(
                QStringLiteral("Veritabanı hazırlama iptal edildi; yarım kalan dosya silindi.\r"
                               "Yeni güzellik merkezinin kaydı oluşturuldu."));
        else
            messages().error(QStringLiteral("Veritabanı hazırlama iptal edildi.") + notRemoved);
        break;
    case Result::Failed:
        if (notRemoved.isEmpty())
            messages().error(QStringLiteral("Yeni veritabanı hazırlanamadı:\r%1").arg(prepared.error));
        else
            messages().error(QStringLiteral("Yeni veritabanı hazırlanamadı:\r%1").arg(prepared.error) +
                             notRemoved);
        break;
    }
    // Each of the four results arrives here, since the row exists whatever became of its database
    // file.
    showOnEditing(code);
}
