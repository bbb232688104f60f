// Counting the heap the process uses while a piece of work runs. The bench program brings
// its own malloc family (HeapCounter.c), which hands every request to the C library's
// allocator and, while counting is on, adds up the bytes of the blocks handed out and
// takes back those of the blocks returned. Everything that allocates goes through it:
// operator new, the C library's file buffers, the table's arrays (from the heap, or
// mapped from the system when they are large: writable mappings count too).
#ifndef HARMONODE_BENCH_HEAPCOUNTER_H
#define HARMONODE_BENCH_HEAPCOUNTER_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Nonzero when this build counts (glibc); elsewhere nothing is counted.
int heap_counter_available(void);
// Starts counting from zero.
void heap_counter_start(void);
// Stops counting; returns the highest number of bytes in use above the start.
long long heap_counter_stop(void);

#ifdef __cplusplus
}
#endif

#endif
