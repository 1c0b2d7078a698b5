/*
 * Tests the line properties and drawing settings dialogs by setting their public fields and
 * calling their handlers directly. Both follow the same path: the constructor takes the values,
 * ReadBack checks the edited texts, and the result goes to the document in a separate step,
 * AdoptChosenLinetype or CopyTo. Message boxes are caught by a recorder registered for the life of
 * the fixture, so a refused OK can be checked without a user. The linetype tests also need the
 * library file beside the test program.
 */
#include "core/Module.h"
#include "core/UserMessages.h"
#include "dialogs/DrawingSettingsDlg.h"
#include "dialogs/LinePropertiesDlg.h"
#include "drawing/document/KorvexCADDoc.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Message boxes answered at once, and remembered.
class RecordedMessages : public IUserMessages {
public:
    // The recorder registers itself and withdraws in its destructor, so the global pointer never
    // refers to a recorder that is gone.
    RecordedMessages() { SetUserMessages(this); }
    ~RecordedMessages() override { SetUserMessages(nullptr); }
    // The caption is dropped. The answer follows from the box type, so no test waits for a click.
    int MessageBox(const CString& text, const CString&, unsigned type) override {
        texts.push_back(text);
        return DefaultAnswer(type);
    }
    std::vector<CString> texts;
};

class PropertyDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        // The program's linetype library, built beside the test programs.
        std::filesystem::path self = GetModuleFileName().ToUtf8();
        // The directory of the running test program is kept and only the file name is replaced,
        // since the library is looked up from the program's path.
        SetModuleFileNameForTesting(CString((self.parent_path() / "korvexcad").string()));
    }
    void TearDown() override { SetModuleFileNameForTesting(CString()); }
    CKorvexCADDoc doc;
    RecordedMessages messages;
};

std::vector<CString> Texts(const std::vector<CLinePropertiesDlg::LinetypeItem>& items) {
    std::vector<CString> texts;
    for (const auto& i : items)
        texts.push_back(i.text);
    return texts;
}

TEST_F(PropertyDialogsTest, ByLayerColourShowsAnEmptyFieldAndAPickClearsTheChecks) {
    // Colour -1 and lineweight -1.0 both mean By Layer here, so no palette number can be shown and
    // nothing is framed in the picker.
    CLinePropertiesDlg dlg(doc.m_linetypes, LinetypeByLayer(), -1, -1.0, 1.0, 0);
    dlg.FillControls();
    EXPECT_TRUE(dlg.colourText.IsEmpty());
    EXPECT_TRUE(dlg.byLayer);
    EXPECT_FALSE(dlg.byBlock);
    EXPECT_TRUE(dlg.picker.SelectionFrames().empty());
    dlg.picker.PenAt(0, 15); // colour 18
    // The handler is called by hand after the picker has moved. It copies the picked colour into
    // the field and clears both checks, because a number excludes By Layer and By Block.
    dlg.OnPickerChanged();
    EXPECT_EQ(dlg.colourText, CString("18"));
    EXPECT_FALSE(dlg.byLayer || dlg.byBlock);
    dlg.OnByBlock();
    EXPECT_TRUE(dlg.byBlock);
    EXPECT_TRUE(dlg.colourText.IsEmpty());
}

struct WeightCase {
    const char* name;
    double lineweight;
    const char* shown; // "" when no item
};

TEST_F(PropertyDialogsTest, TheLineweightSelectsItsFormattedItem) {
    // Half is the odd case: the list has no item for 0.5, so nothing is selected, and ReadBack
    // must keep the weight the dialog was given.
    for (WeightCase c : {WeightCase{"Quarter", 0.25, "0.25"}, WeightCase{"Half", 0.5, ""},
                         WeightCase{"ByLayer", -1.0, "By Layer"},
                         WeightCase{"Default", -3.0, "Default"}, WeightCase{"Zero", 0.0, "0.00"}}) {
        CLinePropertiesDlg dlg(doc.m_linetypes, LinetypeContinuous(), 7, c.lineweight, 1.0, 0);
        dlg.FillControls();
        // The index is negative when no item matches; testing it first keeps it from being used as
        // a subscript.
        CString shown = dlg.lineweightIndex < 0 ? CString() : dlg.lineweights[dlg.lineweightIndex];
        EXPECT_EQ(shown, CString(c.shown)) << c.name;
        CString message;
        ASSERT_TRUE(dlg.ReadBack(message)) << c.name;
        EXPECT_EQ(dlg.Lineweight(), c.lineweight) << c.name; // 0.5 kept, not refused
    }
}

TEST_F(PropertyDialogsTest, TheListsBeginWithTheByEntriesUnlessRestricted) {
    CLinePropertiesDlg open(doc.m_linetypes, LinetypeContinuous(), 7, -3.0, 1.0, 0);
    open.FillControls();
    // Fatal on purpose, as the lines below index the first three items.
    ASSERT_GE(open.linetypes.size(), 3u);
    EXPECT_EQ(open.linetypes[0].linetype, LinetypeByLayer());
    EXPECT_EQ(open.linetypes[1].linetype, LinetypeByBlock());
    EXPECT_EQ(open.linetypes[2].linetype, LinetypeContinuous());
    EXPECT_EQ(open.linetypeIndex, 2);
    EXPECT_EQ(open.lineweights[0], CString("By Layer"));
    EXPECT_EQ(open.lineweights[1], CString("By Block"));
    EXPECT_EQ(open.lineweights[2], CString("Default"));
    EXPECT_EQ(open.lineweights[3], CString("0.00"));
    // Three named entries and 23 widths make 26. The restricted dialog below drops By Layer and By
    // Block, which leaves 24.
    EXPECT_EQ(open.lineweights.size(), 26u);
    EXPECT_TRUE(open.showScale);
    EXPECT_TRUE(open.checksEnabled);

    // Only the colour and the last two arguments differ from the first dialog. With these the By
    // entries go, the scale is hidden and the checks are disabled.
    CLinePropertiesDlg restricted(doc.m_linetypes, LinetypeContinuous(), 3, -3.0, 0.0, 7);
    restricted.FillControls();
    EXPECT_EQ(restricted.linetypes[0].linetype, LinetypeContinuous());
    for (const auto& item : restricted.linetypes) {
        EXPECT_NE(item.linetype, LinetypeByLayer());
        EXPECT_NE(item.linetype, LinetypeByBlock());
    }
    EXPECT_EQ(restricted.lineweights[0], CString("Default"));
    EXPECT_EQ(restricted.lineweights.size(), 24u);
    EXPECT_FALSE(restricted.showScale);
    EXPECT_FALSE(restricted.checksEnabled);
    // Both lists hold the same linetypes apart from By Layer and By Block, hence the 2 taken off
    // the open one.
    EXPECT_EQ(restricted.colourText, CString("3"));
    // The library's linetypes follow the drawing's, when there are any.
    EXPECT_EQ(Texts(open.linetypes).size() - 2, Texts(restricted.linetypes).size());
}

TEST_F(PropertyDialogsTest, TheColourFieldMustBeAPaletteIndex) {
    CLinePropertiesDlg dlg(doc.m_linetypes, LinetypeContinuous(), 7, -3.0, 1.0, 0);
    dlg.FillControls();
    // 0 and 256 lie just outside the range 1 to 255, "x" is no number and "1.5" is not whole. 255
    // is accepted below as the upper end.
    for (const char* bad : {"0", "256", "x", "1.5"}) {
        dlg.colourText = CString(bad);
        CString message;
        EXPECT_FALSE(dlg.ReadBack(message)) << bad;
        EXPECT_FALSE(message.IsEmpty());
    }
    dlg.colourText = CString("255");
    CString message;
    EXPECT_TRUE(dlg.ReadBack(message));
    EXPECT_EQ(dlg.ColourIndex(), 255);
    // The colour is still the valid 255, so this refusal comes from the scale, which may not be
    // zero.
    dlg.scaleText = CString("0");
    EXPECT_FALSE(dlg.ReadBack(message));
}

TEST_F(PropertyDialogsTest, ALibraryLinetypeIsCopiedIntoTheDrawingOnce) {
    CLinePropertiesDlg dlg(doc.m_linetypes, LinetypeContinuous(), 7, -3.0, 1.0, 0);
    dlg.FillControls();
    ASSERT_GT(dlg.linetypes.size(), 3u) << "the library beside the program";
    // The last item is taken because the library's linetypes come after the drawing's own.
    dlg.linetypeIndex = static_cast<int>(dlg.linetypes.size()) - 1;
    CString name = dlg.linetypes.back().linetype->name;
    dlg.SendMessage(WM_COMMAND, IDOK);
    CLinetype* adopted = dlg.AdoptChosenLinetype(doc);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(doc.m_linetypes.Find(name), adopted);
    // The drawing gets a copy: the adopted linetype differs from the chosen one, which is still
    // the library's object. A second call must find that copy and return it instead of adding
    // another.
    EXPECT_NE(adopted, dlg.ChosenLinetype());
    EXPECT_EQ(dlg.AdoptChosenLinetype(doc), adopted);
}

struct LimitsCase {
    const char* name;
    // In order: left x, left y, right x, right y, grid spacing and snap spacing.
    const char* fields[6];
    bool accepted;
    // The id of the field to return to, or 0 when all are accepted. The ids run with the fields
    // from 1050, so the snap field, index 5, gives 1055.
    UINT failed;
};

TEST_F(PropertyDialogsTest, DrawingSettingsCheckTheirRanges) {
    // Equal corners pass, so the right corner may touch the left one but not lie below it. When
    // the corners are crossed, the right field is the one reported.
    for (LimitsCase c : {
             LimitsCase{"Plain", {"0", "0", "100", "50", "1", "0.5"}, true, 0},
             LimitsCase{"EqualCorners", {"10", "10", "10", "10", "1", "1"}, true, 0},
             LimitsCase{"RightXBelowLeftX", {"10", "0", "9.5", "50", "1", "1"}, false, 1052},
             LimitsCase{"RightYBelowLeftY", {"0", "10", "5", "9", "1", "1"}, false, 1053},
             LimitsCase{"ZeroGrid", {"0", "0", "1", "1", "0", "1"}, false, 1054},
             LimitsCase{"TextInSnap", {"0", "0", "1", "1", "1", "a"}, false, 1055},
             LimitsCase{"CommaIsNoDecimalMark", {"0,5", "0", "1", "1", "1", "1"}, false, 1050},
         }) {
        CDrawingSettingsDlg dlg(doc.m_settings);
        for (int i = 0; i < 6; ++i)
            dlg.fields[i] = CString(c.fields[i]);
        UINT failed = 0;
        CString message;
        EXPECT_EQ(dlg.ReadBack(failed, message), c.accepted) << c.name;
        EXPECT_EQ(failed, c.failed) << c.name;
    }
}

TEST_F(PropertyDialogsTest, DrawingSettingsCopyBackOnlyWhatReadBack) {
    CDrawingSettingsDlg dlg(doc.m_settings);
    dlg.fields = {CString("-5"),  CString("-6"),  CString("200"),
                  CString("100"), CString("2.5"), CString("0.25")};
    dlg.gridOn = !doc.m_settings.gridOn;
    dlg.objectSnapOn = true;
    UINT failed = 0;
    CString message;
    ASSERT_TRUE(dlg.ReadBack(failed, message));
    // CopyTo runs inside ChangeSettings, after a successful ReadBack, so the document receives
    // numbers that have been checked. The first four texts become the two corners of the limits.
    doc.ChangeSettings([&](CDrawingSettings& s) { dlg.CopyTo(s); });
    EXPECT_EQ(doc.m_settings.limitsMin, CPoint2D(-5, -6));
    EXPECT_EQ(doc.m_settings.limitsMax, CPoint2D(200, 100));
    EXPECT_EQ(doc.m_settings.gridSpacing, 2.5);
    EXPECT_EQ(doc.m_settings.snapSpacing, 0.25);
    EXPECT_TRUE(doc.m_settings.objectSnapOn);
    // A refused OK keeps the dialog open and says why.
    dlg.fields[4] = CString("0");
    dlg.SendMessage(WM_COMMAND, IDOK);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_FALSE(messages.texts[0].IsEmpty());
}

} // namespace
