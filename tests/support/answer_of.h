#pragma once

#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace vorundix::test {

// The answer an asynchronous `call` gives its callback, the event loop running meanwhile; none
// when it did not come within `withinMs`.
template <class T, class Call>
std::optional<T> answerWithin(Call call, int withinMs)
{
    std::optional<T> answer;
    QEventLoop loop;
    call([&](const T& value) {
        answer = value;
        loop.quit();
    });
    QTimer::singleShot(withinMs, &loop, &QEventLoop::quit);
    if (!answer)
        loop.exec();
    return answer;
}

}  // namespace vorundix::test
