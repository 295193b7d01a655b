// Fresh memory for results that are about to be written.
//
// The pages the system hands out are faulted in one by one as they are first
// written, each fault a trip into the system: a few microseconds on a
// desktop, tens of them in a virtual machine, where the hundreds of
// megabytes of a computation at many analysis locations then cost more than
// the engine's whole run. Locking a range and unlocking it at once brings its
// pages in with one call. Where the system refuses (a working-set or lock
// limit), nothing changes: the pages come as they are written.
#pragma once

#include <cstddef>

// Brings in the pages of [first, first + bytes), the range left as it was.
void BringInPages(void* first, size_t bytes);
