// Readable names for the cases of table-driven tests, taken from their `name` field: in
// the test's name (CaseName, the last argument of INSTANTIATE_TEST_SUITE_P) and wherever
// GoogleTest prints the parameter (HX_PRINTS_AS_NAME, declared beside the case type), so
// that no case shows as the bytes of its object.
#ifndef HARMONODE_TESTS_SUPPORT_CASENAME_H
#define HARMONODE_TESTS_SUPPORT_CASENAME_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const
    {
        return param_info.param.name;
    }
};

// A case prints as its name rather than as its bytes, whose padding nobody set.
#define HX_PRINTS_AS_NAME(Case)                                    \
    [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) \
    {                                                              \
        *os << c.name;                                             \
    }

#endif
