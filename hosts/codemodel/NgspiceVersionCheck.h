/* harmonode.cm fits the structure layouts of the one ngspice major version it is built
 * for. Loaded by another, it would hand that ngspice device tables of the wrong shape and
 * crash it at the first harmonode device. So when the library is loaded it reads the
 * version of the ngspice it is in and, where the major versions differ, says so in one
 * line and offers ngspice no devices at all.
 *
 * The version is ngspice's own version text (conf.c's Spice_Version, what `ngspice -v`
 * prints), found in the loaded ngspice's initialised data beside its bug-report notice,
 * which conf.c defines next to it: the program and libngspice both hold the pair. */
#ifndef HARMONODE_NGSPICE_VERSION_CHECK_H
#define HARMONODE_NGSPICE_VERSION_CHECK_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Finds ngspice's version text in a block of its initialised data: the short text of
 * digits and dots ("39", "44.2") just after or just before the bug-report notice. Copies it
 * into version (NUL-terminated) and returns 1, or returns 0 where the block holds none. */
int harmonode_ngspice_version_in(const char* block, size_t size, char* version,
                                 size_t version_size);

/* 1 where two ngspice version texts name the same major version (39 and 39.3). */
int harmonode_same_ngspice_major(const char* built_for, const char* running);

#ifdef __cplusplus
}
#endif

#endif
