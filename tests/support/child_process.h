#pragma once

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace vorundix::test {

// Runs a check in a forked child, so that what it changes about its process (user, limits,
// locks) stays there. True when the child reports success.
inline bool runInChild(const std::function<bool()>& check)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(check() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Root writes through any permission bits; become an ordinary user for permission checks.
inline bool dropRootIfNeeded()
{
    constexpr uid_t kNobody = 65534;
    if (geteuid() != 0)
        return true;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

}  // namespace vorundix::test
