#pragma once
#include "treatments/TreatmentScreen.h"

// The ten treatment screens: each is the engine reading its kind's table entry.

// The hairdressing and skin care screen.
class Tfrmkuafor : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmkuafor(Tdm& dm, QWidget* parent = nullptr);
};

// The laser epilation screen.
class Tfrmborcislemi : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmborcislemi(Tdm& dm, QWidget* parent = nullptr);
};

// The spa, solarium and massage screen.
class Tfrmspa : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmspa(Tdm& dm, QWidget* parent = nullptr);
};

// The mesotherapy screen.
class Tfrmmezoterapi : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmmezoterapi(Tdm& dm, QWidget* parent = nullptr);
};

// The acupuncture and diet screen.
class Tfrmakapunktur : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmakapunktur(Tdm& dm, QWidget* parent = nullptr);
};

// The bio-resonance screen.
class Tfrmbio : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmbio(Tdm& dm, QWidget* parent = nullptr);
};

// The botox screen.
class Tfrmbotox : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmbotox(Tdm& dm, QWidget* parent = nullptr);
};

// The cavitation screen.
class Tfrmkav : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmkav(Tdm& dm, QWidget* parent = nullptr);
};

// The power plate screen.
class Tfrmpower : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmpower(Tdm& dm, QWidget* parent = nullptr);
};

// The lymph drainage screen.
class Tfrmlenf : public treatments::TreatmentScreen {
    Q_OBJECT
public:
    explicit Tfrmlenf(Tdm& dm, QWidget* parent = nullptr);
};
