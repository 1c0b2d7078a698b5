/*
 * Exercises CPtrList through a small element type that counts its living instances, so ownership
 * shows up as a number. Positions are taken early and used again after inserts, removals and a
 * splice, to show that they stay tied to their element. A list built with true destroys its
 * elements on Clear, while one built with false leaves them alone.
 */
#include "core/PtrList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Raises the caller's counter when made and lowers it when destroyed. The counter must outlive
// every element, so the tests declare it before their lists.
struct Counted {
    explicit Counted(int v, int* alive) : value(v), alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    int value;
    int* alive;
};

std::vector<int> Values(const CPtrList<Counted>& l) {
    std::vector<int> out;
    for (Counted* c : l)
        out.push_back(c->value);
    return out;
}
} // namespace

TEST(CPtrList, PositionsStayValidAcrossInsertAndRemove) {
    int alive = 0;
    CPtrList<Counted> l(true);
    POSITION two = l.AddTail(new Counted(2, &alive));
    l.AddHead(new Counted(1, &alive));
    POSITION four = l.AddTail(new Counted(4, &alive));
    l.InsertAfter(two, new Counted(3, &alive));
    l.InsertBefore(l.GetHeadPosition(), new Counted(0, &alive));
    EXPECT_EQ(Values(l), (std::vector<int>{0, 1, 2, 3, 4}));

    // RemoveAt unlinks the element without destroying it, even in an owning list, so the pointer
    // is fetched first and deleted by hand.
    Counted* gone = l.GetAt(two);
    l.RemoveAt(two);
    delete gone;
    EXPECT_EQ(l.GetAt(four)->value, 4);
    EXPECT_EQ(Values(l), (std::vector<int>{0, 1, 3, 4}));

    POSITION pos = l.GetTailPosition();
    std::vector<int> backwards;
    while (pos)
        backwards.push_back(l.GetPrev(pos)->value);
    EXPECT_EQ(backwards, (std::vector<int>{4, 3, 1, 0}));
    // Index 2 is the element 3 by now; looking it up by pointer must lead back to the same
    // position.
    EXPECT_EQ(l.FindIndex(2), l.Find(l.GetAt(l.FindIndex(2))));
    // Four elements are left, so index 4 is one past the end.
    EXPECT_EQ(l.FindIndex(4), nullptr);
    EXPECT_EQ(alive, 4);
}

TEST(CPtrList, OwningListDestroysReferringListDoesNot) {
    int alive = 0;
    auto* a = new Counted(1, &alive);
    auto* b = new Counted(2, &alive);
    {
        CPtrList<Counted> owner(true);
        {
            CPtrList<Counted> selection(false);
            owner.AddTail(a);
            owner.AddTail(b);
            selection.AddTail(b);
            selection.AddTail(b); // duplicates are allowed in a selection
            EXPECT_EQ(selection.GetCount(), 2);
        }
        EXPECT_EQ(alive, 2);
        // Taking an element out hands it to the caller, who deletes it. Clear then destroys just
        // the one that is left.
        Counted* tail = owner.RemoveTail();
        EXPECT_EQ(tail, b);
        delete tail;
        owner.Clear();
        EXPECT_EQ(alive, 0);
        EXPECT_TRUE(owner.IsEmpty());
        EXPECT_EQ(owner.RemoveHead(), nullptr);
    }
}

// Splicing moves the nodes themselves: order kept, positions still valid.
TEST(CPtrList, SpliceTailMovesEveryNodeInOrder) {
    int alive = 0;
    CPtrList<Counted> to(true), from(true);
    to.AddTail(new Counted(1, &alive));
    from.AddTail(new Counted(2, &alive));
    const POSITION three = from.AddTail(new Counted(3, &alive));
    to.SpliceTail(from);
    EXPECT_EQ(Values(to), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(to.GetCount(), 3);
    EXPECT_EQ(to.GetAt(three)->value, 3);
    EXPECT_EQ(to.GetTail()->value, 3);
    // Inserting after the last spliced node checks that it is properly linked as the tail.
    to.InsertAfter(three, new Counted(4, &alive));
    EXPECT_EQ(Values(to), (std::vector<int>{1, 2, 3, 4}));
    // Splicing into an empty list has to set its head as well as its tail.
    CPtrList<Counted> empty(true);
    empty.SpliceTail(to);
    EXPECT_EQ(Values(empty), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(empty.GetHead()->value, 1);
    empty.Clear();
    EXPECT_EQ(alive, 0);
}
