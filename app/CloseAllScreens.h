#pragma once

// Closes every open screen as the user's close does, innermost first, after cancelling every long
// work in progress as its "İptal" does (a copy, a pass, a list build): each screen's own close runs
// (a record screen discards its unsaved edit), and a screen that refuses to close without a choice
// (the institution chooser) simply goes with the program. Used when the program is ended from
// outside (EndOnSignal), after the event loops were told to end.
void closeAllScreens();
