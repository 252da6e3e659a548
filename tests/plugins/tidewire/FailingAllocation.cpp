#include "FailingAllocation.h"

#include <dlfcn.h>

#include <cstddef>
#include <new>

namespace {

thread_local bool failNext = false;

using AllocationFunction = void* (*)(std::size_t);

}  // namespace

void testsupport::FailNextAllocationOnThisThread()
{
    failNext = true;
}

// Replaces the program's (and so its plug-ins') ordinary allocation, which the array and nothrow forms call too.
// Every allocation that is not told to fail is the one that would have run without this (the standard library's,
// or a sanitizer's), so that it still pairs with the matching release.
void* operator new(std::size_t size)
{
    if (failNext) {
        failNext = false;
        throw std::bad_alloc();
    }
    static const auto allocate = reinterpret_cast<AllocationFunction>(dlsym(RTLD_NEXT, "_Znwm"));
    return allocate(size);
}
