#include <QCoreApplication>
#include <QPushButton>
#include <QTimeZone>

#include <map>
#include <set>

#include "reminders/reminder_view.h"
#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

constexpr uint32_t kHour = 3600000;
constexpr uint32_t kDay = 24 * kHour;

// 400 days of the running program with a steppable clock and tick counter: midnights with the
// windows shown and hidden, sleeps with the tick counter running on or standing still, the
// 32-bit tick wrap, 29 February and both daylight-saving changes of Berlin.
class TimeSimulationTest : public AppFixture {
protected:
    // Lets `ms` pass, waking the program only when its timers are due, as the real one does.
    void runFor(uint64_t ms)
    {
        while (ms > 0) {
            const int armed = platform.nextWakeUp();
            const uint64_t step =
                armed < 0 ? ms : std::min<uint64_t>(ms, uint64_t(std::max(armed, 1)));
            platform.advance(uint32_t(step));  // fires what is due
            ms -= step;
            if (alert().isVisible() || form().isVisible() || shownDay() != seenDay)
                QCoreApplication::processEvents();  // queued clock starts, window events
            observe();
        }
    }

    // What the user would see: a new day's reminders, and pending events popping up.
    void observe()
    {
        if (pending().isVisible()) {
            popUps.push_back({platform.ticks(), platform.today()});
            child<QPushButton>(pending(), "btnDiscard")->click();
        }
        if (shownDay() != seenDay) {
            seenDay = shownDay();
            ++dayChanges[seenDay];
            EXPECT_EQ(todayReminders(), expectedToday(seenDay)) << seenDay.toString().toStdString();
            EXPECT_EQ(platform.played().size() - popUps.size(), alertSounds())
                << "the day's sound once: " << seenDay.toString().toStdString();
            for (const auto& [heading, description] : missedReminders())
                missedSeen.push_back(heading + " " + description);
            if (keepHidden)
                alert().hide();
        }
    }

    // The day the alert window's reminders are for, looked up once: it is asked at every step.
    QDate shownDay()
    {
        if (!calendar)
            calendar = child<QCalendarWidget>(alert(), "Calendar1");
        return calendar->selectedDate();
    }

    std::set<std::string> todayReminders()
    {
        std::set<std::string> today;
        const auto& items = child<ReminderView>(alert(), "ReminderView")->items();
        for (size_t i = 0; i + 2 < items.size(); ++i) {
            if (items[i].style == kToday)
                today.insert(items[i + 2].text);
        }
        return today;
    }

    std::vector<std::pair<std::string, std::string>> missedReminders()
    {
        std::vector<std::pair<std::string, std::string>> missed;
        const auto& items = child<ReminderView>(alert(), "ReminderView")->items();
        for (size_t i = 0; i + 2 < items.size(); ++i) {
            if (items[i].style == kMissed)
                missed.emplace_back(items[i].text, items[i + 2].text);
        }
        return missed;
    }

    static std::set<std::string> expectedToday(QDate day)
    {
        std::set<std::string> today;
        if (day.dayOfWeek() == Qt::Monday)
            today.insert("weekly");
        if (day.day() == 15)
            today.insert("monthly");
        if (day.month() == 12 && day.day() == 25)
            today.insert("yearly");
        if (day == QDate(2028, 2, 29))
            today.insert("leap day");
        if (day.month() == 6 && day.day() == 19)
            today.insert("yearly in June");
        if (day == QDate(2028, 6, 20))
            today.insert("once in June");
        return today;
    }

    size_t alertSounds() const
    {
        size_t days = 0;
        for (const auto& [day, count] : dayChanges)
            days += size_t(count);
        return days;
    }

    struct PopUp {
        uint32_t tick;
        QDate day;
    };
    QDate seenDay;
    QCalendarWidget* calendar = nullptr;
    std::map<QDate, int> dayChanges;
    std::vector<PopUp> popUps;
    std::vector<std::string> missedSeen;
    bool keepHidden = true;
};

TEST_F(TimeSimulationTest, FourHundredDaysRemindEachDayOnceAndPendingEventsAnIntervalApart)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    platform.setNow(QDateTime(QDate(2027, 12, 1), QTime(8, 0), berlin));
    platform.setTicks(0xFFFFFFFFu - 3 * kHour);  // wraps on the first morning, and every 49.7 days
    writeEvents(eventsFileWith({{"Monday : Weekly", "0", "weekly", "N"},
                                {"15-xx-xx : Monthly", "0", "monthly", "N"},
                                {"25-12-xx : Yearly", "0", "yearly", "N"},
                                {"29-02-2028", "0", "leap day", "N"},
                                {"19-06-xx : Yearly", "0", "yearly in June", "N"},
                                {"20-06-2028", "0", "once in June", "N"}},
                               kHour, "AttentionF.wav", 4));
    start();
    observe();
    ASSERT_EQ(dayChanges.size(), 1u);

    const QDate first = platform.today();
    std::set<QDate> slept;
    for (int d = 0; d < 400; ++d) {
        const QDate day = first.addDays(d);
        keepHidden = !(d >= 10 && d <= 12);  // some midnights with the alert window on screen
        if (d == 100) {
            runFor(14 * kHour);
            platform.advance(10 * kHour);  // suspended overnight; the tick counter counts on
            continue;
        }
        if (d == 200) {
            runFor(12 * kHour);
            // asleep for three days while the tick counter stood still
            platform.setNow(platform.now().addDays(3));
            slept = {day.addDays(1), day.addDays(2)};
            d += 3;
            runFor(12 * kHour);
            continue;
        }
        runFor(uint64_t(platform.now().msecsTo(QDateTime(day.addDays(1), QTime(8, 0), berlin))));
    }

    // every day reminded once, but the two slept through
    for (int d = 1; d < 400; ++d) {
        const QDate day = first.addDays(d);
        EXPECT_EQ(dayChanges.count(day), slept.count(day) ? 0u : 1u)
            << day.toString().toStdString();
    }
    for (const auto& [day, count] : dayChanges)
        EXPECT_EQ(count, 1) << day.toString().toStdString();
    EXPECT_TRUE(dayChanges.count(QDate(2028, 2, 29)));
    EXPECT_TRUE(dayChanges.count(QDate(2028, 3, 26)));   // 23 hours long
    EXPECT_TRUE(dayChanges.count(QDate(2028, 10, 29)));  // 25 hours long

    // the days slept through are caught up at the wake, each once, and no other day ever
    ASSERT_EQ(slept, (std::set<QDate>{QDate(2028, 6, 19), QDate(2028, 6, 20)}));
    EXPECT_EQ(missedSeen, (std::vector<std::string>{" Missed, on 19-06-2028: yearly in June",
                                                    " Missed, on 20-06-2028: once in June"}));

    // each day's pending events pop up one check interval apart, each once
    std::map<QDate, std::vector<uint32_t>> byDay;
    for (const PopUp& p : popUps)
        byDay[p.day].push_back(p.tick);
    for (const auto& [day, ticks] : byDay) {
        if (slept.count(day.addDays(-1)))
            continue;  // woken in the evening: the interval had long passed
        EXPECT_EQ(ticks.size(), expectedToday(day).size()) << day.toString().toStdString();
        for (size_t i = 1; i < ticks.size(); ++i) {
            const uint32_t apart = ticks[i] - ticks[i - 1];
            EXPECT_GE(apart, kHour) << day.toString().toStdString();
            EXPECT_LE(apart, kHour + 30000) << day.toString().toStdString();
        }
    }
}

}  // namespace
