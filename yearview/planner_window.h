#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vorundix {

struct AppContext;
class TYearGrid;

// " Year Overview": the year grid with the stored events' descriptions on their days, and the
// note of the clicked day below it.
class TfrmPlanner : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlanner(AppContext& ctx);

    void btnMenuClick();
    void btnCloseClick();
    void PIMYearChanged(int AYear);
    void PIMMouseUp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void markEventDays(int year);

    AppContext& m_ctx;
    TYearGrid* PIM = nullptr;
    QLabel* lblPIM = nullptr;
    QPushButton* btnMenu = nullptr;
    QPushButton* btnClose = nullptr;
};

}  // namespace vorundix
