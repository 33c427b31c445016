/*
 * Builds the AppError texts the program raises for a bad integer, range, write, list-index or date
 * failure, setting the given text, path or index into fixed wording.
 */
#include "platform/app_error.h"

namespace vorundix {

AppError invalidIntegerError(const std::string& text)
{
    return AppError("'" + text + "' is not a valid integer value");
}

AppError rangeCheckError() { return AppError("Range check error"); }

AppError writeError(const std::string& path) { return AppError("Unable to write to " + path); }

AppError listIndexError(int index)
{
    // For example, listIndexError(5) gives "List index out of bounds (5)".
    return AppError("List index out of bounds (" + std::to_string(index) + ")");
}

AppError dateEncodeError() { return AppError("Invalid argument to date encode"); }

}  // namespace vorundix
