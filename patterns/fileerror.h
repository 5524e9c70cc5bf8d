// The error a failed file operation raises.
#pragma once

#include <stdexcept>

// A failed file operation; what() is the text the user sees.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
