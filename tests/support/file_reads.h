#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <stdexcept>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vorundix::test {

// Counts the times any process opened a file to read it and closed it again: the sign that a
// reader has looked at the file, for a writer that must act while the reader waits.
class FileReads {
public:
    explicit FileReads(const QString& path) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd < 0 ||
            ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) < 0)
            throw std::runtime_error("cannot watch " + path.toStdString());
    }
    ~FileReads() { ::close(m_fd); }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    // Waits until the file has been read `count` times since the watch began; false when it
    // was not within `patience`.
    bool awaitReads(int count, std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (m_reads < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, int(left.count())) > 0)
                drain();
        }
        return true;
    }

private:
    void drain()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_CLOSE_NOWRITE)
                    ++m_reads;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int m_fd;
    int m_reads = 0;
};

}  // namespace vorundix::test
