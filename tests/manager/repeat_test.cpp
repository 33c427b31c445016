// The Events Manager's "Repeat..." button and dialog: what each choice stores, and when a
// choice is refused, kept or dropped.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "tests/support/app_fixture.h"
#include "widgets/one_line_text_edit.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// What the user sets in the dialog; what is not set keeps the dialog's default.
struct DialogInput {
    // The interval spin value; 1 is the dialog's default, and a rule whose interval is 1 carries
    // no INTERVAL part, as the SecondTuesday case shows.
    int every = 1;
    // Left empty, dtFrom keeps whatever date the dialog opened with.
    std::optional<QDate> from = {};
    // The object name of the radio button to click; an empty name, or one the dialog has no button
    // for, clicks nothing.
    const char* on = "rbOnDay";  // monthly only
    // The weekday is chosen only together with an ordinal; an empty ordinal leaves both lists as
    // they are.
    QString ordinal = {}, weekday = {};
    // Left empty, `set` unchecks chkUntil, so leaving it out always means no end date.
    std::optional<QDate> until = {};
};

// One row of the table: the kind and day entered on the form, the dialog input, then the expected
// label and the stored date text and rule, where an empty rule means none is stored.
struct RuleCase {
    const char* name;
    const char* kind;  // "Monthly" or "Weekly"
    QString day, weekday;
    DialogInput input;
    QString words;  // the label beside the button
    std::string storedDate, storedRule;
};

// Makes gtest print just the case name when a case fails, instead of dumping the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RepeatTest : public AppFixture, public ::testing::WithParamInterface<RuleCase> {
protected:
    // Fills in the events manager form: `kind` picks the radio button "rb" + kind, so "Weekly"
    // clicks rbWeekly, and the memo gets a text so that the entry can be saved; empty day, weekday
    // or month texts leave those lists as they are.
    void enter(const char* kind, const QString& day, const QString& weekday,
               const QString& month = {})
    {
        child<QRadioButton>(form(), (std::string("rb") + kind).c_str())->click();
        selectText(child<QComboBox>(form(), "cbDay"), day);
        selectText(child<QComboBox>(form(), "cbWeekDay"), weekday);
        selectText(child<QComboBox>(form(), "cbMonth"), month);
        child<OneLineTextEdit>(form(), "Memo1")->setText("x");
    }
    static void selectText(QComboBox* list, const QString& text)
    {
        // An empty text leaves the list alone, but a text the list lacks makes findText return -1,
        // which clears the selection.
        if (!text.isEmpty())
            list->setCurrentIndex(list->findText(text));
    }
    // Opens the dialog, runs `act` in it while it is up, and closes it where `act` left it
    // open, so that a refused OK never hangs the test.
    void inDialog(const std::function<void(QDialog&)>& act)
    {
        // Set only once the timer has found the modal dialog; it is checked after the click
        // returns.
        bool shown = false;
        QTimer whenUp;  // gone with this call, should the dialog never come up
        whenUp.setSingleShot(true);
        // The click below returns only when the dialog closes, so this zero-delay timeout runs
        // from inside the dialog's own event loop while the dialog is up.
        QObject::connect(&whenUp, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, so `shown` stays false and the check after
            // the click reports it as well.
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(dialog->objectName(), "RepeatDialog");
            EXPECT_EQ(dialog->windowTitle(), "Repeat");
            act(*dialog);
            // A refused OK or an empty `act` leaves the dialog open; rejecting it here ends its
            // loop, so the click can return.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Started before the click, because the click does not return until the dialog is gone.
        whenUp.start(0);
        child<QPushButton>(form(), "btnRepeat")->click();
        EXPECT_TRUE(shown);
    }
    // Applies only the parts of `in` that are set, except that the interval and the until box are
    // written every time.
    static void set(QDialog& d, const DialogInput& in)
    {
        child<QSpinBox>(d, "spnEvery")->setValue(in.every);
        if (in.from)
            child<QDateEdit>(d, "dtFrom")->setDate(*in.from);
        if (*in.on && d.findChild<QRadioButton*>(in.on))
            child<QRadioButton>(d, in.on)->click();
        if (!in.ordinal.isEmpty()) {
            selectText(child<QComboBox>(d, "cbOrdinal"), in.ordinal);
            selectText(child<QComboBox>(d, "cbWeekday"), in.weekday);
        }
        child<QCheckBox>(d, "chkUntil")->setChecked(in.until.has_value());
        if (in.until)
            child<QDateEdit>(d, "dtUntil")->setDate(*in.until);
    }
    static void ok(QDialog& d)
    {
        // OK is found through the dialog's button box, so this goes through the same accept path
        // as a real click.
        child<QDialogButtonBox>(d, "bbRepeat")->button(QDialogButtonBox::Ok)->click();
    }
    // Opens the dialog twice: once with the defaults and rejected, then filled in and accepted.
    // The dialog must close on OK, which means the choice was accepted.
    void chooseRule(const DialogInput& in)
    {
        inDialog([](QDialog&) {});  // the defaults, as a first look
        inDialog([&](QDialog& d) {
            set(d, in);
            ok(d);
            EXPECT_FALSE(d.isVisible());
        });
    }
    // The label beside the Repeat button, which describes the choice that is kept.
    QString words() { return child<QLabel>(form(), "lblRepeat")->text(); }
    void save() { child<QPushButton>(form(), "btnSave")->click(); }
    // Precondition: at least one row has been saved, or the index becomes -1.
    const EventRow& lastRow() { return ctx->events.row(ctx->events.scanCount() - 1); }
};

TEST_P(RepeatTest, ChosenRuleIsShownAndStored)
{
    // In EveryTwoWeeks, the clock's Tuesday and the Friday entered give a DTSTART three days
    // later; in SecondTuesday, day 5 is stored as 10, the day of DTSTART, so the stored date text
    // follows the rule rather than the day typed.
    const RuleCase& c = GetParam();
    start();
    enter(c.kind, c.day, c.weekday);
    chooseRule(c.input);
    EXPECT_EQ(words(), c.words);
    save();
    // No message means the save was accepted.
    EXPECT_EQ(platform.messageTexts(), QStringList());
    ASSERT_EQ(ctx->events.scanCount(), 1);
    EXPECT_EQ(lastRow().dateText, c.storedDate);
    EXPECT_EQ(lastRow().repeatRule, c.storedRule);
    // Weekly and monthly rules never fill in the yearly since field.
    EXPECT_EQ(lastRow().since, "");
    EXPECT_EQ(words(), "");  // a save drops it
}

// The clock stands on Tuesday 10 March 2026.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RepeatTest,
    ::testing::Values(
        RuleCase{"WeeklyDefaultsAddNothing", "Weekly", "", "Tuesday", {}, "",
                 "Tuesday : Weekly", ""},
        RuleCase{"EveryTwoWeeks", "Weekly", "", "Friday", {2}, "every 2 weeks",
                 "Friday : Weekly", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20260313"},
        RuleCase{"WeeklyFromUntil", "Weekly", "", "Monday",
                 {3, QDate(2026, 4, 1), "", "", "", QDate(2026, 12, 31)},
                 "every 3 weeks, until 31-12-2026", "Monday : Weekly",
                 "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO;UNTIL=20261231;DTSTART=20260406"},
        RuleCase{"EveryTwoMonthsOnTheDay", "Monthly", "15", "", {2}, "every 2 months",
                 "15-xx-xx : Monthly", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15;DTSTART=20260315"},
        RuleCase{"SecondTuesday", "Monthly", "5", "", {1, {}, "rbOnWeekday", "2nd", "Tuesday"},
                 "the 2nd Tuesday", "10-xx-xx : Monthly",
                 "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20260310"},
        RuleCase{"LastFridayFromMay", "Monthly", "5", "",
                 {1, QDate(2026, 5, 20), "rbOnWeekday", "last", "Friday"}, "the last Friday",
                 "28-xx-xx : Monthly", "FREQ=MONTHLY;BYDAY=-1FR;DTSTART=20260529"},
        RuleCase{"LastDayUntil", "Monthly", "5", "",
                 {3, {}, "rbOnLastDay", "", "", QDate(2027, 6, 30)},
                 "the last day of every 3 months, until 30-06-2027", "28-xx-xx : Monthly",
                 "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-1;UNTIL=20270630;DTSTART=20260331"}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(RepeatTest, RefusedChoiceKeepsTheDialogOpenAndStoresNothing)
{
    struct Refusal {
        const char* kind;
        QString day, weekday;
        DialogInput input;
        QString message;
    };
    // The first case ends on the Thursday before the first Friday; the second is monthly with no
    // day entered at all.
    const Refusal cases[] = {
        {"Weekly",
         "",
         "Friday",
         {2, {}, "", "", "", QDate(2026, 3, 12)},
         "The end 2026-03-12 comes before the first day, 2026-03-13"},
        {"Monthly", "", "", {2}, "A date  (day)  must be associated with each event."}};
    start();
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.kind);
        enter(r.kind, r.day, r.weekday);
        // Cleared so that the check below sees only this case's message.
        platform.clearMessages();
        inDialog([&](QDialog& d) {
            set(d, r.input);
            ok(d);
            // A refused OK keeps the dialog up, and `inDialog` then rejects it.
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(platform.messageTexts(), QStringList{r.message});
        EXPECT_EQ(platform.messages().back().caption, "Error");
        // A refused choice leaves nothing behind beside the button.
        EXPECT_EQ(words(), "");
        // Picks a day so that the save can go through, since the monthly case entered none.
        selectText(child<QComboBox>(form(), "cbDay"), "3");
        save();
        // The row is saved, but with no rule, because the refused choice was never kept.
        EXPECT_EQ(lastRow().repeatRule, "");
    }
}

TEST_F(RepeatTest, EscapeChangesNothing)
{
    start();
    enter("Weekly", "", "Friday");
    inDialog([](QDialog& d) {
        set(d, {5, QDate(2026, 6, 1)});
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(words(), "");
    // A choice that was accepted is kept through a later opening that ends with Escape.
    chooseRule({2});
    inDialog([](QDialog& d) {
        EXPECT_EQ(child<QSpinBox>(d, "spnEvery")->value(), 2);  // shows the kept choice
        child<QSpinBox>(d, "spnEvery")->setValue(5);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(words(), "every 2 weeks");
    save();
    EXPECT_EQ(lastRow().repeatRule, "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20260313");
}

TEST_F(RepeatTest, ClearCancelAndKindChangeDropTheChoice)
{
    // Each button to click after choosing a rule, and the kind to enter afterwards; with btnSave
    // the first entry is saved with its rule, so `lastRow` checks the second entry.
    const std::pair<const char*, const char*> droppers[] = {
        {"btnClearCancel", "Weekly"}, {"rbMonthly", "Monthly"}, {"btnSave", "Weekly"}};
    start();
    for (const auto& [dropper, kind] : droppers) {
        SCOPED_TRACE(dropper);
        enter("Weekly", "", "Friday");
        chooseRule({2});
        ASSERT_EQ(words(), "every 2 weeks");
        // Looked up as QAbstractButton so that both the push buttons and the radio button can be
        // clicked.
        form().findChild<QAbstractButton*>(dropper)->click();
        EXPECT_EQ(words(), "");
        enter(kind, "3", "Friday");
        save();
        // The date text is printed on failure to show which entry's row was read.
        EXPECT_EQ(lastRow().repeatRule, "") << lastRow().dateText;
    }
}

// The rule is made again from the entry as saved: a weekday changed after the dialog moves it.
TEST_F(RepeatTest, SaveMakesTheRuleFromTheEntryAsSaved)
{
    start();
    enter("Weekly", "", "Friday");
    // The until date is the very Friday the rule starts on; changing to Saturday puts the first
    // day one day after it.
    chooseRule({2, {}, "", "", "", QDate(2026, 3, 13)});
    selectText(child<QComboBox>(form(), "cbWeekDay"), "Saturday");
    platform.clearMessages();
    save();
    EXPECT_EQ(platform.messageTexts(),
              QStringList{"The end 2026-03-13 comes before the first day, 2026-03-14"});
    // The refused save stores nothing at all.
    EXPECT_EQ(ctx->events.scanCount(), 0);
    EXPECT_EQ(words(), "every 2 weeks, until 13-03-2026");  // kept for another try

    selectText(child<QComboBox>(form(), "cbWeekDay"), "Thursday");
    save();
    // Thursday falls one day before the until date, so the rule is made again with that first day
    // and accepted.
    EXPECT_EQ(lastRow().dateText, "Thursday : Weekly");
    EXPECT_EQ(lastRow().repeatRule,
              "FREQ=WEEKLY;INTERVAL=2;BYDAY=TH;UNTIL=20260313;DTSTART=20260312");
}

TEST_F(RepeatTest, YearlyCountsFromAYear)
{
    // Each case gives the birthday flag, the expected label and the expected stored since text.
    const std::tuple<bool, QString, std::string> cases[] = {{false, "since 1986", "1986"},
                                                            {true, "born 1986", "1986 birthday"}};
    start();
    for (const auto& [birthday, shown, stored] : cases) {
        // Yearly entries also take a month, which is passed to `enter` as its fourth argument.
        enter("Yearly", "25", "", "December");
        inDialog([&](QDialog& d) {
            EXPECT_EQ(child<QSpinBox>(d, "spnSince")->value(), 1996);  // thirty years back
            child<QCheckBox>(d, "chkSince")->setChecked(true);
            child<QSpinBox>(d, "spnSince")->setValue(1986);
            child<QCheckBox>(d, "chkBirthday")->setChecked(birthday);
            ok(d);
        });
        EXPECT_EQ(words(), shown);
        save();
        EXPECT_EQ(lastRow().dateText, "25-12-xx : Yearly");
        EXPECT_EQ(lastRow().since, stored);
        // A yearly choice is stored only in the since field, never as a repeat rule.
        EXPECT_EQ(lastRow().repeatRule, "");
    }
    // a year after the one the event next falls in is refused, as on the command line
    enter("Yearly", "25", "", "December");
    inDialog([&](QDialog& d) {
        child<QCheckBox>(d, "chkSince")->setChecked(true);
        // The message below names 2026 as the latest first year, so 2027 is one year too late.
        child<QSpinBox>(d, "spnSince")->setValue(2027);
        ok(d);
        EXPECT_TRUE(d.isVisible());
    });
    // value(0) gives an empty string when no message came, so a missing message fails this check
    // rather than the test.
    EXPECT_EQ(platform.messageTexts().value(0),
              "Since 2027: the first year is at the latest 2026, the year the event next falls in");
    EXPECT_EQ(words(), "");
}

TEST_F(RepeatTest, ButtonIsForTheKindsThatRepeat)
{
    start();
    auto* button = child<QPushButton>(form(), "btnRepeat");
    // With no kind chosen yet, the button starts out disabled.
    EXPECT_FALSE(button->isEnabled());
    const std::pair<const char*, bool> kinds[] = {
        {"rbWeekly", true}, {"rbMonthly", true}, {"rbYearly", true}, {"rbOnce", false}};
    for (const auto& [radio, enabled] : kinds) {
        child<QRadioButton>(form(), radio)->click();
        EXPECT_EQ(button->isEnabled(), enabled) << radio;
    }
    child<QRadioButton>(form(), "rbWeekly")->click();
    // Clearing the form disables the button again.
    child<QPushButton>(form(), "btnClearCancel")->click();
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
