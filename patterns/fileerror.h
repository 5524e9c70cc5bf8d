// The error a failed file operation raises.
#pragma once

#include <stdexcept>

// A failed file operation; what() is the text the user sees.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A pattern refused because it is larger than the board it would go on;
// what() says how large each is.
class PatternSizeError : public FileError {
public:
    using FileError::FileError;
};
