#pragma once
// The test program's own operator new, which can be told to fail: the next allocation on the calling thread
// throws std::bad_alloc, as when the machine is out of memory; every other allocation is the system's.
namespace testsupport {

void FailNextAllocationOnThisThread();

}  // namespace testsupport
