/*
 * Checks that a star, a known group of letters and a number up to the end of the name are
 * recognised, and that the prefix comes back in upper case.
 */
#include "drawing/tables/AnonymousBlockName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    // Becomes part of the test's name, so gtest needs it to be unique and free of spaces and
    // punctuation.
    const char* label;
    const char* name;
    const char* prefix; // "" when the name is not one of ours
};

class NumberedAnonymousPrefixTest : public testing::TestWithParam<NameCase> {};

TEST_P(NumberedAnonymousPrefixTest, Tells) {
    EXPECT_EQ(NumberedAnonymousPrefix(CString(GetParam().name)), CString(GetParam().prefix));
    // The two functions must agree: "*H40" has a prefix, so it also counts as a numbered block.
    EXPECT_EQ(IsNumberedAnonymousBlock(CString(GetParam().name)), *GetParam().prefix != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedAnonymousPrefixTest,
    testing::Values(NameCase{"FreeLine", "*FLD12", "*FLD"}, NameCase{"Dimension", "*D3", "*D"},
                    NameCase{"Hatch", "*H40", "*H"}, NameCase{"LowerCase", "*d7", "*D"},
                    NameCase{"PrefixAlone", "*D", ""}, NameCase{"NotANumber", "*DOOR", ""},
                    NameCase{"NumberThenLetters", "*H1a", ""},
                    NameCase{"FreeLineWithoutNumber", "*FLDX", ""}, NameCase{"NoStar", "D1", ""},
                    NameCase{"OtherAnonymous", "*U2", ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

} // namespace
