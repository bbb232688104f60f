// GoogleTest prints each parameter when it registers a test (CTest shows it beside the
// test's name). A case prints as its name rather than as its bytes, whose padding nobody
// set; declared beside each case type, in the case type's namespace.
#ifndef HARMONODE_TESTS_SUPPORT_PRINTSASNAME_H
#define HARMONODE_TESTS_SUPPORT_PRINTSASNAME_H

#include <ostream>

#define HX_PRINTS_AS_NAME(Case)                                    \
    [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) \
    {                                                              \
        *os << c.name;                                             \
    }

#endif
