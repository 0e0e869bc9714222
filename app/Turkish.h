#pragma once

// Turkish for the whole program: the default locale (numbers, dates), Qt's own dialogs and buttons,
// and fonts that keep the dots of Ö, Ü and İ (useLegibleFonts). Returns false when Qt's Turkish
// translations are not installed; the rest applies anyway.
bool useTurkishLanguage();

// The program's fonts drawn without hinting. At the usual sizes the hinter snaps the dots of the
// capitals Ö, Ü and İ into the letter's top stroke on a display that has no desktop's font
// settings ("Toplam Odenen" in a message box, "Oznur" in a list); unhinted outlines keep them.
// Applies to the default font and to every widget class the platform theme gives a font of its own.
void useLegibleFonts();
