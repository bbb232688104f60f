// How the recording host writes the arguments of one host operation: texts in double quotes
// (escaped), null texts and pointers as `null`, other pointers as `ptr`, floats as Linux's
// %.17g prints them. Windows builds print exactly the same characters.
#ifndef HARMONODE_HOSTS_RECORDING_TRACEFORMAT_H
#define HARMONODE_HOSTS_RECORDING_TRACEFORMAT_H

#include <string>

namespace recording {

namespace trace {

// "text" with `"` and `\` escaped by a backslash and bytes below 0x20 as \xHH; null as null.
std::string quoted(const char* text);

// The data files' form (data_file_text): %.17g, with -0, inf, -inf, nan and -nan spelled as
// glibc spells them.
std::string number(double value);

// `ptr` or `null`.
std::string pointer(const void* address);

}  // namespace trace

}  // namespace recording

#endif
