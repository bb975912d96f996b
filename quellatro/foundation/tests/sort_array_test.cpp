#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/sort_array.h"
#include "foundation/spiral_search.h"

namespace {

struct Entry {
    int32_t key;
    int32_t arrival;
};

struct Calls {
    int count = 0;
    void* seenContext = nullptr;
    bool contextAlwaysSame = true;
};

int32_t ByKey(const void* a, const void* b, void* context) {
    auto* calls = static_cast<Calls*>(context);
    if (calls->count++ && calls->seenContext != context) calls->contextAlwaysSame = false;
    calls->seenContext = context;
    return static_cast<const Entry*>(a)->key - static_cast<const Entry*>(b)->key;
}

}  // namespace

TEST(SortArrayTest, FewElementsNeedNoComparison) {
    Calls calls;
    Entry one{5, 0};
    SortArray(&one, 1, sizeof one, ByKey, &calls);
    SortArray(nullptr, 0, sizeof one, ByKey, &calls);
    EXPECT_EQ(calls.count, 0);
}

TEST(SortArrayTest, SortsEverySizeWithTheContextPassedThrough) {
    datakit::DetRandom rng(11);
    for (int n : {2, 3, 8, 9, 10, 17, 100, 1000, 5000}) {
        std::vector<Entry> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[size_t(i)] = {rng.range(0, n / 3), i};
        Calls calls;
        SortArray(v.data(), v.size(), sizeof(Entry), ByKey, &calls);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; }))
            << n;
        EXPECT_TRUE(calls.contextAlwaysSame);
        EXPECT_EQ(calls.seenContext, &calls);
        std::vector<bool> seen(static_cast<size_t>(n));
        for (const Entry& e : v) seen[size_t(e.arrival)] = true;
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
    }
}

TEST(SortArrayTest, TiesComeOutAsThePartitionLeavesThem) {
    // Nine equal elements: one partition that ends at lo, and nothing moves.
    std::vector<Entry> nine(9);
    for (int i = 0; i < 9; ++i) nine[size_t(i)] = {4, i};
    Calls calls;
    SortArray(nine.data(), nine.size(), sizeof(Entry), ByKey, &calls);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(nine[size_t(i)].arrival, i == 0 ? 4 : i == 4 ? 0 : i);

    // Selection by maximum keeps the earlier of equal maxima as the one moved to the end.
    std::vector<Entry> small = {{1, 0}, {2, 1}, {2, 2}, {0, 3}};
    SortArray(small.data(), small.size(), sizeof(Entry), ByKey, &calls);
    EXPECT_EQ(small[3].arrival, 1);
    EXPECT_EQ(small[2].arrival, 2);
}

TEST(SpiralSearchTest, OrderAndStops) {
    struct Log {
        std::vector<std::pair<int, int>> visits;
        int stopAfter = -1;
    };
    auto record = [](int x, int y, void* log, void* tag, void*, void*) -> int {
        auto* l = static_cast<Log*>(log);
        EXPECT_EQ(*static_cast<int*>(tag), 42);
        l->visits.emplace_back(x, y);
        return l->stopAfter < 0 || int(l->visits.size()) < l->stopAfter;
    };
    int tag = 42;
    Log log;
    EXPECT_EQ(SpiralSearch(5, 5, 11, 11, record, &log, &tag, nullptr, nullptr), 1);
    ASSERT_GE(log.visits.size(), 25u);
    const std::vector<std::pair<int, int>> firstRings = {
        {5, 5}, {5, 6}, {5, 4}, {6, 5}, {4, 5}, {6, 6}, {6, 4}, {4, 6}, {4, 4},
        {5, 7}, {5, 3}, {7, 5}, {3, 5}, {6, 7}, {6, 3}, {4, 7}, {4, 3}, {7, 6},
        {7, 4}, {3, 6}, {3, 4}, {7, 7}, {7, 3}, {3, 7}, {3, 3}};
    const std::vector<std::pair<int, int>> first25(log.visits.begin(), log.visits.begin() + 25);
    EXPECT_EQ(first25, firstRings);
    // Rings 0..5 cover the 11 x 11 area; ring 6 lies outside on all four sides.
    EXPECT_EQ(log.visits.size(), 121u);

    // Off-centre: rings that still overlap the area are visited whole, outside tiles included.
    Log corner;
    EXPECT_EQ(SpiralSearch(0, 0, 3, 2, record, &corner, &tag, nullptr, nullptr), 1);
    EXPECT_EQ(corner.visits.size(), 25u);  // rings 0..2, stopping at ring 3

    Log stop;
    stop.stopAfter = 1;
    EXPECT_EQ(SpiralSearch(5, 5, 11, 11, record, &stop, &tag, nullptr, nullptr), 0);
    EXPECT_EQ(stop.visits.size(), 1u);
}
