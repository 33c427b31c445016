// The Events Manager's File menu: every event to an iCalendar file and back, with the account
// of what came in.
#include <gtest/gtest.h>

#include <QAction>

#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// Drives the Events Manager through its menu actions, found by object name under the form.
class CalendarMenuTest : public AppFixture {
protected:
    void trigger(const char* item) { test::child<QAction>(form(), item)->trigger(); }
};

TEST_F(CalendarMenuTest, ExportThenImportReportsWhatCameIn)
{
    writeEvents(eventsFileWith({{"Friday : Weekly", "2", "swim", "N"}}));
    start();
    const QString calendar = QDir(dir.path()).filePath("mine.ics");
    // The queued name answers the next file dialog, so the export writes to this path.
    platform.queueFileName(calendar);
    trigger("ExportCalendar1");
    EXPECT_TRUE(platform.messageTexts().isEmpty());
    ASSERT_TRUE(readFile(calendar).startsWith("BEGIN:VCALENDAR\r\n"));

    // A to-do is spliced in before the calendar's end. On import, the exported weekly event counts
    // as already there and the to-do as skipped, with its reason.
    writeFile(calendar, readFile(calendar).replace("END:VCALENDAR",
                                                   "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Buy milk\r\n"
                                                   "END:VTODO\r\nEND:VCALENDAR"));
    platform.queueFileName(calendar);
    trigger("ImportCalendar1");
    EXPECT_EQ(platform.messageTexts().value(0),
              "0 added, 1 already there, 1 skipped\n  Buy milk: it is a to-do, not an event");
    EXPECT_EQ(ctx->events.scanCount(), 1);
}

TEST_F(CalendarMenuTest, ACancelledDialogOrANonCalendarChangesNothing)
{
    writeEvents(eventsFileWith({{"Friday : Weekly", "2", "swim", "N"}}));
    start();
    const QByteArray before = storedBytes();
    // An empty answer plays a cancelled file dialog; it must leave no message.
    platform.queueFileName(std::nullopt);
    trigger("ImportCalendar1");
    const QString notes = QDir(dir.path()).filePath("notes.txt");
    writeFile(notes, "milk\n");
    platform.queueFileName(notes);
    trigger("ImportCalendar1");
    EXPECT_EQ(platform.messageTexts(),
              QStringList{"This is not an iCalendar file: no calendar (BEGIN:VCALENDAR) in it."});
    // Neither the cancel nor the rejected text file may change the stored events.
    EXPECT_EQ(storedBytes(), before);
}

}  // namespace
