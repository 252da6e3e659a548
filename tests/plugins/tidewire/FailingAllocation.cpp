#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool failNext = false;

}  // namespace

void testsupport::FailNextAllocationOnThisThread()
{
    failNext = true;
}

// Replaces the program's (and so its plug-ins') ordinary allocation; the array, sized and nothrow forms call
// these.
void* operator new(std::size_t size)
{
    if (failNext) {
        failNext = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
