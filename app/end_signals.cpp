/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of the end function from the Qt event loop. The
 * handler only writes one byte to a pipe whose write end sits in a global; a socket notifier on
 * the read end drains the pipe and calls m_end. The destructor puts the earlier handlers back
 * before closing the pipe.
 */
#include "app/end_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace vorundix {

namespace {

int g_signalPipe = -1;  // the write end, for the handler; one program per process

void onSignal(int)
{
    // errno is kept and restored, as the write may change it under the interrupted code.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe, &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> end, QObject* parent)
    : QObject(parent), m_end(std::move(end))
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_signalPipe = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(m_pipe[0], bytes, sizeof(bytes)) > 0) {
        }
        m_end();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &m_previous[i]);
}

EndSignals::~EndSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
    g_signalPipe = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

}  // namespace vorundix
