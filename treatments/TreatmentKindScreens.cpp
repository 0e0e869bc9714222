/*
 * Binds ten screen classes to their treatment kinds. Each constructor asks for one table entry by
 * its accessor and hands it, with the data module and parent, to TreatmentScreen; the bodies are
 * empty, so any difference between screens comes from that entry. The accessors return references
 * into a constant static list, which outlives the screens' use of it.
 */
#include "treatments/TreatmentKindScreens.h"

#include "treatments/TreatmentKind.h"

Tfrmkuafor::Tfrmkuafor(Tdm& dm, QWidget* parent)
    : TreatmentScreen(dm, treatments::hairdressingKind(), parent) {}

Tfrmborcislemi::Tfrmborcislemi(Tdm& dm, QWidget* parent)
    : TreatmentScreen(dm, treatments::laserKind(), parent) {}

Tfrmspa::Tfrmspa(Tdm& dm, QWidget* parent) : TreatmentScreen(dm, treatments::spaKind(), parent) {}

Tfrmmezoterapi::Tfrmmezoterapi(Tdm& dm, QWidget* parent)
    : TreatmentScreen(dm, treatments::mesotherapyKind(), parent) {}

Tfrmakapunktur::Tfrmakapunktur(Tdm& dm, QWidget* parent)
    : TreatmentScreen(dm, treatments::acupunctureKind(), parent) {}

Tfrmbio::Tfrmbio(Tdm& dm, QWidget* parent) : TreatmentScreen(dm, treatments::bioresonanceKind(), parent) {}

Tfrmbotox::Tfrmbotox(Tdm& dm, QWidget* parent) : TreatmentScreen(dm, treatments::botoxKind(), parent) {}

Tfrmkav::Tfrmkav(Tdm& dm, QWidget* parent) : TreatmentScreen(dm, treatments::cavitationKind(), parent) {}

Tfrmpower::Tfrmpower(Tdm& dm, QWidget* parent) : TreatmentScreen(dm, treatments::powerPlateKind(), parent) {}

Tfrmlenf::Tfrmlenf(Tdm& dm, QWidget* parent) : TreatmentScreen(dm, treatments::lymphDrainageKind(), parent) {}
