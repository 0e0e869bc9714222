#pragma once
#include <QString>

class QProgressDialog;
class QWidget;

namespace ui {

// Progress of long work (sending passes, rebuilds, imports) with an "İptal" button. The dialog
// is window-modal; advance() lets the event loop run so that a press on İptal is seen. The title
// bar names the work (the first label without its dots); a long label wraps. An ending session
// cancels every progress dialog (closeAllScreens), as İptal does.
class Progress {
public:
    Progress(const QString& label, int maximum, QWidget* parent = nullptr);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Sets the value (and the label when given); false once the user has cancelled.
    bool advance(int value, const QString& label = {});
    bool wasCanceled() const;
    void finish();
    QProgressDialog* dialog() const { return m_dialog; }

private:
    QProgressDialog* m_dialog;
};

} // namespace ui
