// What a host (harmonode-sim, harmonode-spice) adds around the library's load of an
// instance's MDX file, without changing any call into the library, any of its messages or
// the host's results: the checker's findings on the file before the load, and after a
// library message one plain-words hint where the message alone leaves the user guessing.
#ifndef HARMONODE_HOSTS_MDXFILES_HOSTFILECHECK_H
#define HARMONODE_HOSTS_MDXFILES_HOSTFILECHECK_H

#include <optional>
#include <string>
#include <vector>

namespace mdxfiles {

// What the host hands the instance.
struct HostInstanceFile {
    std::optional<std::string> ch;              // the parameter "CH", verbatim; none: null
    std::optional<std::string> type;            // the parameter "TYPE", verbatim; none: null
    std::optional<std::string> host_directory;  // what getPATH answers; none: 0
    std::optional<double> time_step;            // the run's step, for the Nyquist check
    // How the host's users write the two parameters (the code model's model parameters
    // are "ch" and "type"), for the hints.
    std::string ch_name = "CH";
    std::string type_name = "TYPE";
};

// The checker's findings on the file CH names, each as one line
// "program: warning: file:line: what". None when CH is absent or too long for the library
// (the library refuses the call itself), or when the file cannot be opened (the library
// says so itself). Never throws: a check that cannot be completed (out of memory) gives the
// one line "program: warning: file: the check could not be completed ...", and the host's
// load and result are the same as without the check.
std::vector<std::string> warnings_before_load(const char* program, const HostInstanceFile& file);

// After the library's message: "program: hint: ..." in plain words, or none. Where CH or
// TYPE is unusable (the library then refuses the call) it says which is missing or wrong;
// where the name fits CH but is too long once the host directory is put in front (the
// checker's reading of the file predicts the very message received) it says so.
std::optional<std::string> hint_after_message(const char* program, const std::string& message,
                                              const HostInstanceFile& file);

}  // namespace mdxfiles

#endif
