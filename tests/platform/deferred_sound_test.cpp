// The sound output found on another thread: the first sound does not wait for it, and what was
// asked for meanwhile plays once it is there.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <future>
#include <thread>

#include "platform/deferred_sound.h"
#include "tests/support/app_fixture.h"

using namespace vorundix;
using vorundix::test::waitUntil;

namespace {

struct Played {
    QStringList files;
    int stops = 0;
};

class RecordingPlayer : public WavePlayer {
public:
    explicit RecordingPlayer(Played& played) : m_played(played) {}
    void play(const QString& file) override { m_played.files << file; }
    void stop() override { ++m_played.stops; }

private:
    Played& m_played;
};

// Counts a finder's thread as ended when the thread goes, after what it sent back is queued.
struct ThreadEnd {
    std::atomic<int>* ended = nullptr;
    ~ThreadEnd()
    {
        if (ended)
            ++*ended;
    }
};

// A finder held until the test lets it go, as a slow module load would be.
class HeldFinder {
public:
    std::function<PlayerMaker()> finder(Played& played, bool hasOutput = true)
    {
        return [this, &played, hasOutput]() -> PlayerMaker {
            ++calls;
            thread_local ThreadEnd end;
            end.ended = &ended;
            m_released.wait();
            if (!hasOutput)
                return {};
            return [&played] { return std::make_unique<RecordingPlayer>(played); };
        };
    }
    void release() { m_release.set_value(); }
    // True once every finder started has answered on the test's thread: their threads have
    // ended, and a call queued after that has had its turn.
    bool answered()
    {
        if (!waitUntil([this] { return calls > 0 && ended == calls; }))
            return false;
        QObject context;
        bool turned = false;
        QMetaObject::invokeMethod(
            &context, [&turned] { turned = true; }, Qt::QueuedConnection);
        return waitUntil([&turned] { return turned; });
    }
    std::atomic<int> calls = 0;
    std::atomic<int> ended = 0;

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
};

TEST(DeferredSoundTest, TheLatestRequestPlaysOnceTheOutputIsFound)
{
    const struct {
        const char* name;
        QStringList asked;
        QStringList played;
    } cases[] = {
        {"one sound", {"a.wav"}, {"a.wav"}},
        {"a second request replaces the first", {"a.wav", "b.wav"}, {"b.wav"}},
        {"an empty name takes the request back", {"a.wav", ""}, {}},
    };
    for (const auto& c : cases) {
        Played played;
        HeldFinder held;
        DeferredSound output(held.finder(played));
        for (const QString& file : c.asked)
            output.play(file);  // returns while the finder is still held
        EXPECT_TRUE(played.files.isEmpty()) << c.name;
        held.release();
        ASSERT_TRUE(held.answered()) << c.name;
        EXPECT_EQ(played.files, c.played) << c.name;
        EXPECT_EQ(held.calls, 1) << c.name;  // looked for once, however often asked
    }
}

TEST(DeferredSoundTest, OnceFoundEverySoundStopsTheLastAndPlaysAtOnce)
{
    Played played;
    HeldFinder held;
    held.release();
    DeferredSound output(held.finder(played));
    output.play("a.wav");
    ASSERT_TRUE(waitUntil([&] { return played.files.size() == 1; }));
    output.play("b.wav");
    EXPECT_EQ(played.files, (QStringList{"a.wav", "b.wav"}));
    EXPECT_EQ(played.stops, 1);
    output.play("");
    EXPECT_EQ(played.files.size(), 2);
    EXPECT_EQ(played.stops, 2);
}

TEST(DeferredSoundTest, WithoutAnOutputTheNextSoundLooksAgain)
{
    Played played;
    HeldFinder held;
    held.release();
    DeferredSound output(held.finder(played, false));
    output.play("a.wav");
    ASSERT_TRUE(waitUntil([&] { return held.calls == 1; }));
    ASSERT_TRUE(held.answered());
    output.play("b.wav");
    EXPECT_TRUE(waitUntil([&] { return held.calls == 2; }));
    EXPECT_TRUE(played.files.isEmpty());
}

// Loading the module slows the thread that paints: the window that asked for the sound is
// painted first.
TEST(DeferredSoundTest, TheOutputIsLookedForOnceTheWindowHasPainted)
{
    class Window : public QWidget {
    public:
        std::atomic<bool> painted = false;

    protected:
        void paintEvent(QPaintEvent*) override { painted = true; }
    } window;
    std::atomic<bool> paintedFirst = false;
    std::atomic<bool> looked = false;
    DeferredSound output([&]() -> PlayerMaker {
        paintedFirst = window.painted.load();
        looked = true;
        return {};
    });
    window.show();
    output.play("a.wav");
    ASSERT_TRUE(waitUntil([&] { return window.painted.load(); }));
    ASSERT_TRUE(waitUntil([&] { return looked.load(); }));
    EXPECT_TRUE(paintedFirst);
}

// Ending the run while the module still loads neither waits forever nor plays afterwards.
TEST(DeferredSoundTest, GoneBeforeTheOutputIsFound)
{
    Played played;
    HeldFinder held;
    auto output = std::make_unique<DeferredSound>(held.finder(played));
    output->play("a.wav");
    ASSERT_TRUE(waitUntil([&] { return held.calls == 1; }));  // the module loads
    std::jthread loaded([&held] { held.release(); });         // while the output goes
    output.reset();                                           // joins the finder
    ASSERT_TRUE(held.answered());                             // what it found came back to nobody
    EXPECT_TRUE(played.files.isEmpty());
}

}  // namespace
