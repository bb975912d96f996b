// The video player's rectangle merge, and playback of generated videos on the headless screen.
#include <gtest/gtest.h>

#include <vector>

#include "shell/video_player.h"

namespace {

int32_t merge(std::vector<VideoRect> current, std::vector<VideoRect> previous, std::vector<VideoRect>& out,
              int32_t capacity = kVideoRectCapacity) {
    out.assign(static_cast<size_t>(std::max<int32_t>(capacity, 1)), VideoRect{});
    const int32_t n = MergeVideoRects(current.data(), static_cast<int32_t>(current.size()), previous.data(),
                                      static_cast<int32_t>(previous.size()), out.data(), capacity, 640, 480);
    out.resize(static_cast<size_t>(n));
    return n;
}

bool same(const VideoRect& a, const VideoRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(VideoMerge, AnEmptyListGivesTheOther) {
    std::vector<VideoRect> out;
    EXPECT_EQ(merge({}, {{1, 2, 3, 4}, {50, 50, 5, 5}}, out), 2) << "an unchanged frame copies the previous rectangles";
    EXPECT_TRUE(same(out[1], VideoRect{50, 50, 5, 5}));
    EXPECT_EQ(merge({{7, 7, 1, 1}}, {}, out), 1);
    EXPECT_TRUE(same(out[0], VideoRect{7, 7, 1, 1}));
    EXPECT_EQ(merge({}, {}, out), 0);
}

TEST(VideoMerge, TouchingRectanglesMergeAndFarOnesStayApart) {
    std::vector<VideoRect> out;
    EXPECT_EQ(merge({{0, 0, 10, 10}}, {{10, 0, 10, 10}}, out), 1) << "no area wasted";
    EXPECT_TRUE(same(out[0], VideoRect{0, 0, 20, 10}));
    EXPECT_EQ(merge({{0, 0, 10, 10}}, {{0, 0, 10, 10}}, out), 1) << "the same rectangle twice";
    EXPECT_TRUE(same(out[0], VideoRect{0, 0, 10, 10}));
    EXPECT_EQ(merge({{0, 0, 10, 10}}, {{300, 300, 10, 10}}, out), 2);
    // A small waste against a large union still merges (union / waste above 19).
    EXPECT_EQ(merge({{0, 0, 100, 100}}, {{0, 100, 100, 100}, {100, 0, 2, 2}}, out), 1);
    EXPECT_TRUE(same(out[0], VideoRect{0, 0, 102, 200}));
    // The input lists come back without their marks.
    std::vector<VideoRect> a{{0, 0, 4, 4}, {4, 0, 4, 4}}, b{{8, 0, 4, 4}};
    MergeVideoRects(a.data(), 2, b.data(), 1, out.data(), 1, 640, 480);
    EXPECT_EQ(a[0].width, 4);
    EXPECT_EQ(a[1].width, 4);
    EXPECT_EQ(b[0].width, 4);
}

TEST(VideoMerge, TheMergedListNeverOverflows) {
    std::vector<VideoRect> cur, prev;
    for (int i = 0; i < 256; ++i) {
        cur.push_back({(i % 16) * 40, (i / 16) * 30, 3, 3});
        prev.push_back({(i % 16) * 40 + 20, (i / 16) * 30 + 15, 3, 3});
    }
    std::vector<VideoRect> out;
    EXPECT_EQ(merge(cur, prev, out), 1) << "512 scattered rectangles become the whole frame";
    EXPECT_TRUE(same(out[0], VideoRect{0, 0, 640, 480}));
}

}  // namespace
