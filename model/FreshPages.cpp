/*
 * Brings a range's pages in by locking and at once unlocking it.
 */
#include "model/FreshPages.h"

#include <windows.h>

void BringInPages(void* first, size_t bytes)
{
    if (first != nullptr && bytes > 0 && ::VirtualLock(first, bytes))
        ::VirtualUnlock(first, bytes);
}
