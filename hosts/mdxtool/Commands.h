// The subcommands of harmonode-mdx. Each takes the arguments after its name, prints its
// results to stdout and returns the program's exit status (ExitStatus); errors it cannot
// handle itself leave it as HostError, which main prints as one line.
#ifndef HARMONODE_HOSTS_MDXTOOL_COMMANDS_H
#define HARMONODE_HOSTS_MDXTOOL_COMMANDS_H

#include <string>
#include <vector>

namespace mdxtool {

using CommandArguments = std::vector<std::string>;

int run_check_command(const CommandArguments& arguments);       // check FILE...
int run_convert_command(const CommandArguments& arguments);     // convert IN -o OUT
int run_plot_command(const CommandArguments& arguments);        // plot FILE -o PICTURE
int run_export_command(const CommandArguments& arguments);      // export FILE -o OUT
int run_fit_command(const CommandArguments& arguments);         // fit WAVEFORM -o OUT
int run_from_table_command(const CommandArguments& arguments);  // from-table TABLE -o OUT

}  // namespace mdxtool

#endif
