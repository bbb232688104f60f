// Names table-driven test cases after their `name` field.
#ifndef HARMONODE_TESTS_PLATFORM_CASENAME_H
#define HARMONODE_TESTS_PLATFORM_CASENAME_H

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const
    {
        return param_info.param.name;
    }
};

#endif
