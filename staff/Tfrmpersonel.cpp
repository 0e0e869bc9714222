#include "staff/Tfrmpersonel.h"

#include "session/PasswordHash.h"
#include "staff/StaffRules.h"
#include "staff/StaffStore.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FormView.h"
#include "ui/LengthNotice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using ui::Editor;

namespace {

const QString kLogin = QStringLiteral("KULLANICI");
const QString kPhoto = QStringLiteral("RESIM");

// The name first, its two boxes side by side with a caption each, where the screen opens and a new
// row starts; "Kullanıcı Adı" comes last, so that "Parola" can stand beside it.
QList<ui::Field> userFields() {
    return {
        {.column = "AD", .caption = "Adı"},
        {.column = "SOYAD", .caption = "Soyadı"},
        {.column = "SIRA", .caption = "No", .editor = Editor::Number, .readOnly = true, .width = 90},
        {.column = "TCKIMLIK", .caption = "T.C. Kimlik No"},
        {.column = "BABAAD", .caption = "Baba Adı"},
        {.column = "ADRES1", .caption = "Adres"},
        {.column = "TEL1", .caption = "Tel"},
        {.column = "FAX", .caption = "Fax"},
        {.column = "EMAIL", .caption = "E-Mail"},
        {.column = "BANKAAD", .caption = "Banka Adı"},
        {.column = "HESAPNO", .caption = "Hesap No"},
        {.column = "OGDURUMU",
         .caption = "Öğrenim Durumu",
         .editor = Editor::Choice,
         .values = staff::userEducations()},
        {.column = "UYRUGU", .caption = "Uyruğu", .editor = Editor::Choice, .values = staff::nationalities()},
        {.column = "ISTIHDAM",
         .caption = "İstihtam Durumu",
         .editor = Editor::Choice,
         .values = staff::employments()},
        {.column = "KULLANICI", .caption = "Kullanıcı Adı"},
    };
}

// CEPTEL appears only in the grid, so this screen shows it but offers no field to edit it.
const QList<ui::GridColumn> kGrid = {
    {.column = "AD", .caption = "Adı", .width = 150}, {.column = "TCKIMLIK", .caption = "T.C Kimlik No"},
    {.column = "BABAAD", .caption = "Baba Adı"},      {.column = "CEPTEL", .caption = "Cep Tel"},
    {.column = "EMAIL", .caption = "E-Mail"},         {.column = "OGDURUMU", .caption = "Öğrenim Durumu"},
    {.column = "UYRUGU", .caption = "Uyruğu"},        {.column = "ISTIHDAM", .caption = "İstihdam"},
};

} // namespace

Tfrmpersonel::Tfrmpersonel(Tdm& dm, QWidget* parent)
    : StaffScreen(dm,
                  {.windowTitle = QStringLiteral("Kullanıcı Kayıt Ekranı"),
                   .pageTitle = QStringLiteral("Personel Genel Bilgiler"),
                   .dataset = staff::userSpec(),
                   .fields = userFields(),
                   .grid = kGrid,
                   .photoColumn = kPhoto},
                  parent) {
    placePasswordField();
    setNewRecordFocus(QStringLiteral("AD"));

    ui::Dataset& d = dataset();
    d.setPostExtra([this](db::Work& w) {
        if (!m_pendingHash.isEmpty())
            staff::storePassword(w, dataset().key(), m_pendingHash);
        else
            staff::hashLegacyPassword(w, dataset().key());
    });
    // Another row, a re-read after a save or a discarded row: the field starts empty again.
    connect(&d, &ui::Dataset::currentChanged, this, [this] {
        m_password->clear();
        m_pendingHash.clear();
    });
}

void Tfrmpersonel::placePasswordField() {
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    ui::LengthNotice::limit(m_password, 72, QStringLiteral("Parola"));
    // textEdited comes from the user's typing only, not from setText or clear, so emptying or
    // restoring the field in code does not start an edit.
    connect(m_password, &QLineEdit::textEdited, this, &Tfrmpersonel::passwordTyped);
    auto* label = new QLabel(QStringLiteral("Parola"), this);
    label->setBuddy(m_password);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Beside "Kullanıcı Adı" in the two-column form, and after it in the Enter order.
    ui::FormView* form = this->form();
    auto* grid = qobject_cast<QGridLayout*>(form->layout());
    QWidget* login = form->editor(kLogin);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(login), &row, &column, &rowSpan, &columnSpan);
    // Label and field need the two cells after the login editor. In a grid of four columns, a
    // login in column 1 puts them in columns 2 and 3 of the same row; a login in column 3 moves
    // them to columns 0 and 1 of the next row.
    if (column + 2 >= grid->columnCount()) {
        row += 1;
        column = -1;
    }
    grid->addWidget(label, row, column + 1);
    grid->addWidget(m_password, row, column + 2);
    QWidget::setTabOrder(login, m_password);
    form->enterMovesFocus()->add(m_password);
}

void Tfrmpersonel::passwordTyped() {
    // A hash left from an earlier save attempt no longer matches the changed text.
    m_pendingHash.clear();
    if (dataset().isEditing())
        return;
    // Starting the edit may start a new row, which empties the field: keep what was typed.
    const QString typed = m_password->text();
    dataset().edit();
    m_password->setText(typed);
}

// An empty field means that the password stays as it is, so other data can be saved without typing
// it again. The text is not trimmed: spaces are part of the password.
QString Tfrmpersonel::validate() {
    m_pendingHash.clear();
    const QString typed = m_password->text();
    if (typed.isEmpty())
        return {};
    if (QString refusal = staff::passwordRefusal(typed); !refusal.isEmpty())
        return refusal;
    m_pendingHash = PasswordHashForm(typed);
    // The save must stop here: the save step takes an empty hash to mean that nothing was typed
    // and would drop the new password without a word.
    if (m_pendingHash.isEmpty())
        return QStringLiteral("Parola saklanacak biçime çevrilemedi; kayıt yapılmadı.");
    return {};
}
