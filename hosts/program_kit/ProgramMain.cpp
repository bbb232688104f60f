#include "hosts/program_kit/ProgramMain.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InterruptCleanup.h"

#include <cstdio>
#include <exception>
#include <new>

namespace program_kit {

int run_reporting_errors(const std::string& program, const std::function<int()>& work)
{
    clean_up_on_interrupts();
    try {
        return work();
    } catch (const HostError& error) {
        // What the work printed comes before the line that says why it stopped.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", program.c_str(), one_line(error.what()).c_str());
        return error.status();
    } catch (const std::bad_alloc&) {
        // Where no file is known that it was short for (readers name theirs).
        std::fflush(stdout);
        std::fprintf(stderr, "%s: not enough memory\n", program.c_str());
        return kExitRunFailed;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", program.c_str(), one_line(error.what()).c_str());
        return kExitRunFailed;
    }
}

std::string one_line(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            static constexpr char kDigits[] = "0123456789abcdef";
            line += "\\x";
            line += kDigits[code >> 4];
            line += kDigits[code & 0xf];
        }
    }
    return line;
}

}  // namespace program_kit
