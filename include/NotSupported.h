#pragma once
// The exceptions of the data sources. Every library and plug-in includes this one definition; the types carry
// default visibility so that a catch in one shared object matches a throw in another, even when the shared
// object itself is built with hidden visibility.
#include <exception>
#include <string>

namespace quillon {

// An operation that the current data source does not support. `slot()` is its position in the data-source
// interface (or -1 when the operation has none, such as a reader's own operation).
class __attribute__((visibility("default"))) NotSupported : public std::exception
{
public:
    explicit NotSupported(int slot = -1)
        : m_slot(slot), m_text("operation not supported (slot " + std::to_string(slot) + ")")
    {
    }
    int slot() const noexcept { return m_slot; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    int m_slot;
    std::string m_text;
};

// A file that an operation needs does not exist.
class __attribute__((visibility("default"))) FileNotFound : public std::exception
{
public:
    explicit FileNotFound(std::string path) : m_text("file not found: " + path), m_path(std::move(path)) {}
    const std::string& path() const noexcept { return m_path; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
    std::string m_path;
};

}  // namespace quillon
