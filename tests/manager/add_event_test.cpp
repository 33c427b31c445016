/*
 * Drives the Events Manager form through AppFixture: each test picks a kind by clicking its radio
 * button, sets the day, month, weekday, year and notice lists and the description, clicks Save,
 * then checks the boxes and beeps the fake platform recorded, the rows of the in-memory event list
 * and the keys of the stored file. A parameter table covers every refusal message and the date
 * text stored for each kind. The plain tests cover what stays on the form after a refusal, the
 * separator taken from regional settings, a failed write, switching kinds, Clear/Cancel, the
 * contents of the lists and the one-line description box. Every test calls start() before it
 * touches form(), and answers must be queued before the click that raises a question.
 */
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "events/date_text.h"
#include "tests/support/app_fixture.h"
#include "widgets/one_line_text_edit.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// One row of the table: what is entered, the answers to queue for any Yes/No question in the order
// they are asked, the exact boxes expected in order, and what must end up in row 0 and under key
// "1" of the file.
struct EntryCase {
    const char* name;
    const char* kind;  // "Once", "Monthly", "Weekly", "Yearly"
    QString day, month, weekday, year, notice, description;
    std::vector<Answer> answers;
    QStringList messages;
    std::string storedDate;  // empty: nothing may be stored
    std::string storedDescription;
};

// The parameterised test and the plain TEST_F tests below share this fixture; the plain ones never
// call GetParam().
class AddEventTest : public AppFixture, public ::testing::WithParamInterface<EntryCase> {
protected:
    // An empty text picks index -1, so the list shows nothing selected, as it does after a reset;
    // a text missing from the list also gives -1 from findText, and the assertion then fails with
    // that text.
    void select(QComboBox* list, const QString& text)
    {
        list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
        ASSERT_TRUE(text.isEmpty() || list->currentText() == text) << text.toStdString();
    }
    // The radio is clicked first because switching kind empties the entry (see
    // KindSwitchEnablesItsListsAndEmptiesTheEntry), so any list set before the click would be
    // lost.
    void fill(const EntryCase& c)
    {
        form().findChild<QRadioButton*>(QStringLiteral("rb") + c.kind)->click();
        select(child<QComboBox>(form(), "cbDay"), c.day);
        select(child<QComboBox>(form(), "cbMonth"), c.month);
        select(child<QComboBox>(form(), "cbWeekDay"), c.weekday);
        select(child<QComboBox>(form(), "cbYear"), c.year);
        // An empty notice picks "0", the notice the form shows after a reset, so stored rows and
        // the expected row below agree.
        select(child<QComboBox>(form(), "cbNotice"),
               c.notice.isEmpty() ? QStringLiteral("0") : c.notice);
        child<OneLineTextEdit>(form(), "Memo1")->setText(c.description);
    }
};

// The question asked when Save finds an empty description; the check below tells it apart from the
// error boxes by this text.
const QString kNoDescription =
    "No description is available for this event. Would you like to enter one now ?";

TEST_P(AddEventTest, ChecksTheEntryAndStoresTheEvent)
{
    // Messages are compared in full and in order, so a case that expects none also proves Save
    // asked nothing.
    const EntryCase& c = GetParam();
    start();
    fill(c);
    // Queued before the click because the question is raised inside the Save handler, which reads
    // the answer straight away.
    for (Answer a : c.answers)
        platform.queueAnswer(a);
    // Forgets anything start() showed, so only the boxes raised by Save are counted.
    platform.clearMessages();
    child<QPushButton>(form(), "btnSave")->click();

    EXPECT_EQ(platform.messageTexts(), c.messages);
    // Each box, question or error, comes with exactly one beep.
    EXPECT_EQ(platform.beeps(), c.messages.size());
    for (const auto& box : platform.messages()) {
        if (box.text == kNoDescription) {
            EXPECT_EQ(box.caption, "Warning");
            EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        } else {
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.icon, MessageIcon::Error);
        }
    }
    // A refused entry adds nothing: the list keeps only its blank row and no events file is
    // created.
    if (c.storedDate.empty()) {
        EXPECT_EQ(ctx->events.rowCount(), 1);
        EXPECT_FALSE(QFile::exists(eventsPath()));
        return;
    }
    // An accepted event goes into row 0 and a fresh blank row follows it, so two rows; the file
    // keeps it under key "1" in both "Dates" and "Events", and the pending flag starts as "N".
    ASSERT_EQ(ctx->events.rowCount(), 2);
    const EventRow expected{c.storedDate, c.notice.isEmpty() ? "0" : c.notice.toStdString(),
                            c.storedDescription, "N"};
    EXPECT_EQ(ctx->events.row(0), expected);
    EXPECT_EQ(stored().readString("Dates", "1", ""), c.storedDate);
    EXPECT_EQ(stored().readString("Events", "1", ""), c.storedDescription);
    // After storing, the form moves to the new blank row and resets the entry: no day chosen,
    // notice "0", description empty.
    EXPECT_EQ(form().currentRow(), 1);  // the new blank row
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "");
    EXPECT_EQ(child<QComboBox>(form(), "cbDay")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(form(), "cbNotice")->currentText(), "0");
}

// The table keeps a case to a line or two.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, AddEventTest,
    ::testing::Values(
        EntryCase{"OnceNothingSelected", "Once", "", "", "", "", "", "x", {},
                  {"A valid date  (day-month-year)  must be associated with each event."}, "", ""},
        EntryCase{"OnceNoYear", "Once", "5", "May", "", "", "", "x", {},
                  {"A valid date  (day-month-year)  must be associated with each event."}, "", ""},
        EntryCase{"Once31April", "Once", "31", "April", "", "2026", "", "x", {},
                  {"There are only 30 days in the month April."}, "", ""},
        EntryCase{"Once31March", "Once", "31", "March", "", "2026", "", "x", {}, {},
                  "31-03-2026", "x"},
        EntryCase{"Once29Feb2016", "Once", "29", "February", "", "2016", "", "leap", {}, {},
                  "29-02-2016", "leap"},
        EntryCase{"Once29Feb2015", "Once", "29", "February", "", "2015", "", "x", {},
                  {"There are only 28 days in February of the year 2015."}, "", ""},
        EntryCase{"Once30Feb2016", "Once", "30", "February", "", "2016", "", "x", {},
                  {"There are only 29 days in February of the year 2016."}, "", ""},
        EntryCase{"Once7December", "Once", "7", "December", "", "2026", "12", "dentist", {}, {},
                  "07-12-2026", "dentist"},
        EntryCase{"OnceInThePast", "Once", "1", "January", "", "2012", "", "old", {}, {},
                  "01-01-2012", "old"},
        EntryCase{"MonthlyNoDay", "Monthly", "", "", "", "", "", "x", {},
                  {"A date  (day)  must be associated with each event."}, "", ""},
        EntryCase{"Monthly28", "Monthly", "28", "", "", "", "2", "rent", {}, {},
                  "28-xx-xx : Monthly", "rent"},
        EntryCase{"Monthly29", "Monthly", "29", "", "", "", "", "x", {},
                  {"Some months have less than 31, 30 or 29 days.\rDays later than the 28th can "
                   "not repeat monthly."},
                  "", ""},
        EntryCase{"WeeklyNoDay", "Weekly", "", "", "", "", "", "x", {},
                  {"A day name must be associated with each event."}, "", ""},
        EntryCase{"WeeklyNotice6", "Weekly", "", "", "Monday", "", "6", "gym", {}, {},
                  "Monday : Weekly", "gym"},
        EntryCase{"WeeklyNotice7", "Weekly", "", "", "Monday", "", "7", "gym", {},
                  {"Advance notice can not exceed 6 days for weekly events."}, "", ""},
        EntryCase{"YearlyNoMonth", "Yearly", "25", "", "", "", "", "x", {},
                  {"A date  (day and month)  must be associated with each event."}, "", ""},
        EntryCase{"Yearly29February", "Yearly", "29", "February", "", "", "", "x", {},
                  {"February has only 28 days in a normal year so\rdays later than the 28th can "
                   "not repeat yearly."},
                  "", ""},
        EntryCase{"Yearly31June", "Yearly", "31", "June", "", "", "", "x", {},
                  {"There are only 30 days in the month June so\rdays later than the 30th can "
                   "not repeat yearly."},
                  "", ""},
        EntryCase{"Yearly25December", "Yearly", "25", "December", "", "", "3", "Christmas", {},
                  {}, "25-12-xx : Yearly", "Christmas"},
        EntryCase{"NoDescriptionAnsweredNo", "Once", "5", "May", "", "2026", "", "", {Answer::No},
                  {kNoDescription}, "05-05-2026", "No description"},
        EntryCase{"NoDescriptionAnsweredYes", "Once", "5", "May", "", "2026", "", "",
                  {Answer::Yes}, {kNoDescription}, "", ""},
        EntryCase{"NoDescriptionBoxClosed", "Once", "5", "May", "", "2026", "", "",
                  {Answer::Closed}, {kNoDescription}, "", ""},
        EntryCase{"NoDescriptionThenBadDate", "Once", "31", "April", "", "2026", "", "",
                  {Answer::No},
                  {kNoDescription, "There are only 30 days in the month April."}, "", ""}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(AddEventTest, RefusedEntryIsKeptAndNoDescriptionFillStays)
{
    start();
    // "No" to the question fills in "No description" and goes on checking; the date then fails,
    // since April has 30 days.
    fill({"", "Once", "31", "April", "", "2026", "", "", {}, {}, "", ""});
    platform.queueAnswer(Answer::No);
    child<QPushButton>(form(), "btnSave")->click();
    // Neither the filled-in text nor the chosen day and month are cleared, so the user only has to
    // correct the date.
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "No description");
    EXPECT_EQ(child<QComboBox>(form(), "cbDay")->currentText(), "31");
    EXPECT_EQ(child<QComboBox>(form(), "cbMonth")->currentText(), "April");
}

TEST_F(AddEventTest, SecondSaveFindsTheListsEmptied)
{
    start();
    fill({"", "Weekly", "", "", "Friday", "", "1", "swim", {}, {}, "", ""});
    // The first Save stores the Friday event and empties the lists; the second finds no weekday
    // and is refused, and the single message proves the first one passed.
    child<QPushButton>(form(), "btnSave")->click();
    child<QPushButton>(form(), "btnSave")->click();
    EXPECT_EQ(platform.messageTexts(),
              QStringList{"A day name must be associated with each event."});
    EXPECT_TRUE(child<QRadioButton>(form(), "rbWeekly")->isChecked());  // the kind stays
    EXPECT_TRUE(child<QComboBox>(form(), "cbWeekDay")->isEnabled());
}

TEST_F(AddEventTest, SeparatorComesFromTheRegionalSettings)
{
    // With '/' as the regional separator the Once text becomes "05/12/2026" where the default
    // gives "05-12-2026" (see the table).
    platform.setRegionalSettings(RegionalSettings::english('/'));
    start();
    fill({"", "Once", "5", "December", "", "2026", "", "x", {}, {}, "", ""});
    child<QPushButton>(form(), "btnSave")->click();
    EXPECT_EQ(ctx->events.row(0).dateText, "05/12/2026");
}

// What the Events Manager writes reads back as the same kind, day, month and year, under every
// separator; a separator that cannot stand in a row (not one byte) falls back to "/".
TEST_F(AddEventTest, WrittenDateTextReadsBackAsEntered)
{
    // What each kind is entered as and what classifyDateText must read back from the stored text;
    // for Monthly and Yearly the expected year part keeps the " :" that follows "xx", and Sunday
    // must read back as weekday 1 while the kinds without a weekday expect 0.
    struct Kind {
        const char* kind;
        QString day, month, weekday, year;
        RecurrenceKind read;
        std::string dayText, monthText, yearText;
        int weekdayNumber;
    };
    const Kind kinds[] = {
        {"Once", "5", "December", "", "2026", RecurrenceKind::Once, "05", "12", "2026", 0},
        {"Monthly", "28", "", "", "", RecurrenceKind::Monthly, "28", "xx", "xx :", 0},
        {"Weekly", "", "", "Sunday", "", RecurrenceKind::Weekly, "", "", "", 1},
        {"Yearly", "1", "February", "", "", RecurrenceKind::Yearly, "01", "02", "xx :", 0},
    };
    // Each regional separator paired with the byte expected in the stored text; the last two are
    // not single bytes, so '/' is expected in their place.
    const std::pair<QChar, char> separators[] = {{QLatin1Char('-'), '-'},
                                                 {QLatin1Char('/'), '/'},
                                                 {QLatin1Char('.'), '.'},
                                                 {QChar(0x200F), '/'},
                                                 {QChar(0x00B7), '/'}};
    for (const auto& [separator, written] : separators) {
        platform.setRegionalSettings(RegionalSettings::english(separator));
        // Restarted so the program comes up with the separator just set.
        stop();
        start();
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.kind) + " with U+" + std::to_string(separator.unicode()));
            fill({"", k.kind, k.day, k.month, k.weekday, k.year, "", "x", {}, {}, "", ""});
            child<QPushButton>(form(), "btnSave")->click();
            const std::string text = ctx->events.row(ctx->events.scanCount() - 1).dateText;
            const DateTextParts parts = classifyDateText(text);
            EXPECT_EQ(parts.kind, k.read) << text;
            EXPECT_EQ(parts.weekday, k.weekdayNumber) << text;
            if (k.read != RecurrenceKind::Weekly) {
                EXPECT_EQ(parts.dayText, k.dayText) << text;
                EXPECT_EQ(parts.monthText, k.monthText) << text;
                EXPECT_EQ(parts.yearText, k.yearText) << text;
                // The separator sits at index 2 because the day is always written with two digits
                // ("05", "28", "01"); Weekly texts are skipped since they start with the day name.
                EXPECT_EQ(text[2], written) << text;
            }
        }
    }
}

TEST_F(AddEventTest, UnwritableFileKeepsTheNewRowAndTheEntry)
{
    // A plain file named "blocked" makes every path under it impossible to create, so writing the
    // events file fails.
    writeFile(dir.filePath("blocked"), "");  // a file where the program's folder should be
    programDir = dir.filePath("blocked/vorundix");
    start();
    fill({"", "Monthly", "3", "", "", "", "", "bills", {}, {}, "", ""});
    child<QPushButton>(form(), "btnSave")->click();
    // The failure is reported once, under the program's own caption, and the event stays in the
    // list.
    EXPECT_EQ(platform.messageTexts(), QStringList{"Unable to write to " + eventsPath()});
    EXPECT_EQ(platform.messages().back().caption, "Vorundix");
    EXPECT_EQ(ctx->events.row(0).dateText, "03-xx-xx : Monthly");
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "bills");  // not emptied
}

// Which lists and labels each kind's radio button must leave enabled.
struct KindCase {
    const char* radio;
    bool day, month, weekday, year;
};

TEST_F(AddEventTest, KindSwitchEnablesItsListsAndEmptiesTheEntry)
{
    start();
    // Once comes last: it is the kind checked at start, so here it is only reached after switching
    // away from it.
    const KindCase cases[] = {{"rbWeekly", false, false, true, false},
                              {"rbMonthly", true, false, false, false},
                              {"rbYearly", true, true, false, false},
                              {"rbOnce", true, true, false, true}};
    for (const KindCase& c : cases) {
        // Notice, description and day are moved off their reset values before each click, so the
        // checks show that the switch itself reset them.
        child<QComboBox>(form(), "cbNotice")->setCurrentIndex(5);
        child<OneLineTextEdit>(form(), "Memo1")->setText("typed");
        child<QComboBox>(form(), "cbDay")->setCurrentIndex(3);
        form().findChild<QRadioButton*>(c.radio)->click();
        EXPECT_EQ(child<QComboBox>(form(), "cbDay")->isEnabled(), c.day) << c.radio;
        EXPECT_EQ(child<QLabel>(form(), "lblDay")->isEnabled(), c.day) << c.radio;
        EXPECT_EQ(child<QComboBox>(form(), "cbMonth")->isEnabled(), c.month) << c.radio;
        EXPECT_EQ(child<QComboBox>(form(), "cbWeekDay")->isEnabled(), c.weekday) << c.radio;
        EXPECT_EQ(child<QLabel>(form(), "lblWeek")->isEnabled(), c.weekday) << c.radio;
        EXPECT_EQ(child<QComboBox>(form(), "cbYear")->isEnabled(), c.year) << c.radio;
        EXPECT_EQ(child<QComboBox>(form(), "cbDay")->currentIndex(), -1) << c.radio;
        EXPECT_EQ(child<QComboBox>(form(), "cbNotice")->currentText(), "0") << c.radio;
        EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "") << c.radio;
    }
}

TEST_F(AddEventTest, ClearCancelSelectsOnceWithEveryListEnabled)
{
    start();
    child<QRadioButton>(form(), "rbYearly")->click();
    child<QComboBox>(form(), "cbDay")->setCurrentIndex(4);
    child<OneLineTextEdit>(form(), "Memo1")->setText("x");
    // Clear/Cancel goes back to Once and enables every list, the weekday list included.
    child<QPushButton>(form(), "btnClearCancel")->click();
    EXPECT_TRUE(child<QRadioButton>(form(), "rbOnce")->isChecked());
    for (QComboBox* list :
         {child<QComboBox>(form(), "cbDay"), child<QComboBox>(form(), "cbMonth"),
          child<QComboBox>(form(), "cbWeekDay"), child<QComboBox>(form(), "cbYear")}) {
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(list->currentIndex(), -1);
    }
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "");

    // a weekday picked now is not used by the Once event
    fill({"", "Once", "2", "March", "Friday", "2027", "", "x", {}, {}, "", ""});
    // Cleared again so the lists below are set by index on a Once entry that has a weekday picked
    // too.
    child<QPushButton>(form(), "btnClearCancel")->click();
    child<QComboBox>(form(), "cbDay")->setCurrentIndex(1);
    child<QComboBox>(form(), "cbMonth")->setCurrentIndex(2);
    // The year list runs from 2012 to 2061 (50 entries ending at 2061), so index 15 is 2027; day
    // index 1 is "2" and month index 2 is March, giving "02-03-2027" with no weekday in it.
    child<QComboBox>(form(), "cbYear")->setCurrentIndex(15);
    child<QComboBox>(form(), "cbWeekDay")->setCurrentIndex(4);
    child<OneLineTextEdit>(form(), "Memo1")->setText("x");
    child<QPushButton>(form(), "btnSave")->click();
    EXPECT_EQ(ctx->events.row(0).dateText, "02-03-2027");
}

TEST_F(AddEventTest, ListsAreFilledAsTheUserExpectsThem)
{
    start();
    // Days run 1 to 31 and the 50 years end at 2061, so they begin at 2012; the notice list has
    // 365 choices with "0" selected.
    EXPECT_EQ(child<QComboBox>(form(), "cbDay")->count(), 31);
    EXPECT_EQ(child<QComboBox>(form(), "cbDay")->itemText(0), "1");
    EXPECT_EQ(child<QComboBox>(form(), "cbMonth")->itemText(11), "December");
    EXPECT_EQ(child<QComboBox>(form(), "cbWeekDay")->itemText(0), "Monday");
    EXPECT_EQ(child<QComboBox>(form(), "cbYear")->count(), 50);
    EXPECT_EQ(child<QComboBox>(form(), "cbYear")->itemText(49), "2061");
    EXPECT_EQ(child<QComboBox>(form(), "cbNotice")->count(), 365);
    EXPECT_EQ(child<QComboBox>(form(), "cbNotice")->currentText(), "0");
    EXPECT_TRUE(child<QRadioButton>(form(), "rbOnce")->isChecked());
    EXPECT_FALSE(child<QComboBox>(form(), "cbWeekDay")->isEnabled());
    EXPECT_EQ(child<QLabel>(form(), "lblDay")->buddy(), child<QComboBox>(form(), "cbDay"));
    EXPECT_EQ(child<QComboBox>(form(), "cbDay")->accessibleName(), "Select Day");
}

TEST_F(AddEventTest, DescriptionTakesNoLineBreaks)
{
    start();
    child<OneLineTextEdit>(form(), "Memo1")->setFocus();
    QTest::keyClicks(child<OneLineTextEdit>(form(), "Memo1"), "one");
    // Neither Return nor Ctrl+Return adds a line break, so the typed parts join as "onetwo";
    // setText and paste drop "\r" and "\n" the same way.
    QTest::keyClick(child<OneLineTextEdit>(form(), "Memo1"), Qt::Key_Return);
    QTest::keyClick(child<OneLineTextEdit>(form(), "Memo1"), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(child<OneLineTextEdit>(form(), "Memo1"), "two");
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "onetwo");
    child<OneLineTextEdit>(form(), "Memo1")->setText("a\r\nb\nc");
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "abc");
    QApplication::clipboard()->setText("x\ny");
    child<OneLineTextEdit>(form(), "Memo1")->moveCursor(QTextCursor::End);
    child<OneLineTextEdit>(form(), "Memo1")->paste();
    EXPECT_EQ(child<OneLineTextEdit>(form(), "Memo1")->text(), "abcxy");
}

}  // namespace
