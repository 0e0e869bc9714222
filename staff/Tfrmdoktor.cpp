#include "staff/Tfrmdoktor.h"

#include "staff/StaffRules.h"
#include "staff/StaffStore.h"

using ui::Editor;

namespace {

// Group and education accept typed text, so code reading those columns cannot count on finding a
// listed value; nationality and employment use the closed choice. HESAPNO is a check box here,
// although the user screen shows a column of the same name as the text field "Hesap No".
QList<ui::Field> practitionerFields() {
    return {
        {.column = "SIRA", .caption = "No", .editor = Editor::Number, .readOnly = true, .width = 90},
        {.column = "AD", .caption = "Adı Soyadı"},
        {.column = "TCKIMLIK", .caption = "T.C. Kimlik No"},
        {.column = "BABAAD", .caption = "Baba Adı"},
        {.column = "ADRES1", .caption = "Adres"},
        {.column = "TEL1", .caption = "Tel"},
        {.column = "CEPTEL", .caption = "Cep Tel"},
        {.column = "UNVANI", .caption = "Ünvanı"},
        {.column = "OKULU", .caption = "Okulu"},
        {.column = "BOLUMU", .caption = "Bölümü"},
        {.column = "EMAIL", .caption = "E-Mail"},
        {.column = "GRUBU",
         .caption = "Grubu",
         .editor = Editor::ChoiceTyping,
         .values = staff::practitionerGroups()},
        {.column = "OGDURUMU",
         .caption = "Öğrenim Durumu",
         .editor = Editor::ChoiceTyping,
         .values = staff::practitionerEducations()},
        {.column = "UYRUGU", .caption = "Uyruğu", .editor = Editor::Choice, .values = staff::nationalities()},
        {.column = "ISTIHDAM",
         .caption = "İstihtam Durumu",
         .editor = Editor::Choice,
         .values = staff::employments()},
        {.column = "HESAPNO", .caption = "Randevu Verilebilsin", .editor = Editor::Check},
    };
}

// Every column here is also a form field, so the grid adds nothing to what the dataset reads. A
// column named only here would be read as well, but could not be edited on the form.
const QList<ui::GridColumn> kGrid = {
    {.column = "GRUBU", .caption = "Grubu", .width = 190},
    {.column = "AD", .caption = "Adı", .width = 160},
    {.column = "TCKIMLIK", .caption = "T.C Kimlik No"},
    {.column = "BABAAD", .caption = "Baba Adı"},
    {.column = "CEPTEL", .caption = "Cep Tel"},
    {.column = "EMAIL", .caption = "E-Mail"},
    {.column = "OGDURUMU", .caption = "Öğrenim Durumu"},
    {.column = "UYRUGU", .caption = "Uyruğu"},
    {.column = "ISTIHDAM", .caption = "İstihdam"},
};

} // namespace

// No photo column is given, so photo() and both photo buttons stay null, and addPhoto and
// clearPhoto must not be called on this screen.
Tfrmdoktor::Tfrmdoktor(Tdm& dm, QWidget* parent)
    : StaffScreen(dm,
                  {.windowTitle = QStringLiteral("Personel Kayıt Ekranı"),
                   .pageTitle = QStringLiteral("Personel Bilgileri"),
                   .dataset = staff::practitionerSpec(),
                   .fields = practitionerFields(),
                   .grid = kGrid},
                  parent) {}

// Checks the values held by the dataset, not the editor widgets. The group "Müdür" with a name of
// two spaces gives the refusal text; with a real name the result is empty.
QString Tfrmdoktor::validate() {
    return staff::practitionerRefusal(dataset().value(QStringLiteral("GRUBU")).toString(),
                                      dataset().value(QStringLiteral("AD")).toString());
}

void Tfrmdoktor::onNew() {
    StaffScreen::onNew();
    dataset().setValue(QStringLiteral("HESAPNO"), QStringLiteral("False"));
}
