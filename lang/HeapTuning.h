#pragma once

// Sets up the C library's heap for a large database, before anything else allocates much.
//
// Loading years of tasks builds tens of megabytes of small objects at once. Each fresh 4 KB page costs a
// page fault, and in a virtual machine a fault can cost 10 µs or more, so a first load spent
// about as long faulting pages in as it did reading the file. The heap is made to grow in one
// large step marked for transparent huge pages, where one fault brings in 2 MB. Freed memory stays
// in the heap for the next load or save rather than going back to the system and faulting in
// again. Where the system or the C library offers none of this, nothing changes.
void PrepareHeapForLargeData();

// Gives the pages of freed heap memory back to the system, in every thread's heap. The set-up above
// keeps freed memory for reuse, which suits the load; after large passing work that is not
// repeated soon (a backup's archive built in memory) that memory would otherwise stay resident for
// the rest of the session. Takes a few milliseconds.
void ReleaseFreeHeapMemory();

// Ends the set-up for the load once the start-up is over: what is free now goes back to the
// system, and from now on a heap whose free top grows beyond a few megabytes gives it back when
// freed. Without this, the heap of a thread that built something large (a backup's archive) kept
// it for the rest of the session, as the C library trims a thread's heap only from the top.
void SettleHeapAfterStartUp();
