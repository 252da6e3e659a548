/*
 * Owns one dlopen handle, which moves between objects and is closed on destruction unless
 * keepLoaded dropped it. The load function chooses where to look from the name's shape. RTLD_NOW
 * resolves every symbol at load, so a missing dependency fails here rather than at a first call.
 * RTLD_LOCAL keeps the library's symbols out of the global scope that programSymbol searches.
 */
#include "platform/library/SharedLibrary.h"

#include "platform/folders/Folders.h"

#include <dlfcn.h>

#include <filesystem>
#include <utility>

namespace platform {

SharedLibrary SharedLibrary::load(const std::string& name)
{
    SharedLibrary library;
    if (name.empty()) {
        library.m_error = "no library name";
        return library;
    }
    const std::string programFolderPath = programFolder().toStdString();
    const std::filesystem::path path(name);
    if (name.find('/') == std::string::npos) {
        const std::filesystem::path besideProgram = std::filesystem::path(programFolderPath) / name;
        std::error_code error;
        // The error_code form means a failed existence check does not throw; it simply falls
        // through to the loader's own search.
        if (!programFolderPath.empty() && std::filesystem::exists(besideProgram, error))
            library.m_handle = dlopen(besideProgram.c_str(), RTLD_NOW | RTLD_LOCAL);
        // Also reached when the copy beside the program exists but fails to load.
        if (!library.m_handle)
            library.m_handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else if (path.is_absolute()) {
        library.m_handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else if (!programFolderPath.empty()) {
        // A relative path starts at the program's folder, never at the working folder.
        library.m_handle = dlopen((std::filesystem::path(programFolderPath) / path).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // When no dlopen was attempted (a relative path with an empty program folder), the fallback
    // message is used if dlerror has none.
    if (!library.m_handle) {
        const char* error = dlerror();
        library.m_error = error ? error : "library not loaded: " + name;
    }
    return library;
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_error(std::move(other.m_error))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    // Without this check a self-move would close the handle and then keep it.
    if (this != &other) {
        if (m_handle)
            dlclose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void* SharedLibrary::symbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

void* SharedLibrary::programSymbol(const char* name)
{
    // RTLD_DEFAULT searches the global scope: the program and any libraries loaded with
    // RTLD_GLOBAL.
    return name ? dlsym(RTLD_DEFAULT, name) : nullptr;
}

}  // namespace platform
