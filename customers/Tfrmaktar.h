#pragma once
#include "customers/TransferRules.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class Tdm;

// "Data Alma Modülü": one box per column of a customer list prepared elsewhere, one customer per
// line; "Veri Aktarımı Başlat" checks every line and then stores all customers in one unit, or
// none. The screen is guarded by the installation's access code: run askAccessCode first and end
// the program when it refuses.
class Tfrmaktar : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmaktar(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmaktar() override;

    // Asks for the access code ("Programa Giriş"); true, after the congratulation, when the typed
    // code is the one of the settings.
    static bool askAccessCode(Tdm& dm, QWidget* parent = nullptr);
    // The check itself: typed is empty when the dialog was cancelled.
    static bool checkAccessCode(Tdm& dm, const std::optional<QString>& typed);

    QPlainTextEdit* box(customers::TransferBox box) const { return m_boxes.value(int(box)); }
    QPushButton* startButton() const { return m_start; }
    QPushButton* closeButton() const { return m_close; }

    // "Veri Aktarımı Başlat". True when the customers were stored.
    bool startTransfer();

private:
    customers::TransferInput input() const;

    Tdm& m_dm;
    QHash<int, QPlainTextEdit*> m_boxes;
    QPushButton* m_start;
    QPushButton* m_close;
};
