#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorundix::test {

// A named pipe under the name of a file the program reads. A reader that waits on it after all
// is let go after a while by a writer that opens and closes the pipe: it reads an empty file,
// and the test fails rather than hangs.
class NamedPipe {
public:
    static constexpr std::chrono::seconds kPatience{5};

    explicit NamedPipe(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (mkfifo(m_path.constData(), 0600) != 0)
            throw std::runtime_error("cannot make the named pipe " + path.toStdString());
        m_guard = std::jthread([this](std::stop_token stop) { guard(stop); });
    }

    // Whether a reader was left waiting on the pipe and had to be let go.
    bool heldAReader() const { return m_heldAReader; }

private:
    void guard(std::stop_token stop)
    {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, kPatience, [] { return false; });
        while (!stop.stop_requested()) {
            // succeeds only while a reader has the pipe open
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_heldAReader = true;
                ::close(fd);
            }
            wake.wait_for(lock, stop, std::chrono::milliseconds(50), [] { return false; });
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_heldAReader{false};
    std::jthread m_guard;  // last: stopped before the rest goes
};

}  // namespace vorundix::test
