#include "InputFixture.h"

#include "commands/ModifySupport.h"
#include "display/SetPreview.h"

namespace {

// Says "a pen move waits" from the after-th question of a pass on.
struct PenQueue {
    int asked = 0;
    int after = 1 << 30;
    static bool Pending(void* data) {
        auto* q = static_cast<PenQueue*>(data);
        return q->asked++ >= q->after;
    }
};

// Six lines copied into a group, drawn onto the fixture's screen, where each
// line counts as one drawn line.
class GroupPreviewTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        for (int i = 0; i < 6; ++i)
            AddLine(10, 10 + 10 * i, 90, 10 + 10 * i);
        group.CopyFrom(doc.GetEntities(), false);
        SetPenMovePendingQuery(&PenQueue::Pending, &queue);
    }
    void TearDown() override {
        SetPenMovePendingQuery(nullptr, nullptr);
        InputFixture::TearDown();
    }
    // Lines drawn by the call, and that they were all drawn in XOR mode.
    template <class F> int LinesDrawnBy(F&& f) {
        const int before = host.screenDC.lines;
        queue.asked = 0;
        f();
        EXPECT_EQ(host.screenDC.rop, R2_XORPEN);
        return host.screenDC.lines - before;
    }

    CGroupPreview group{view.Preview()};
    PenQueue queue;
};

TEST_F(GroupPreviewTest, APassCutShortByAPenMoveIsErasedExactly) {
    queue.after = 2;
    EXPECT_EQ(LinesDrawnBy([&] { group.DrawPass(); }), 2);
    EXPECT_EQ(group.Shown(), 2);
    // The pen move still waits: the erase pass does not stop for it.
    queue.after = 0;
    EXPECT_EQ(LinesDrawnBy([&] { group.ErasePass(); }), 2);
    // Erased once, nothing is left to erase.
    EXPECT_EQ(LinesDrawnBy([&] { group.ErasePass(); }), 0);
}

TEST_F(GroupPreviewTest, WithoutAPenMoveThePassDrawsTheWholeGroup) {
    EXPECT_EQ(LinesDrawnBy([&] { group.DrawPass(); }), 6);
    EXPECT_EQ(LinesDrawnBy([&] { group.ErasePass(); }), 6);
}

TEST_F(GroupPreviewTest, APenMoveWaitingAtTheStartDrawsNothing) {
    queue.after = 0;
    EXPECT_EQ(LinesDrawnBy([&] { group.DrawPass(); }), 0);
    EXPECT_EQ(LinesDrawnBy([&] { group.ErasePass(); }), 0);
}

TEST_F(GroupPreviewTest, TheImageInPlaceIsErasedInFullWhateverThePen) {
    // The highlighted image draws dashes: count them by drawing it twice,
    // which leaves the screen as it was.
    CEntityList& g = group.Entities();
    const int highlightedTwice = LinesDrawnBy([&] {
        g.SetSelectedAll(true);
        for (int i = 0; i < 2; ++i)
            g.RenderDirectAll(&view, &doc.m_settings, R2_XORPEN, nullptr, nullptr);
        g.SetSelectedAll(false);
    });
    ASSERT_GT(highlightedTwice, 12);
    // Highlighted, then plain.
    EXPECT_EQ(LinesDrawnBy([&] { group.ShowInPlace(); }), highlightedTwice / 2 + 6);
    queue.after = 0;
    EXPECT_EQ(LinesDrawnBy([&] { group.ErasePass(); }), 6);
}

TEST_F(GroupPreviewTest, CopiesAreDeepAndLeaveTheDrawingAlone) {
    group.Entities().TranslateAll(CPoint2D(5, 5));
    const CLineEntity* original = doc.GetEntities().GetHead()->AsLine();
    const CLineEntity* copy = group.Entities().GetHead()->AsLine();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original->start, CPoint2D(10, 10));
    EXPECT_EQ(copy->start, CPoint2D(15, 15));
}

} // namespace
