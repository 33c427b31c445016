#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vorundix {

struct AppContext;
class YearGrid;

// " Year Overview": the year grid with the stored events' descriptions on their days, and the
// note of the clicked day below it.
class YearOverviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit YearOverviewWindow(AppContext& ctx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the controls do.
    void onMenuClicked();
    void onCloseClicked();
    void onGridYearChanged(int year);
    void onGridClicked();

    void onShown();
    void markEventDays(int year);

    AppContext& m_ctx;
    YearGrid* m_grid = nullptr;
    QLabel* m_noteLabel = nullptr;
    QPushButton* m_menuButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

}  // namespace vorundix
