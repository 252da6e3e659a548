/*
 * Exported C entry point, found by the test through dlsym, that throws quillon::NotSupported
 * carrying the given slot.
 */
#include "NotSupported.h"

extern "C" __attribute__((visibility("default"))) void quillon_test_throw_not_supported(int slot)
{
    throw quillon::NotSupported(slot);
}
