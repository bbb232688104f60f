// What a program leaves behind when SIGINT (Ctrl-C) or SIGTERM ends it midway: nothing.
// Its temporary files and private folders are named here while they exist; the signal
// removes them and ends the program with 128 + the signal's number (130, 143), as a shell
// reports a program a signal ended. A set of files being put in place (OutputSet.h) holds
// the signal off until every file is in place or every target is back as it was, so a
// target is always the old file or the new one.
//
// The signal's handler only wakes a thread of the program's own, which does the removal:
// removing a folder is no work for a signal handler.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_INTERRUPTCLEANUP_H
#define HARMONODE_HOSTS_PROGRAM_KIT_INTERRUPTCLEANUP_H

#include <mutex>
#include <string>

namespace program_kit {

// Installs the handling of SIGINT and SIGTERM; once per program, before its work. Where
// no thread can be made for it the signals keep their usual effect.
void clean_up_on_interrupts();

// A file or a folder (removed with everything in it) that the signal removes, and its end.
void remove_on_interrupt(const std::string& path);
void keep_on_interrupt(const std::string& path);

// Held while files are put in place: the signal's removal waits for it.
std::unique_lock<std::recursive_mutex> hold_interrupts();

}  // namespace program_kit

#endif
