// The fit in builds without FFTW3 and libsndfile (the Windows cross build, a machine that
// lacks them): a usage error that says so.
#include "hosts/mdxtool/Commands.h"
#include "hosts/program_kit/HostError.h"

using program_kit::usage_error;

namespace mdxtool {

int run_fit_command(const CommandArguments&)
{
    throw usage_error("fit: not available in this build (it needs FFTW3 and libsndfile)");
}

}  // namespace mdxtool
