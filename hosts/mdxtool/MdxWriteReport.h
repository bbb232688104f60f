// What harmonode-mdx's commands say about the MDX files they wrote, and how an output that
// can not be written ends them: with status 1, as every failed output of harmonode-mdx
// does.
#ifndef HARMONODE_HOSTS_MDXTOOL_MDXWRITEREPORT_H
#define HARMONODE_HOSTS_MDXTOOL_MDXWRITEREPORT_H

#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/program_kit/HostError.h"

namespace mdxtool {

// Ends a summary line of what was written: " written to FILE" (" and FILE" for the second of
// a pair) and a line break, then the lines of print_single_precision_losses.
void print_files_written(const mdxfiles::MdxWriteResult& written);

// binary4 only: "N of M values lost precision in 4 bytes" on stdout, and when values became
// 0 a line saying how many, with a warning on stderr naming the first of them.
void print_single_precision_losses(const mdxfiles::MdxWriteResult& written);

// Runs writing, which writes through the MDX writer or OutputFile, and returns what it
// returns; a file that can not be written ends the program with status 1.
template <typename Writing>
auto write_tool_output(Writing&& writing) -> decltype(writing())
{
    try {
        return writing();
    } catch (const mdxfiles::MdxWriteError& error) {
        throw program_kit::run_failure(error.what());
    } catch (const program_kit::HostError& error) {
        throw program_kit::run_failure(error.what());
    }
}

}  // namespace mdxtool

#endif
