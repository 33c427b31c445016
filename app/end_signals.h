#pragma once

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace vorundix {

// SIGTERM (a logout, a shutdown), SIGINT and SIGHUP end the program as "Stop and Exit" does,
// without its question. The signal only writes a byte to a pipe; the end itself runs in the
// event loop, where saving is safe.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(std::function<void()> end, QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    std::function<void()> m_end;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[std::size(kSignals)] = {};
};

}  // namespace vorundix
