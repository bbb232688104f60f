/* The check of the ngspice version harmonode.cm is loaded by (see the header). */
#define _GNU_SOURCE
#include "NgspiceVersionCheck.h"

#include <stdio.h>
#include <string.h>

static const char notice[] = "Please file your bug-reports at ";
enum { longest_version = 32, widest_padding = 16 };

/* The first place from which the notice's text follows, or NULL. */
static const char* find_notice(const char* from, const char* end)
{
    const size_t length = sizeof notice - 1;
    while ((size_t)(end - from) >= length) {
        const char* first = memchr(from, notice[0], (size_t)(end - from) - length + 1);
        if (first == NULL) return NULL;
        if (memcmp(first, notice, length) == 0) return first;
        from = first + 1;
    }
    return NULL;
}

/* A version text: a digit first, then digits and dots, NUL-terminated within the block. */
static int copy_version(const char* text, const char* end, char* version, size_t version_size)
{
    size_t length = 0;
    if (text >= end || *text < '0' || *text > '9') return 0;
    while (text + length < end && text[length] != '\0') {
        char c = text[length];
        if (!((c >= '0' && c <= '9') || c == '.') || ++length >= longest_version) return 0;
    }
    if (text + length >= end || length >= version_size) return 0;
    memcpy(version, text, length);
    version[length] = '\0';
    return 1;
}

int harmonode_ngspice_version_in(const char* block, size_t size, char* version, size_t version_size)
{
    const char* end = block + size;
    const char* found = find_notice(block, end);
    while (found != NULL) {
        /* The text after the notice's NUL and the alignment padding that follows it. */
        const char* after = memchr(found, '\0', (size_t)(end - found));
        const char* before = found;
        int padding;
        if (after != NULL) {
            for (padding = 0; after < end && *after == '\0' && padding < widest_padding; ++padding)
                ++after;
            if (copy_version(after, end, version, version_size)) return 1;
        }
        /* The text before the notice, after its own NUL and padding. */
        for (padding = 0; before > block && before[-1] == '\0' && padding < widest_padding;
             ++padding)
            --before;
        if (padding > 0) {
            const char* start = before - 1;
            while (start > block && start[-1] != '\0' && before - start < longest_version) --start;
            if (copy_version(start, end, version, version_size)) return 1;
        }
        found = find_notice(found + 1, end);
    }
    return 0;
}

/* The leading number of a version text ("44" of "44.2"). */
static long major_of(const char* version)
{
    long major = 0;
    for (; *version >= '0' && *version <= '9' && major < 100000; ++version)
        major = major * 10 + (*version - '0');
    return major;
}

int harmonode_same_ngspice_major(const char* built_for, const char* running)
{
    return major_of(built_for) == major_of(running);
}

#if defined(__linux__) && defined(HARMONODE_NGSPICE_BUILT_FOR)
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

/* Defined by ngspice's dlmain.c, compiled into this library: the number of devices ngspice
 * takes from the table it is handed. */
extern int cmDEVicesCNT;

struct running_ngspice {
    const void* own_base;
    char version[longest_version];
    int found;
};

static int look_into(struct dl_phdr_info* object, size_t info_size, void* data)
{
    struct running_ngspice* running = data;
    int segment;
    (void)info_size;
    if ((const void*)object->dlpi_addr == running->own_base) return 0;
    for (segment = 0; segment < object->dlpi_phnum; ++segment) {
        const ElfW(Phdr)* header = &object->dlpi_phdr[segment];
        /* conf.c's texts are writable arrays: initialised data, read from the file. */
        if (header->p_type != PT_LOAD || !(header->p_flags & PF_W) || header->p_filesz == 0)
            continue;
        if (harmonode_ngspice_version_in((const char*)(object->dlpi_addr + header->p_vaddr),
                                         header->p_filesz, running->version,
                                         sizeof running->version)) {
            running->found = 1;
            return 1;
        }
    }
    return 0;
}

/* Runs when ngspice opens the library, before it asks for the device table. */
__attribute__((constructor)) static void check_ngspice_version(void)
{
    static const char built_for[] = HARMONODE_NGSPICE_BUILT_FOR;
    struct running_ngspice running = {NULL, "", 0};
    Dl_info own;
    if (dladdr(notice, &own) != 0) running.own_base = own.dli_fbase;
    dl_iterate_phdr(look_into, &running);
    /* An ngspice whose version cannot be read is trusted: the package's pin chose it. */
    if (!running.found || harmonode_same_ngspice_major(built_for, running.version)) return;
    fprintf(stderr,
            "harmonode.cm: built for ngspice %s, loaded by ngspice %s: the harmonode model is "
            "left out; install the harmonode package made for ngspice %s (or build "
            "harmonode.cm against its source)\n",
            built_for, running.version, running.version);
    cmDEVicesCNT = 0;
}
#endif
