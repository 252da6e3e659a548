/*
 * Loads a helper shared library with dlopen, calls its exported thrower and checks that the
 * quillon::NotSupported it throws is caught by type here, with its slot intact.
 */
#include <dlfcn.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "NotSupported.h"

TEST(NotSupported, IsCaughtByTypeWhenThrownFromALoadedLibrary)
{
    const QByteArray path = (QCoreApplication::applicationDirPath() + "/libquillon_test_thrower.so").toLocal8Bit();
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so the catch by type must
    // still match across the boundary.
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Thrower = void (*)(int);
    auto thrower = reinterpret_cast<Thrower>(dlsym(library, "quillon_test_throw_not_supported"));
    ASSERT_NE(thrower, nullptr);

    // -2 is left in place if the exception escapes the typed handler into the catch-all.
    int caughtSlot = -2;
    try {
        thrower(87);
    } catch (const quillon::NotSupported& error) {
        caughtSlot = error.slot();
    } catch (...) {
    }
    EXPECT_EQ(caughtSlot, 87);
    dlclose(library);
}
