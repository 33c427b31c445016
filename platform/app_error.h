#pragma once

#include <stdexcept>
#include <string>

namespace vorundix {

// An error that ends the handler that raised it; its text is shown to the user as it stands.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

AppError invalidIntegerError(const std::string& text);  // "'%s' is not a valid integer value"
AppError rangeCheckError();                             // "Range check error"
AppError writeError(const std::string& path);           // "Unable to write to %s"
AppError listIndexError(int index);                     // "List index out of bounds (%d)"
AppError dateEncodeError();                             // "Invalid argument to date encode"

}  // namespace vorundix
