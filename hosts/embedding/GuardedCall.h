// One call into the model library, guarded the way every host guards it.
#ifndef HARMONODE_HOSTS_EMBEDDING_GUARDEDCALL_H
#define HARMONODE_HOSTS_EMBEDDING_GUARDEDCALL_H

#include "hosts/program_kit/HostError.h"

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace embedding {

// Runs call (which calls into the library) and returns its result. An exception passing
// out of the library becomes a run failure that names the call: "<what()> passed out an
// error: <its text>" (or "... of unknown kind" when it is no std::exception). what is
// asked only then: naming a callback costs more than a time step.
template <typename What, typename Call, typename = std::enable_if_t<std::is_invocable_v<What>>>
std::int32_t guarded_call(const What& what, Call&& call)
{
    try {
        return call();
    } catch (const std::exception& error) {
        throw program_kit::run_failure(what() + " passed out an error: " + error.what());
    } catch (...) {
        throw program_kit::run_failure(what() + " passed out an error of unknown kind");
    }
}

// The same with the call's name given as text.
template <typename Call>
std::int32_t guarded_call(const std::string& what, Call&& call)
{
    return guarded_call([&what] { return what; }, std::forward<Call>(call));
}

}  // namespace embedding

#endif
