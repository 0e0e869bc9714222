#pragma once

// Turkish for the whole program: the default locale (numbers, dates) and Qt's own dialogs and
// buttons. Returns false when Qt's Turkish translations are not installed.
bool useTurkishLanguage();
