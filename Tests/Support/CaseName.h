#pragma once
// FCaseName: names each case of a parameterised suite by its own Name member, so test
// names and ctest listings read "Suite/Test/Kerb" instead of "Suite/Test/0".
//   INSTANTIATE_TEST_SUITE_P(Heights, StepTest, testing::Values(...), FCaseName());
#include <gtest/gtest.h>

#include <string>

struct FCaseName
{
    template <typename FCase> std::string operator()(const testing::TestParamInfo<FCase>& Info) const { return std::string(Info.param.Name); }
};
