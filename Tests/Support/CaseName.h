#pragma once
// Tables of cases for parameterised suites, named and printed by each case's own Name
// member, so that test names and ctest listings read "Suite/Test/Kerb" instead of
// "Suite/Test/0", and a failure says "GetParam() = Kerb" instead of the case's bytes.
//
//   namespace
//   {
//   using DuskTests::PrintTo;
//   struct FStepCase { const char* Name; float Height; };
//   ...
//   INSTANTIATE_TEST_SUITE_P(Heights, StepTest, testing::Values(...), FCaseName());
//   }
//
// A case that should print something other than its Name keeps a PrintTo of its own, which
// is chosen over this one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct FCaseName
{
    template <typename FCase> std::string operator()(const testing::TestParamInfo<FCase>& Info) const { return std::string(Info.param.Name); }
};

namespace DuskTests
{
/// Prints a case by its Name. GoogleTest finds PrintTo beside the case's type, so a test
/// file brings this one into the namespace of its cases with `using DuskTests::PrintTo;`.
template <typename FCase>
    requires requires(const FCase& Case, std::ostream& Out) { Out << Case.Name; }
void PrintTo(const FCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}
} // namespace DuskTests
