// What every fuzz target shares: a memory ceiling for the library's allocations and the
// way an oracle that does not hold stops the run.
#ifndef HARMONODE_FUZZ_FUZZSUPPORT_H
#define HARMONODE_FUZZ_FUZZSUPPORT_H

#include <cstddef>

// The largest allocation the library may make under fuzzing, 64 KiB: 8192 rows per array,
// more than an input of at most 8 KiB can fill. A header or an archive record that claims
// more rows takes the library's out-of-memory path instead of exhausting the fuzzer's memory,
// and the arrays stay small enough for the sanitizer's fast allocator (large ones are
// mapped and unmapped one by one, which slows a run down twentyfold).
inline constexpr std::size_t kFuzzAllocationLimit = 64u * 1024u;

// Installs the allocation hook that refuses anything above kFuzzAllocationLimit (and the
// planned allocation fault, below).
void limit_allocations();

// Plans one fault for the coming operations: the nth operation that can fail (counted over
// the file layer's opens, reads and closes and the library's allocations, in the order they
// happen) fails, the way a failing disk or an exhausted heap would; 0 plans none. Planning
// again starts the count afresh. The file layer's fault hook is installed only while a
// fault is planned.
void plan_fault(unsigned nth);
// True when the planned fault has happened since it was planned.
bool fault_happened();

// An oracle that does not hold: prints what was expected and aborts, which libFuzzer
// records as a finding together with the input.
[[noreturn]] void oracle_failed(const char* expectation, const char* file, int line);

#define FUZZ_EXPECT(condition) \
    ((condition) ? static_cast<void>(0) : oracle_failed(#condition, __FILE__, __LINE__))

#endif
