#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/list.h"
#include "foundation/random.h"

namespace {

struct Item {
    int key = 0;
};

// Ascending by key: a positive result puts the other element before the pivot.
int32_t ByKey(Item* const* pivot, Item* const* other, void*) { return (*pivot)->key - (*other)->key; }

std::vector<Item*> Elements(const CList<Item>& list) {
    std::vector<Item*> out;
    for (auto* node = list.m_Head; node; node = node->m_Next) out.push_back(node->m_Element);
    return out;
}

// Checks both link directions, the count and the tail.
void ExpectConsistent(const CList<Item>& list) {
    int32_t n = 0;
    CListNode<Item>* prev = nullptr;
    for (auto* node = list.m_Head; node; node = node->m_Next) {
        EXPECT_EQ(node->m_Prev, prev);
        prev = node;
        ++n;
    }
    EXPECT_EQ(list.m_Tail, prev);
    EXPECT_EQ(list.m_Count, n);
    int32_t spares = 0;
    for (auto* node = list.m_SpareHead; node; node = node->m_Next) {
        EXPECT_EQ(node->m_Element, nullptr);
        ++spares;
    }
    EXPECT_EQ(list.m_SpareCount, spares);
}

// How many draws took the generator from `seed` to its present state.
int DrawsSince(uint32_t seed) {
    const int32_t target = GameRandomPeek();
    GameRandomSeed(seed);
    for (int draws = 0; draws < 100000; ++draws) {
        if (GameRandomPeek() == target) {
            // Restore the state: the caller may go on drawing.
            return draws;
        }
        GameRandom();
    }
    return -1;
}

}  // namespace

TEST(CListTest, RemovingDuringAWalkVisitsEveryOtherElementOnce) {
    struct Case {
        int count;
        int removeAt;  // index of the element removed when the walk stands on it
    };
    const Case cases[] = {{5, 0}, {5, 2}, {5, 4}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " remove " << c.removeAt);
        std::vector<Item> items(c.count);
        CList<Item> list;
        for (auto& item : items) list.AddUnique(&item);

        std::vector<Item*> visited;
        if (list.First()) {
            do {
                Item* current = list.GetCurrent();
                visited.push_back(current);
                if (current == &items[c.removeAt]) {
                    EXPECT_EQ(list.Remove(current), 1);
                }
            } while (list.Next());
        }
        std::vector<Item*> expected;
        for (auto& item : items) expected.push_back(&item);
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(list.m_Count, c.count - 1);
        EXPECT_EQ(list.m_Cursor, nullptr);
        ExpectConsistent(list);
    }
}

TEST(CListTest, RemovingAnotherElementLeavesTheCursorAndAbsentPointersChangeNothing) {
    Item a, b, c, stranger;
    CList<Item> list;
    list.AddUnique(&a);
    list.AddUnique(&b);
    list.AddUnique(&c);
    list.First();
    list.Next();  // on b
    auto* cursor = list.m_Cursor;
    const int32_t spares = list.m_SpareCount;

    EXPECT_EQ(list.Remove(&stranger), 0);
    EXPECT_EQ(list.m_Cursor, cursor);
    EXPECT_EQ(list.m_SpareCount, spares);

    EXPECT_EQ(list.Remove(&c), 1);
    EXPECT_EQ(list.GetCurrent(), &b);
    EXPECT_EQ(list.Next(), 0);
    ExpectConsistent(list);
}

TEST(CListTest, AddUniqueRefusesDuplicatesAndParksANullCursorOnTheHead) {
    Item a, b;
    CList<Item> list;
    EXPECT_EQ(list.AddUnique(&a), 1);
    EXPECT_EQ(list.GetCurrent(), &a);  // cursor was null: now on the head
    EXPECT_EQ(list.AddUnique(&b), 1);
    list.First();
    while (list.Next()) {
    }
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.AddUnique(&b), 0);
    EXPECT_EQ(list.m_Count, 2);
    EXPECT_EQ(list.GetCurrent(), &a);
    EXPECT_EQ(list.m_Advance, 1);
}

TEST(CListTest, SparePoolGrowsAndIsTrimmedByTheRule) {
    std::vector<Item> items(8);
    CList<Item> list;
    EXPECT_EQ(list.m_SpareCount, 1);
    auto* constructorSpare = list.m_SpareHead;

    list.AddUnique(&items[0]);
    EXPECT_EQ(list.m_Head, constructorSpare);  // the constructor's node is used first
    EXPECT_EQ(list.m_SpareCount, 0);
    list.AddUnique(&items[1]);  // pool empty: a node for the element and one new spare
    EXPECT_EQ(list.m_SpareCount, 1);
    for (int i = 2; i < 8; ++i) list.AddUnique(&items[i]);
    EXPECT_EQ(list.m_SpareCount, 1);

    // Five removals bring the pool to 6; the sixth trims to 2 and then returns its node.
    for (int i = 0; i < 5; ++i) list.Remove(&items[i]);
    EXPECT_EQ(list.m_SpareCount, 6);
    auto* oldestSpare = list.m_SpareHead;
    auto* sixth = list.m_Head;  // node of items[5]
    list.Remove(&items[5]);
    EXPECT_EQ(list.m_SpareCount, 3);
    EXPECT_EQ(list.m_SpareHead, oldestSpare);  // the most recently returned went first
    EXPECT_EQ(list.m_SpareTail, sixth);
    ExpectConsistent(list);

    // The oldest spare is reused first.
    Item again;
    list.AddUnique(&again);
    EXPECT_EQ(list.m_Tail, oldestSpare);
    ExpectConsistent(list);
}

TEST(CListTest, ClearDeleteAllAndRemoveAllTreatElementsAndPoolDifferently) {
    struct Counted {
        int* destroyed;
        ~Counted() { ++*destroyed; }
    };
    int destroyed = 0;
    {
        CList<Counted> list;
        for (int i = 0; i < 3; ++i) list.AddUnique(new Counted{&destroyed});
        Counted* removed = list.m_Head->m_Element;
        list.Remove(removed);
        delete removed;
        destroyed = 0;
        const int32_t spares = list.m_SpareCount;
        list.DeleteAll();
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(list.m_Count, 0);
        EXPECT_EQ(list.m_Head, nullptr);
        EXPECT_EQ(list.m_SpareCount, spares);
    }
    {
        Item a;
        CList<Item> list;
        list.AddUnique(&a);
        list.Remove(&a);
        list.AddUnique(&a);
        const int32_t spares = list.m_SpareCount;
        list.Clear();
        EXPECT_EQ(list.m_Count, 0);
        EXPECT_EQ(list.m_SpareCount, spares);
        list.AddUnique(&a);
        list.RemoveAll();
        EXPECT_EQ(list.m_SpareCount, 0);
        EXPECT_EQ(list.m_SpareHead, nullptr);
        EXPECT_EQ(list.AddUnique(&a), 1);  // allocates a node and a fresh spare
        EXPECT_EQ(list.m_SpareCount, 1);
    }
    {
        // Lists of plain memory blocks free them.
        CList<void> blocks;
        for (int i = 0; i < 4; ++i) blocks.AddUnique(std::malloc(16));
        blocks.DeleteAll();
        EXPECT_EQ(blocks.m_Count, 0);
    }
}

TEST(CListTest, GetAtWalksFromTheNearerEndAndGivesTheEmptyNodeOutsideTheList) {
    std::vector<Item> items(7);
    CList<Item> list;
    EXPECT_EQ(list.GetAt(0), CList<Item>::EmptyNode());
    for (auto& item : items) list.AddUnique(&item);
    for (uint32_t i = 0; i < items.size(); ++i) EXPECT_EQ(list.GetAt(i)->m_Element, &items[i]);
    for (uint32_t bad : {7u, 8u, 0xFFFFFFFFu}) {
        EXPECT_EQ(list.GetAt(bad), CList<Item>::EmptyNode());
        EXPECT_EQ(list.GetAt(bad)->m_Element, nullptr);
    }
}

TEST(CListTest, SortDrawsExactlyTheStatedRandomNumbers) {
    Item one{1}, two{2}, three{3}, four{4};
    {
        CList<Item> list;
        GameRandomSeed(77);
        list.Sort(ByKey, nullptr);
        list.AddUnique(&one);
        list.Sort(ByKey, nullptr);
        EXPECT_EQ(DrawsSince(77), 0);
    }
    {
        // Two elements, a comparison that gives 0 for identical arguments: one draw.
        CList<Item> list;
        list.AddUnique(&two);
        list.AddUnique(&one);
        GameRandomSeed(5);
        list.Sort(ByKey, nullptr);
        EXPECT_EQ(DrawsSince(5), 1);
        EXPECT_EQ(Elements(list), (std::vector<Item*>{&one, &two}));
    }
    {
        // Seed 0 draws 38 (pivot 38 % 4 = 2: the element 2), leaving the after chain 3, 4;
        // its draw 7719 picks 4, which joins the after side alone: two draws in all.
        CList<Item> list;
        for (Item* p : {&four, &three, &two, &one}) list.AddUnique(p);
        GameRandomSeed(0);
        list.Sort(ByKey, nullptr);
        EXPECT_EQ(DrawsSince(0), 2);
        EXPECT_EQ(Elements(list), (std::vector<Item*>{&one, &two, &three, &four}));
        ExpectConsistent(list);
    }
}

TEST(CListTest, SortPutsEqualElementsInReverseAndKeepsTheCursorNode) {
    Item a{5}, b{5}, c{5}, low{1};
    CList<Item> list;
    for (Item* p : {&a, &b, &c}) list.AddUnique(p);
    list.First();
    list.Next();  // on b
    auto* cursor = list.m_Cursor;
    GameRandomSeed(3);
    list.Sort(ByKey, nullptr);
    // All equal to the pivot (itself included): the equal chain by front insertion, one draw.
    EXPECT_EQ(Elements(list), (std::vector<Item*>{&c, &b, &a}));
    EXPECT_EQ(DrawsSince(3), 1);
    EXPECT_EQ(list.m_Cursor, cursor);
    EXPECT_EQ(list.GetCurrent(), &b);

    list.AddUnique(&low);
    list.Sort(ByKey, nullptr);
    EXPECT_EQ(list.m_Head->m_Element, &low);
    ExpectConsistent(list);
}

TEST(CListTest, SortOfManyElementsOrdersThemAndRepeatsFromTheSameSeed) {
    std::vector<Item> items(300);
    uint32_t s = 17;
    for (auto& item : items) item.key = static_cast<int>((s = s * 1103515245u + 12345u) >> 20) % 50;

    auto sortOnce = [&](std::vector<Item*>& order, int& draws) {
        CList<Item> list;
        for (auto& item : items) list.AddUnique(&item);
        int context = 0;
        GameRandomSeed(424242);
        list.Sort(
            [](Item* const* pivot, Item* const* other, void* ctx) -> int32_t {
                ++*static_cast<int*>(ctx);
                return (*pivot)->key - (*other)->key;
            },
            &context);
        EXPECT_GT(context, 0);
        order = Elements(list);
        ExpectConsistent(list);
        draws = DrawsSince(424242);
    };
    std::vector<Item*> first, second;
    int drawsFirst = 0, drawsSecond = 0;
    sortOnce(first, drawsFirst);
    sortOnce(second, drawsSecond);
    ASSERT_EQ(first.size(), items.size());
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(),
                               [](Item* x, Item* y) { return x->key < y->key; }));
    EXPECT_EQ(first, second);
    EXPECT_EQ(drawsFirst, drawsSecond);
    EXPECT_GT(drawsFirst, 1);
}
