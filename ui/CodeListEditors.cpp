/*
 * Sets up four code-list editors by data alone: each constructor fills a CodeListSpec with its
 * table, its captions and the few switches that differ, and hands it to CodeListEditor, where the
 * behaviour lives. A field left out keeps the default given in CodeListSpec, so what is not named
 * here matters too. The initializers must stay in the order in which the struct declares its
 * fields, or the code does not compile.
 */
#include "ui/CodeListEditors.h"

QStringList Tfrmgruptanim::kinds() {
    return {QStringLiteral("Akapunktur ve Zayıflama"),
            QStringLiteral("Kuaför ve Cilt Bakımı"),
            QStringLiteral("Lazer Epilasyon"),
            QStringLiteral("Spa Solarium Masaj"),
            QStringLiteral("Kavitasyon"),
            QStringLiteral("Biorezonans"),
            QStringLiteral("Botox"),
            QStringLiteral("Mezoterapi"),
            QStringLiteral("Lenf Dranej"),
            QStringLiteral("Genel Gider Masrafları")};
}

// kinds() is static, so it can be called here while the base class is still being built.
Tfrmgruptanim::Tfrmgruptanim(Tdm& dm, QWidget* parent)
    : CodeListEditor(dm,
                     {.table = QStringLiteral("GRUPTANIM"),
                      .windowTitle = QStringLiteral("Uygulanan Bölge Tanımı"),
                      .nameCaption = QStringLiteral("Adı"),
                      .secondCaption = QStringLiteral("Açıklama"),
                      .nameEditor = ui::Editor::ChoiceTyping,
                      .nameValues = kinds(),
                      .nameRequired = true},
                     parent) {}

Tfrmhizmetgrup::Tfrmhizmetgrup(Tdm& dm, QWidget* parent)
    : CodeListEditor(dm,
                     {.table = QStringLiteral("HIZMETGRUPTANIM"),
                      .windowTitle = QStringLiteral("İşlem Tanım"),
                      .panelTitle = QStringLiteral("Hizmet Grup Tanım"),
                      .nameCaption = QStringLiteral("Adı"),
                      .secondCaption = QStringLiteral("Görünsün"),
                      .secondEditor = ui::Editor::Check},
                     parent) {}

// The name starts out as a number, so the list goes by SIRA: ordered as text, a name 10 would come
// before 2.
Tfrmgidergruptanim::Tfrmgidergruptanim(Tdm& dm, QWidget* parent)
    : CodeListEditor(dm,
                     {.table = QStringLiteral("GIDERGRUPTANIM"),
                      .windowTitle = QStringLiteral("Masraf Hizmet Tanım"),
                      .nameCaption = QStringLiteral("Masraf No"),
                      .secondCaption = QStringLiteral("Masraf Adı"),
                      .orderByName = false,
                      .openOnLastRow = false,
                      .nameFollowsNumber = true},
                     parent) {}

// Differs from Tfrmgidergruptanim only in the table and the captions.
Tfrmgelirgruptanim::Tfrmgelirgruptanim(Tdm& dm, QWidget* parent)
    : CodeListEditor(dm,
                     {.table = QStringLiteral("GELIRGRUPTANIM"),
                      .windowTitle = QStringLiteral("Gelir Grup Tanım"),
                      .nameCaption = QStringLiteral("Gelir No"),
                      .secondCaption = QStringLiteral("Gelir Adı"),
                      .orderByName = false,
                      .openOnLastRow = false,
                      .nameFollowsNumber = true},
                     parent) {}
