// An input read within the machine's memory: running out of memory while a file is read
// (or worked on) ends the program with one line naming the file, what it was read as and
// its size, and status 2, never as "std::bad_alloc" without a name.
//
//     const Waveform wave = within_memory(path, "a waveform", [&] { return read(path); });
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_MEMORYSHORTAGE_H
#define HARMONODE_HOSTS_PROGRAM_KIT_MEMORYSHORTAGE_H

#include "hosts/program_kit/HostError.h"

#include <new>
#include <string>

namespace program_kit {

// "PATH: not enough memory to read it as WHAT (SIZE)"; the doing given instead of "read
// it as" for work on a file already read ("fit it").
std::string memory_shortage_text(const std::string& path, const std::string& what,
                                 const std::string& doing = "read it as");

// The same as a usage error (status 2).
HostError memory_shortage(const std::string& path, const std::string& what,
                          const std::string& doing = "read it as");

template <class Work>
auto within_memory(const std::string& path, const std::string& what, Work&& work)
    -> decltype(work())
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw memory_shortage(path, what);
    }
}

}  // namespace program_kit

#endif
