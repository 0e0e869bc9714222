#pragma once
#include "ui/RecordScreen.h"

class QLabel;
class QPushButton;
class QStatusBar;
class Tdm;

// "Ürün Kart Kaydı": the product cards (STOKKART), one card at a time by card number, with its
// group from the group tree, its picture and a status line of the current card.
class Tfrmstokkart : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmstokkart(Tdm& dm, QWidget* parent = nullptr);

    // The four panels of the status line.
    QStringList statusTexts() const;
    QPushButton* groupEditorButton() const { return m_groupButton; }
    QPushButton* addPictureButton() const { return m_addPicture; }
    QPushButton* clearPictureButton() const { return m_clearPicture; }
    // Puts the group of the TANIMLAR row (SIRANO, TANIMNO, TANIM, ACIKLAMA) on the card.
    void pickGroup(const db::Row& group);
    void openGroupEditor();

protected:
    QString validate() override;
    void onNew() override;

private:
    void updateStatus();

    Tdm& m_dm;
    QStatusBar* m_status;
    QList<QLabel*> m_panels;
    QPushButton* m_groupButton;
    QPushButton* m_addPicture;
    QPushButton* m_clearPicture;
};
