/* A malloc family that counts, for the bench program only. The C library lets a program
 * replace malloc, free, calloc and realloc by its own (symbol interposition); these hand
 * every request on to the C library's own allocator under its internal names and count the
 * usable size of each block while counting is on. mmap and munmap are replaced as well,
 * since the library takes its large arrays straight from the system: a writable mapping
 * counts with its length until it is unmapped (inaccessible reservations count nothing).
 * The program is single-threaded while it counts, so plain variables do. */
#define _GNU_SOURCE
#include "bench/HeapCounter.h"

#include <stdlib.h> /* defines __GLIBC__ on the C library it names */

#if defined(__GLIBC__)

#include <errno.h>
#include <malloc.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void __libc_free(void* block);
extern void* __libc_memalign(size_t alignment, size_t size);

static int g_counting;
static long long g_in_use;
static long long g_peak;

static void count_given(void* block)
{
    if (!g_counting || block == NULL) return;
    g_in_use += (long long)malloc_usable_size(block);
    if (g_in_use > g_peak) g_peak = g_in_use;
}

static void count_returned(size_t usable)
{
    if (g_counting) g_in_use -= (long long)usable;
}

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    count_given(block);
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    count_given(block);
    return block;
}

void* realloc(void* block, size_t size)
{
    const size_t old_usable = block != NULL ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved != NULL || (block != NULL && size == 0)) count_returned(old_usable);
    count_given(moved);
    return moved;
}

void free(void* block)
{
    if (block == NULL) return;
    count_returned(malloc_usable_size(block));
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size)
{
    void* block = __libc_memalign(alignment, size);
    count_given(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = memalign(alignment, size);
    if (block == NULL) return ENOMEM;
    *result = block;
    return 0;
}

/* The writable mappings made while counting, by start and length. */
enum { kTrackedMappings = 64 };
static struct {
    void* start;
    size_t length;
} g_mappings[kTrackedMappings];

static void count_mapped(void* start, size_t length)
{
    if (!g_counting) return;
    for (int i = 0; i < kTrackedMappings; ++i) {
        if (g_mappings[i].start != NULL) continue;
        g_mappings[i].start = start;
        g_mappings[i].length = length;
        g_in_use += (long long)length;
        if (g_in_use > g_peak) g_peak = g_in_use;
        return;
    }
}

static void count_unmapped(void* start, size_t length)
{
    for (int i = 0; i < kTrackedMappings; ++i) {
        if (g_mappings[i].start != start || g_mappings[i].length != length) continue;
        g_mappings[i].start = NULL;
        if (g_counting) g_in_use -= (long long)length;
        return;
    }
}

void* mmap(void* start, size_t length, int protection, int flags, int descriptor, off_t offset)
{
    void* mapped = (void*)syscall(SYS_mmap, start, length, protection, flags, descriptor, offset);
    if (mapped != MAP_FAILED && (protection & PROT_WRITE) != 0) count_mapped(mapped, length);
    return mapped;
}

void* mmap64(void* start, size_t length, int protection, int flags, int descriptor, off_t offset)
{
    return mmap(start, length, protection, flags, descriptor, offset);
}

int munmap(void* start, size_t length)
{
    const int result = (int)syscall(SYS_munmap, start, length);
    if (result == 0) count_unmapped(start, length);
    return result;
}

int heap_counter_available(void)
{
    return 1;
}

void heap_counter_start(void)
{
    for (int i = 0; i < kTrackedMappings; ++i) g_mappings[i].start = NULL;
    g_in_use = 0;
    g_peak = 0;
    g_counting = 1;
}

long long heap_counter_stop(void)
{
    g_counting = 0;
    return g_peak;
}

#else

int heap_counter_available(void)
{
    return 0;
}
void heap_counter_start(void) {}
long long heap_counter_stop(void)
{
    return 0;
}

#endif
