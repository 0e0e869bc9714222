#pragma once
#include "ui/RecordScreen.h"

#include <functional>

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
    // "Sorgula": the product lookup (the program's own unless set), then the card it returns.
    void setProductChooser(std::function<qint64()> chooser) { m_chooseProduct = std::move(chooser); }
    void lookUp();
    bool moveToCard(qint64 product);
    // Sets the session's ReportMode and opens the card-list report screen for it.
    void openReport(int mode);

protected:
    QString validate() override;
    void onNew() override;

private:
    void updateStatus();

    Tdm& m_dm;
    std::function<qint64()> m_chooseProduct;
    QStatusBar* m_status;
    QList<QLabel*> m_panels;
    QPushButton* m_groupButton;
    QPushButton* m_addPicture;
    QPushButton* m_clearPicture;
};
