#pragma once
#include "ui/CodeListEditor.h"

// The code-list editors. Each is opened modally with no session input and writes nothing to the
// session; the opener reloads its own drop-downs after the editor closes.

// "Uygulanan Bölge Tanımı": body regions per treatment kind (GRUPTANIM). The name is a drop-down
// of the treatment kinds that also accepts typing, and may not be empty.
class Tfrmgruptanim : public CodeListEditor {
    Q_OBJECT
public:
    explicit Tfrmgruptanim(Tdm& dm, QWidget* parent = nullptr);
    static QStringList kinds(); // the drop-down's entries
};

// "İşlem Tanım": operation groups (HIZMETGRUPTANIM) with the check box "Görünsün".
class Tfrmhizmetgrup : public CodeListEditor {
    Q_OBJECT
public:
    explicit Tfrmhizmetgrup(Tdm& dm, QWidget* parent = nullptr);
};

// "Masraf Hizmet Tanım": expense items (GIDERGRUPTANIM); "Yeni" numbers the item's name too.
class Tfrmgidergruptanim : public CodeListEditor {
    Q_OBJECT
public:
    explicit Tfrmgidergruptanim(Tdm& dm, QWidget* parent = nullptr);
};

// "Gelir Grup Tanım": income items (GELIRGRUPTANIM), as the expense items.
class Tfrmgelirgruptanim : public CodeListEditor {
    Q_OBJECT
public:
    explicit Tfrmgelirgruptanim(Tdm& dm, QWidget* parent = nullptr);
};
