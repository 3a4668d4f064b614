#pragma once

#include <QString>

#include <optional>
#include <utility>

// A classic runtime error: a number the messages show and a Spanish description.
struct VbError {
    int number = 0;
    QString description;

    // "<description> Error <number>", the form the program's messages show.
    QString message() const;

    // The standard description of a known number (an unknown number gets a generic text).
    static VbError fromNumber(int number);
    // A known number with a description of our own, for a clearer message.
    static VbError withText(int number, const QString& description);
};

namespace vberr {
constexpr int kOutOfMemory = 7;
constexpr int kFileNotFound = 53;
constexpr int kDeviceUnavailable = 68;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kInvalidPropertyValue = 380;
constexpr int kInvalidPicture = 481;
constexpr int kPrinterError = 482;
constexpr int kCancel = 32755;
}  // namespace vberr

// A value or the error that prevented it. Every service returns one of these, so a caller
// either steps over the failure:      if (auto pic = LoadPicture(path)) use(*pic);
// or jumps to its single failure path: auto pic = LoadPicture(path); if (!pic) return fail(pic.error());
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(VbError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    T valueOr(T fallback) const { return ok() ? *m_value : std::move(fallback); }

    // Only meaningful when !ok().
    const VbError& error() const { return *m_error; }

private:
    std::optional<T> m_value;
    std::optional<VbError> m_error;
};

// Success or an error, for operations without a value. A default Status is success.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(VbError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const VbError& error() const { return *m_error; }

private:
    std::optional<VbError> m_error;
};
