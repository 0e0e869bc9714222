#pragma once
#include <QObject>
#include <QString>

class QLineEdit;

namespace ui {

// A line editor's length limit (the column's declared length) stops the typing; this says so
// instead of letting the keys or the pasted text vanish: a note beside the field names it and its
// limit, each time a key or a paste is held back.
class LengthNotice : public QObject {
    Q_OBJECT
public:
    LengthNotice(QLineEdit* edit, QString caption, int limit);
    // "Adı" alanı en çok 30 karakter alır; ... (empty until something was held back)
    QString lastNotice() const { return m_last; }
    static QString text(const QString& caption, int limit);
    // Limits the editor to length characters and says so, naming the field, when it holds a key back.
    static void limit(QLineEdit* edit, int length, const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell();
    QLineEdit* m_edit;
    QString m_caption;
    int m_limit;
    QString m_last;
};

} // namespace ui
