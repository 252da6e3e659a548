#pragma once
// Loading shared libraries by name at run time and finding their exported functions.
#include <string>

namespace platform {

class SharedLibrary
{
public:
    // A bare file name ("libHearthkit.so") is looked up in the program's folder first, then where the
    // dynamic loader looks; an absolute path is used as it stands; a relative path with a '/' starts at the
    // program's folder (never at the working folder). Empty (with error()) when not loaded.
    static SharedLibrary load(const std::string& name);

    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    explicit operator bool() const { return isLoaded(); }
    const std::string& error() const { return m_error; }

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;
    template <typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

    // Keeps the library loaded for the rest of the process (for objects that live as long as it does).
    void keepLoaded() { m_handle = nullptr; }

    // The address of a symbol that the program (or a library loaded globally) exports, or null; for data
    // that a plug-in finds by name in the program that loaded it.
    static void* programSymbol(const char* name);

private:
    void* m_handle = nullptr;
    std::string m_error;
};

}  // namespace platform
