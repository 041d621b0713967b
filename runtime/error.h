#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// Errors the layer raises; the application's standard error handling shows
// their message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConvertError : public Error {
public:
    using Error::Error;
};

// A number that cannot take a step without leaving 32 bits.
class OverflowError : public Error {
public:
    using Error::Error;
};

class FileError : public Error {
public:
    using Error::Error;
};

} // namespace runtime
