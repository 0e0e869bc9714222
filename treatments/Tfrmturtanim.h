#pragma once
#include "ui/RecordScreen.h"

class Tdm;

// "Hizmet Tanımı": the service catalogue (TURTANIM), one service at a time over the list of all
// services ordered by their treatment kind. Opens on the last service; an empty catalogue starts
// a new one at once.
class Tfrmturtanim : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmturtanim(Tdm& dm, QWidget* parent = nullptr);

    ui::DataGrid* grid() const { return m_grid; }
    // The number the pending new service will most likely get (shown read-only); 0 when none.
    qint64 provisionalNumber() {
        return dataset().state() == ui::Dataset::State::Insert ? dataset().previewNumber() : 0;
    }

protected:
    QString validate() override;
    void onNew() override;
    void showEvent(QShowEvent* event) override;

private:
    ui::DataGrid* m_grid = nullptr;
    bool m_opened = false;
};
