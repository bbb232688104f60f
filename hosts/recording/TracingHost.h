// The tracing layer: a CUModDecl and a CModUser put around any other (the embedding
// layer's instance, the recording host's answers) that write every operation the library
// calls as one line of a trace, then forward it and hand back the answer unchanged.
//
// A trace line is the operation's name followed by its arguments, separated by single
// spaces; the object receiving the call is not printed (see TraceFormat.h for the values).
// Only calls made by the library are lines: the host's answers and the host's own calls
// into the library are not. Installed callbacks are printed by name where the namer knows
// one, else as `ptr` (`null` for none).
#ifndef HARMONODE_HOSTS_RECORDING_TRACINGHOST_H
#define HARMONODE_HOSTS_RECORDING_TRACINGHOST_H

#include "host/VantorixUser.h"
#include "hosts/recording/HostAnswers.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace recording {

// The lines of one trace, optionally mirrored to a file as they are written.
class Trace {
public:
    void add(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Mirrors every later line to this file (LF line ends), flushed line by line so that
    // a FIFO or a terminal sees each call as it happens; null stops mirroring.
    void mirror_to(std::FILE* file) { mirror_ = file; }
    // A trace that is off formats nothing and keeps nothing.
    void set_on(bool on) { on_ = on; }
    bool on() const { return on_; }
    // A trace that keeps no lines only mirrors them (a long run traced to a file).
    void set_kept(bool kept) { kept_ = kept; }

private:
    bool on_ = true;
    bool kept_ = true;
    std::vector<std::string> lines_;
    std::FILE* mirror_ = nullptr;
};

// The exported name of an installed callback, or "" when it has none.
using CallbackNamer = std::function<std::string(const void*)>;

class TracingDecl : public CUModDecl {
public:
    TracingDecl(CUModDecl& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    TracingDecl(const TracingDecl&) = delete;
    TracingDecl& operator=(const TracingDecl&) = delete;

    std::int32_t SetDefName(const char* szName) override;
    std::int32_t SetModelType(eUModType eType) override;
    std::int32_t SetSimPref(std::uint32_t nPref) override;

private:
    CUModDecl& inner_;
    Trace& trace_;
};

class TracingInstance : public CModUser {
public:
    TracingInstance(CModUser& inner, Trace& trace, CallbackNamer namer = {})
        : inner_(inner), trace_(trace), namer_(std::move(namer))
    {
    }
    TracingInstance(const TracingInstance&) = delete;
    TracingInstance& operator=(const TracingInstance&) = delete;

    HX_CMODUSER_OPERATIONS

private:
    std::string callback_name(const void* address) const;

    CModUser& inner_;
    Trace& trace_;
    CallbackNamer namer_;
};

}  // namespace recording

#endif
