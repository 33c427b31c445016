#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QWidget>

namespace vorundix {

struct AppContext;

// The month calendar of "Vorundix Calendar": the neighbouring months' days in red.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

// "Vorundix Calendar": a browsable month calendar to look at; it keeps the month the user
// browsed to between showings.
class CalendarWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWindow(AppContext& ctx);

    // The calendar itself, made at the first showing or when asked for; it opens on the
    // month of the day the window was created.
    void buildContent();
    void setVisible(bool visible) override;

private:
    void fillControls();

    AppContext& m_ctx;
    QDate m_created;
    MonthCalendar* m_calendar = nullptr;
};

}  // namespace vorundix
