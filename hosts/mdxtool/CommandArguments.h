// Reading a subcommand's options: a value after its option, a number that must be one.
#ifndef HARMONODE_HOSTS_MDXTOOL_COMMANDARGUMENTS_H
#define HARMONODE_HOSTS_MDXTOOL_COMMANDARGUMENTS_H

#include "hosts/mdxtool/Commands.h"

#include <cstddef>
#include <string>

// The value after arguments[*index] (advancing *index); a usage error naming the command
// and the option when there is none.
const std::string& option_value(const char* command, const CommandArguments& arguments,
                                std::size_t* index);

// The whole of text as a finite number above 0; a usage error naming the option otherwise.
double positive_number(const char* command, const std::string& option, const std::string& text);

#endif
