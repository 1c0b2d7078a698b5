/*
 * Drives the dimension style dialog through its public members, without opening a window. The
 * constructor turns a style and a table of text styles into field texts and a name list, and
 * ReadBack turns them back into a style. Each test sets what a user would have typed, calls
 * ReadBack, and looks at the style, the failed control's id and the message. A refused field must
 * leave the dialog's style as it was.
 */
#include "dialogs/DimensionStyleDlg.h"
#include "drawing/text/TextStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DimensionStyleDlgTest, ShowsTheStyleAndReadsItBack) {
    CTextStyleTable styles;
    // STANDARD goes in first, yet the list expected below has NOTES before it, so the dialog does
    // not depend on insertion order.
    for (const char* name : {"STANDARD", "NOTES"}) {
        auto* s = new CTextStyle(name, "ROMANS", 0, 1, 0, false, false);
        styles.SetAt(s->name, s);
    }
    CDimensionStyle style;
    style.textStyle = "NOTES";
    CDimensionStyleDlg dlg(style, &styles);
    EXPECT_EQ(dlg.fields[0], CString("2.5"));
    EXPECT_EQ(dlg.fields[5], CString("2"));
    EXPECT_EQ(dlg.textStyles, (std::vector<CString>{"", "NOTES", "STANDARD"}));
    EXPECT_EQ(dlg.textStyle, 1);

    // The texts stand in the order of the fields of want below, from text height to suffix. Entry
    // 0 of the text styles is the empty one, and want keeps its default text style to match it.
    dlg.fields = {"3", "2", "1", "1.5", "100", "0", "mm"};
    dlg.textStyle = 0;
    dlg.arrowKind = CDimensionStyle::kTick;
    UINT failed = 0;
    CString message;
    ASSERT_TRUE(dlg.ReadBack(failed, message)) << message.ToUtf8();
    CDimensionStyle want;
    want.textHeight = 3;
    want.arrowSize = 2;
    want.extensionOffset = 1;
    want.extensionOvershoot = 1.5;
    want.scale = 100;
    want.decimals = 0;
    want.suffix = "mm";
    want.arrowKind = CDimensionStyle::kTick;
    EXPECT_EQ(dlg.style, want);
}

TEST(DimensionStyleDlgTest, AStyleTheDrawingLacksStaysChosen) {
    CDimensionStyle style;
    style.textStyle = "GONE";
    // A null table is accepted: the list then holds the empty entry and the style's own name,
    // which is why the choice is 1.
    CDimensionStyleDlg dlg(style, nullptr);
    EXPECT_EQ(dlg.textStyles, (std::vector<CString>{"", "GONE"}));
    EXPECT_EQ(dlg.textStyle, 1);
}

struct RefusalCase {
    const char* name;
    int field;
    const char* text;
    UINT failedId;
};

class DimensionStyleRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(DimensionStyleRefusalTest, StaysOnTheField) {
    CDimensionStyleDlg dlg(CDimensionStyle(), nullptr);
    // One field is spoiled and the others keep the default style's texts, so the id reported can
    // come from that field alone.
    dlg.fields[static_cast<size_t>(GetParam().field)] = GetParam().text;
    UINT failed = 0;
    CString message;
    EXPECT_FALSE(dlg.ReadBack(failed, message));
    EXPECT_EQ(failed, GetParam().failedId);
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(dlg.style, CDimensionStyle()); // nothing taken
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionStyleRefusalTest,
    testing::Values(RefusalCase{"NegativeTextHeight", 0, "-1", IDC_DS_TEXT_HEIGHT},
                    RefusalCase{"ArrowSizeNotANumber", 1, "big", IDC_DS_ARROW_SIZE},
                    RefusalCase{"NegativeOvershoot", 3, "-0.5", IDC_DS_OVERSHOOT},
                    RefusalCase{"ZeroScale", 4, "0", IDC_DS_SCALE},
                    RefusalCase{"TooManyDecimals", 5, "9", IDC_DS_DECIMALS},
                    RefusalCase{"FractionOfADecimal", 5, "1.5", IDC_DS_DECIMALS}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
