/*
 * Checks the preview that draws a set of entities in XOR and can stop early when a pen move waits.
 * A counter serves both directions: it rises from 0 while drawing and stops for the pen, and rises
 * towards -1 while erasing and ignores the pen. The number returned by DrawSetPreview goes to
 * EraseSetPreview, which draws those same entities again so that XOR removes them. The pen query
 * is registered globally, so it is cleared after use.
 */
#include "display/SetPreview.h"
#include "unit/display/support/TestEntity.h"
#include "unit/display/support/ViewFixture.h"

#include <gtest/gtest.h>

namespace {
// Answers "a pen move waits" once the preview has gone through `after` entities.
struct PenQueue {
    int asked = 0;
    int after = 1 << 30;
    static bool Pending(void* data) {
        PenQueue* q = static_cast<PenQueue*>(data);
        // The count rises with each question: with after = 2 the first two are answered no and the
        // third yes, so two entities get drawn.
        return q->asked++ >= q->after;
    }
};

struct PreviewFixture : ViewFixture {
    PreviewFixture() : ViewFixture(103, 103) {
        Show({0, 0}, {100, 100}, {0, 0}, {100, 100});
        for (int i = 0; i < 4; ++i) {
            boxes[i] = new CTestBoxEntity({10.0 * i, 0}, {10.0 * i + 5, 5}, 1);
            set.AddTail(boxes[i]);
        }
        SetPenMovePendingQuery(&PenQueue::Pending, &queue);
    }
    // The registered query holds the address of the member queue, so it must be cleared before the
    // fixture is destroyed.
    ~PreviewFixture() { SetPenMovePendingQuery(nullptr, nullptr); }
    std::vector<int> Draws() const {
        std::vector<int> d;
        for (CTestBoxEntity* b : boxes)
            d.push_back(b->draws);
        return d;
    }
    CEntityList set{true};
    CTestBoxEntity* boxes[4];
    PenQueue queue;
};
} // namespace

TEST(SetPreview, AbortCounterCountsAndStops) {
    struct Case {
        const char* name;
        int n;
        bool pending;
        int result;
        int after;
    } cases[] = {
        {"counting up", 0, false, 1, 1},
        {"counting on", 5, false, 1, 6},
        {"a pen move waits", 3, true, 0, 3},
        {"erasing counts towards -1", -3, false, 1, -2},
        {"erasing ignores the pen", -2, true, 1, -1},
        {"erasing stops at -1", -1, false, 0, -1},
    };
    for (const Case& c : cases) {
        PenQueue q;
        // With 0 the very first question is answered yes; with 1 << 30 that answer is out of
        // reach.
        q.after = c.pending ? 0 : 1 << 30;
        SetPenMovePendingQuery(&PenQueue::Pending, &q);
        int n = c.n;
        EXPECT_EQ(SetPreviewAbort(&n), c.result) << c.name;
        EXPECT_EQ(n, c.after) << c.name;
    }
    SetPenMovePendingQuery(nullptr, nullptr);
    EXPECT_FALSE(IsPenMovePending());
}

TEST(SetPreview, DrawsInXorUntilThePenMoves) {
    PreviewFixture f;
    f.queue.after = 2;
    EXPECT_EQ(DrawSetPreview(&f.view, f.set, &f.settings()), 2);
    EXPECT_EQ(f.Draws(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(f.host.screenDC.rop, R2_XORPEN);
    EXPECT_EQ(f.host.getDCs, f.host.releaseDCs);
}

TEST(SetPreview, EraseDrawsExactlyTheEntitiesDrawnBefore) {
    PreviewFixture f;
    f.queue.after = 3;
    const int drawn = DrawSetPreview(&f.view, f.set, &f.settings());
    ASSERT_EQ(drawn, 3);
    f.queue.after = 0; // the pen has moved: the erase must not stop for it
    EraseSetPreview(&f.view, f.set, &f.settings(), drawn);
    EXPECT_EQ(f.Draws(), (std::vector<int>{2, 2, 2, 0}));
}

TEST(SetPreview, WholeSetWhenNothingWaits) {
    PreviewFixture f;
    EXPECT_EQ(DrawSetPreview(&f.view, f.set, &f.settings()), 4);
    EraseSetPreview(&f.view, f.set, &f.settings(), 4);
    EXPECT_EQ(f.Draws(), (std::vector<int>{2, 2, 2, 2}));
}
