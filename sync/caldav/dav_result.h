#pragma once

#include <QString>

namespace vorundix {

// How a request to the calendar server ended. `Changed` is a 412: someone else changed or
// removed the resource since its etag was read, so the caller plans again instead of failing.
enum class DavOutcome { Done, Changed, Failed };

template <class T>
struct DavResult {
    DavOutcome outcome = DavOutcome::Failed;
    T value{};
    QString error;       // why it failed, for the user; never holds the password
    int httpStatus = 0;  // 0 when no answer came
    bool ok() const { return outcome == DavOutcome::Done; }
};

template <class T>
DavResult<T> davDone(T value, int httpStatus)
{
    return {DavOutcome::Done, std::move(value), {}, httpStatus};
}

template <class T>
DavResult<T> davFailed(QString error, int httpStatus)
{
    return {DavOutcome::Failed, T{}, std::move(error), httpStatus};
}

}  // namespace vorundix
