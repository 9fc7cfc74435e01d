#pragma once
// The porting layer's error kinds. Every message is the system's own text, shown as is;
// argument names and values are kept apart so callers and tests can read them.
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// General error: a message and an optional cause (the exception that led to it).
class Error : public std::runtime_error {
public:
    explicit Error(std::string message, std::exception_ptr cause = nullptr)
        : std::runtime_error(std::move(message)), cause_(std::move(cause)) {}
    const std::string Message() const { return what(); }
    // The exception that led to this one, or null.
    const std::exception_ptr& Cause() const { return cause_; }

private:
    std::exception_ptr cause_;
};

// The message of `e` followed by those of the errors that led to it, each after " ---> ", so a
// logged failure says why it happened ("保存/idbfs/murel/data.Murel 失败 ---> ... disk is full").
inline std::string WithCauses(const std::exception& e) {
    std::string text = e.what();
    const auto* err = dynamic_cast<const Error*>(&e);
    std::exception_ptr cause = err ? err->Cause() : nullptr;
    for (int depth = 0; cause && depth < 16; ++depth) {
        try {
            std::rethrow_exception(cause);
        } catch (const std::exception& c) {
            text += " ---> ";
            text += c.what();
            const auto* next = dynamic_cast<const Error*>(&c);
            cause = next ? next->Cause() : nullptr;
        } catch (...) {
            cause = nullptr;
        }
    }
    return text;
}

class IOError : public Error {
public:
    using Error::Error;
};

class NotSupportedError : public Error {
public:
    using Error::Error;
};

// Argument error: a message and, when known, the name of the argument it is about.
class ArgumentError : public Error {
public:
    explicit ArgumentError(std::string message, std::string paramName = {}, std::exception_ptr cause = nullptr)
        : Error(std::move(message), std::move(cause)), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// A required argument was absent. The message is the argument name unless one is given.
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName, std::string message = {}, std::exception_ptr cause = nullptr)
        : ArgumentError(message.empty() ? paramName : std::move(message), paramName, std::move(cause)) {}
};

// An argument outside its allowed range; carries the offending value as text when known.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    ArgumentOutOfRangeError(std::string paramName, std::optional<std::string> actualValue = std::nullopt,
                            std::string message = {}, std::exception_ptr cause = nullptr)
        : ArgumentError(message.empty() ? paramName : std::move(message), paramName, std::move(cause)),
          actualValue_(std::move(actualValue)) {}
    ArgumentOutOfRangeError(std::string paramName, std::int64_t actualValue, std::string message = {})
        : ArgumentOutOfRangeError(std::move(paramName), std::to_string(actualValue), std::move(message)) {}
    const std::optional<std::string>& ActualValue() const { return actualValue_; }

private:
    std::optional<std::string> actualValue_;
};

// An index outside a sequence.
class IndexError : public Error {
public:
    using Error::Error;
};

}  // namespace engine
