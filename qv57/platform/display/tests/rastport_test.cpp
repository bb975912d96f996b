/*
 * Checks how pictures are opened, locked, cleared and freed, and what happens when a caller breaks
 * the rules. The fixture starts a 640 x 480 screen with a pool of three pictures, records error
 * codes through Program_Error_Hook and keeps the trace texts. Misuse is told apart by where it
 * shows up: null or unlocked pictures leave a trace, a picture from elsewhere raises an error
 * code. The last test starts memory and pool by hand, so it does without the fixture.
 */
#include "platform/display/rastport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/blit.h"
#include "platform/system/memory.h"
#include "platform/system/hooks.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::Screen;
using qv57test::TraceRecorder;

// Filled by a plain function, as the hook carries no context, and emptied in SetUp for the next
// test.
std::vector<int32_t> rastport_errors;
void rastport_record_error(int32_t code) {
    rastport_errors.push_back(code);
}

class RastPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        rastport_errors.clear();
        Program_Error_Hook = rastport_record_error;
        ASSERT_TRUE(screen.ok());
    }
    void TearDown() override { Program_Error_Hook = nullptr; }
    // The final 3 is the pool size that the tests below count on.
    Screen screen{640, 480, 16, false, 3};
    TraceRecorder trace;
};

TEST_F(RastPortTest, ScreenPicturesFollowTheDisplay) {
    EXPECT_EQ(ScreenRP->bitmap->width, 640);
    EXPECT_EQ(ScreenRP->bitmap->height, 480);
    EXPECT_EQ(ScreenRP->bitmap->BitPlanes, 16);
    ASSERT_NE(Back_RP, nullptr);
    EXPECT_EQ(Back_RP->bitmap->width, 640);
    EXPECT_EQ(Is_Locked(Back_RP), 1);
    // A lock that succeeds is paired with an unlock here; locking null answers 0 and needs none.
    EXPECT_EQ(Lock_RP(ScreenRP), 1);
    Unlock_RP(ScreenRP);
    EXPECT_EQ(Lock_RP(nullptr), 0);
}

// A row is the width times the bytes per pixel: 10, 20, 20 and 30 for 10 pixels, as 15 bits take
// two bytes as well. A palette handle below 0 means there is no palette.
TEST_F(RastPortTest, OpenGivesPalettesOnlyToEightBitPictures) {
    struct Case {
        int32_t depth;
        bool palette;
        int32_t row_bytes;
    };
    for (Case c : {Case{8, true, 10}, Case{15, false, 20}, Case{16, false, 20}, Case{24, false, 30}}) {
        RastPort* rp = Open_Lock_RP(10, 4, c.depth);
        ASSERT_NE(rp, nullptr) << c.depth;
        EXPECT_EQ(rp->bitmap->palette_handle >= 0, c.palette) << c.depth;
        EXPECT_EQ(rp->bitmap->row_bytes, c.row_bytes);
        EXPECT_EQ(rp->bitmap->BitPlanes, c.depth);
        EXPECT_EQ(rp->bitmap->Packed, 0);
        if (c.palette) {
            // 256 colours of three bytes make 768, and the memory table counts 12 more for the
            // block.
            EXPECT_EQ(M_Table[rp->bitmap->palette_handle].size, 768 + 12);
            for (int i = 0; i < 768; ++i) ASSERT_EQ(rp->bitmap->palette[i], 0);
        }
        for (int i = 0; i < c.row_bytes * 4; ++i) ASSERT_EQ(rp->bitmap->plane[i], 0);
        EXPECT_EQ(Free_RP(rp), nullptr);
    }
}

// Adding 0x80 to the depth asks for a picture that is not cleared; the flag must not stay in
// BitPlanes. The test relies on the freed block of the same size being handed out again with its
// 0xAB bytes.
TEST_F(RastPortTest, KeepFlagLeavesPixelsUncleared) {
    RastPort* a = Open_Lock_RP(3, 3, 16);
    std::memset(a->bitmap->plane, 0xAB, 18);
    Free_RP(a);
    RastPort* b = Open_Lock_RP(3, 3, 16 | 0x80);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bitmap->BitPlanes, 16);
    EXPECT_EQ(b->bitmap->plane[0], 0xAB);  // the same block again, not cleared
    Free_RP(b);
    RastPort* c = Open_Lock_RP(3, 3, 16);
    EXPECT_EQ(c->bitmap->plane[0], 0);
    Free_RP(c);
    // 3 x 3 at 8 bits asks for 9 bytes rounded up to 10.
    RastPort* d = Open_RP(3, 3, 8 | 0x80);
    EXPECT_EQ(M_Table[d->bitmap->plane_handle].size, 10 - 2 + 12);
    // Open_RP returns the picture unlocked, and Free_RP complains about unlocked pictures, so it
    // is locked first.
    Lock_RP(d);
    Free_RP(d);
}

// Both mistakes are traced and still return null. The unlocked picture is also drawn to the screen
// and the back picture, where someone can recognise it, and the error hook stays quiet.
TEST_F(RastPortTest, FreeOfNullAndOfUnlockedPictures) {
    EXPECT_EQ(Free_RP(nullptr), nullptr);
    EXPECT_EQ(trace.count("Free von NULL-Rastport"), 1);
    RastPort* rp = qv57test::Make_Picture(8, 8, 16, [](int32_t, int32_t) -> uint16_t { return 0x07E0; });
    Unlock_RP(rp);
    EXPECT_EQ(Free_RP(rp), nullptr);
    EXPECT_EQ(trace.count("Free_RP: RastPort nicht gelockt"), 1);
    EXPECT_EQ(screen.shown(0, 0), 0x07E0);  // the offending picture shows at the top left
    EXPECT_EQ(screen.shown(7, 7), 0x07E0);
    EXPECT_EQ(screen.back(7, 7), 0x07E0);
    EXPECT_TRUE(rastport_errors.empty());
}

TEST_F(RastPortTest, PicturesBeyondThePoolAreFreedAndForeignOnesRefused) {
    std::vector<RastPort*> open;
    for (int i = 0; i < 5; ++i) open.push_back(Open_Lock_RP(4, 4, 16));  // pool of 3, two more
    for (RastPort* rp : open) ASSERT_NE(rp, nullptr);
    // Measured while all five are open. The two that did not fit into the pool have memory of
    // their own, so the figure must drop once they are freed.
    const int32_t used = M_Used_Normal();
    for (RastPort* rp : open) EXPECT_EQ(Free_RP(rp), nullptr);
    EXPECT_TRUE(rastport_errors.empty());
    EXPECT_LT(M_Used_Normal(), used);
    // This one lives on the stack and came from no open call, so freeing it must be refused with
    // code 64000 and leave the pool at three.
    RastPort foreign{};
    BitMap bm{};
    foreign.bitmap = &bm;
    EXPECT_EQ(Free_RP(&foreign), nullptr);
    ASSERT_EQ(rastport_errors.size(), 1u);
    EXPECT_EQ(rastport_errors[0], 64000);
    EXPECT_EQ(RP_Pool_Size(), 3);
}

// The pool takes its memory from M_Init, so it is set up after it and freed before M_Exit. A
// second Init_RP_Mem answers 0 while the first pool still stands.
TEST(RastPortPool, InitTwiceIsRefused) {
    qv57test::TempDir dir;
    ASSERT_EQ(M_Init(100000, 100000, 0), 1);
    EXPECT_EQ(Init_RP_Mem(10), 1);
    EXPECT_EQ(Init_RP_Mem(10), 0);
    Free_RP_Mem();
    EXPECT_EQ(RP_Pool_Size(), 0);
    M_Exit();
}

}  // namespace
