// The number formats of every program, named for what they are for. Each is the same on
// Linux and Windows, in every locale.
//
//   round_trip_text  data a person reads or copies back: the shortest text that reads back
//                    as the same double (0.1, not 0.10000000000000001), as in harmonode-sim's
//                    summary and check's findings about a field's value
//   data_file_text   every value in the data files the programs write (CSV columns, MDX
//                    text rows, the trace, gnuplot's data): %.17g, which also reads back as
//                    the same double; -0, inf, -inf, nan and -nan spelled as glibc spells them
//   brief_text       figures for people in messages and summaries: %.6g, or as many
//                    significant digits as given where a figure is worth more (an
//                    estimated f0) or fewer (a ratio)
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_NUMBERTEXT_H
#define HARMONODE_HOSTS_PROGRAM_KIT_NUMBERTEXT_H

#include <string>

namespace program_kit {

std::string round_trip_text(double value);
std::string data_file_text(double value);
std::string brief_text(double value, int significant_digits = 6);

}  // namespace program_kit

#endif
