// Several writers at once on one Events.dat, for a while: the running program with its
// description editor opening and closing and its pending answers, `--add` through it in a loop,
// a sync tool that replaces the file by rename, and one that writes it in place with pauses.
// In the end every event any writer added is there exactly once, every edit and answer is on
// its event, and no half file was ever shown or saved. VORUNDIX_WRITERS_SECONDS runs it longer.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "app/command_channel.h"
#include "manager/event_edit_dialog.h"
#include "tests/support/app_fixture.h"
#include "widgets/one_line_text_edit.h"
#include "events/whole_file.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

int runSeconds()
{
    const int asked = qEnvironmentVariableIntValue("VORUNDIX_WRITERS_SECONDS");
    if (asked > 0)
        return asked;
#if defined(__SANITIZE_ADDRESS__)
    return 15;  // every save is several times slower
#else
    return 30;
#endif
}

int randomBetween(int low, int high) { return int(QRandomGenerator::global()->bounded(low, high)); }

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

std::vector<EventRow> readList(const QString& path)
{
    EventList list;
    Settings settings;
    EventsFile(path, list, settings).load();
    return list.eventRows();
}

// The bytes a save of `rows` writes.
QByteArray fileOf(std::vector<EventRow> rows, const QString& scratch)
{
    EventList list;
    list.reset(std::move(rows));
    Settings settings = Settings::defaults();
    EventsFile(scratch, list, settings).save();
    return readFile(scratch);
}

class ManyWritersTest : public AppFixture {
protected:
    void SetUp() override
    {
        std::vector<EventRow> rows;
        for (int i = 1; i <= 6; ++i)
            rows.push_back({"Friday : Weekly", "0", "base " + std::to_string(i), "N"});
        rows.push_back({"10-03-2026", "0", "today 1", "N"});  // marked pending at the start
        rows.push_back({"10-03-2026", "0", "today 2", "N"});
        writeEvents(eventsFileWith(rows));
        start();
        program->acceptCommands(locks.path());
        QObject::connect(&ctx->events, &EventList::wasReset, [this] { checkShownList(); });
    }

    // A list on screen is a whole one: never fewer rows than the start's, none without its texts.
    void checkShownList()
    {
        if (ctx->events.scanCount() < 8)
            faults.push_back("a list of " + std::to_string(ctx->events.scanCount()) +
                             " rows shown");
        for (int r = 0; r < ctx->events.scanCount(); ++r) {
            const EventRow& row = ctx->events.row(r);
            if (!row.isBlank() && (row.dateText.empty() || row.description.empty()))
                faults.push_back("a cut row shown: " + row.dateText);
        }
    }

    void addedBy(const std::string& text)
    {
        std::lock_guard guard(addedLock);
        added.push_back(text);
    }

    void commandLoop()
    {
        for (int n = 1; !stopping; ++n) {
            const std::string text = "command " + std::to_string(n);
            const auto answer = askRunningCopy(
                {locks.path()}, {"--add", "once", "2027-01-01", QString::fromStdString(text)}, {});
            if (answer && answer->exitCode == kExitOk)
                addedBy(text);
        }
    }

    // The file as it is now with one event more, as another program would write it.
    QByteArray withOneMore(const std::string& dateText, const std::string& description) const
    {
        std::vector<EventRow> rows = readList(eventsPath());
        rows.push_back({dateText, "0", description, "N"});
        return fileOf(std::move(rows), scratch.filePath("outside.dat"));
    }

public:  // the acts, timed by the test
    // A sync tool: reads the file, adds its event and puts the new file in place by rename.
    void replaceByRename()
    {
        if (inPlaceWriting)
            return;
        const std::string text = "renamed " + std::to_string(++renames);
        writeWholeFile(eventsPath(), withOneMore("Monday : Weekly", text));
        addedBy(text);
    }

    // A slow copy: the new file is written in place, in two parts with a pause between them.
    void writeInPlace()
    {
        if (inPlaceWriting)
            return;
        const std::string text = "in place " + std::to_string(++inPlaceWrites);
        const QByteArray content = withOneMore("Tuesday : Weekly", text);
        auto file = std::make_shared<QFile>(eventsPath());
        if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
            return faults.push_back("the in-place writer could not open the file");
        inPlaceWriting = true;
        const qsizetype cut = randomBetween(1, int(content.size()));
        file->write(content.left(cut));
        file->flush();
        const ino_t inode = inodeOf(eventsPath());
        QTimer::singleShot(randomBetween(50, 700), [this, file, content, cut, inode, text] {
            if (inodeOf(eventsPath()) != inode)
                faults.push_back("saved over a file being written");
            file->write(content.mid(cut));
            file->close();
            addedBy(text);
            inPlaceWriting = false;
        });
    }

    // The description editor opened on a base event, held open a while, then "Done".
    void editOne()
    {
        if (QApplication::activeModalWidget() || editing)
            return;
        const int row = ctx->events.findRow(
            -1, [](const EventRow& r) { return r.description.rfind("base ", 0) == 0; });
        if (row < 0)
            return;
        editing = true;
        const std::string from = ctx->events.row(row).description;
        const std::string to = "edited " + std::to_string(++edits);
        auto* grid = child<QTableView>(form(), "sgEventList");
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QTimer::singleShot(randomBetween(100, 900), [this, to] {
            EventEditDialog& editor = program->windows().eventEdit();
            child<OneLineTextEdit>(editor, "MemoEventEdit")->setText(QString::fromStdString(to));
            child<QPushButton>(editor, "btnDone")->click();
        });
        child<QPushButton>(form(), "btnEdit")->click();  // returns once the editor closed
        edited[from] = to;
        editing = false;
    }

    // A pending event shown in the still-pending window and discarded there.
    void answerOne()
    {
        const int row = ctx->events.findRow(-1, [](const EventRow& r) { return r.isPending(); });
        if (row < 0)
            return;
        const std::string description = ctx->events.row(row).description;
        scheduler().showPendingRow(row);
        child<QPushButton>(pending(), "btnDiscard")->click();
        discarded.push_back(description);
    }

protected:
    QTimer* every(int lowMs, int highMs, void (ManyWritersTest::*act)())
    {
        auto* timer = new QTimer(&owner);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [this, timer, lowMs, highMs, act] {
            if (stopping)
                return;
            (this->*act)();
            timer->start(randomBetween(lowMs, highMs));
        });
        timer->start(randomBetween(lowMs, highMs));
        return timer;
    }

    QTemporaryDir locks, scratch;
    QObject owner;
    std::atomic<bool> stopping = false;
    bool inPlaceWriting = false, editing = false;
    int renames = 0, inPlaceWrites = 0, edits = 0;
    std::mutex addedLock;
    std::vector<std::string> added, discarded, faults;
    std::map<std::string, std::string> edited;
};

TEST_F(ManyWritersTest, NothingAnyWriterAddedEditedOrAnsweredIsLost)
{
    std::atomic<bool> commandsEnded = false;
    std::thread commands([this, &commandsEnded] {
        commandLoop();
        commandsEnded = true;
    });
    every(100, 300, &ManyWritersTest::replaceByRename);
    every(200, 900, &ManyWritersTest::writeInPlace);
    every(300, 1500, &ManyWritersTest::editOne);
    every(2000, 6000, &ManyWritersTest::answerOne);
    waitUntil([] { return false; }, runSeconds() * 1000);
    stopping = true;
    // the last command is answered by this thread's event loop
    ASSERT_TRUE(waitUntil([&commandsEnded] { return commandsEnded.load(); }, 10000));
    commands.join();
    ASSERT_TRUE(waitUntil([this] { return !inPlaceWriting; }, 5000));
    // the program reads the writers' last file, with nothing of its own left unsaved
    ASSERT_TRUE(waitUntil(
        [this] { return !ctx->eventsFile.changedOnDisk() && !ctx->eventsFile.hasUnsavedChanges(); },
        15000));

    std::map<std::string, int> stored;
    for (const EventRow& row : readList(eventsPath()))
        ++stored[row.description];
    for (const std::string& text : added)
        EXPECT_EQ(stored[text], 1) << text;
    for (const auto& [from, to] : edited) {
        EXPECT_EQ(stored[from], 0) << from;
        EXPECT_EQ(stored[to], 1) << to;
    }
    for (const EventRow& row : readList(eventsPath())) {
        if (std::find(discarded.begin(), discarded.end(), row.description) != discarded.end()) {
            EXPECT_FALSE(row.isPending()) << row.description;
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_TRUE(platform.messageTexts().isEmpty())
        << platform.messageTexts().join(" | ").toStdString();
    std::printf("added %zu (%d renamed, %d in place), edited %zu, answered %zu\n", added.size(),
                renames, inPlaceWrites, edited.size(), discarded.size());
    EXPECT_GT(renames, 10);
    EXPECT_GT(inPlaceWrites, 5);
}

}  // namespace
