// The loops that take every sample through every harmonic, built twice where the system
// picks a function's build when the program loads (GNU/Linux on x86-64): for processors
// with AVX (four doubles a vector register, not two) and for any other. Both builds do
// the same additions and multiplications in the same order (no fused multiply-add:
// -ffp-contract=off, and AVX has none), so they give the same bits on every machine.
#ifndef HARMONODE_HOSTS_SPECTRUM_VECTORCLONES_H
#define HARMONODE_HOSTS_SPECTRUM_VECTORCLONES_H

// A sanitized build keeps one: the loader resolves the choice before the sanitizer's
// runtime has started, which ThreadSanitizer does not survive.
#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define HARMONODE_VECTOR_CLONES __attribute__((target_clones("avx", "default")))
#else
#define HARMONODE_VECTOR_CLONES
#endif

#endif
