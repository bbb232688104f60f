#include "hosts/common/ProgramMain.h"

#include "hosts/common/HostError.h"

#include <cstdio>
#include <exception>

int run_reporting_errors(const std::string& program, const std::function<int()>& work)
{
    try {
        return work();
    } catch (const HostError& error) {
        // What the work printed comes before the line that says why it stopped.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return error.status();
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return kExitRunFailed;
    }
}
