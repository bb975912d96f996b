// The tilted picture display: turning with its truncations, the projection, the perspective
// fill and what it leaves alone.
#include <gtest/gtest.h>

#include "menus/tilt.h"
#include "menus_fixture.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"

namespace {

constexpr uint16_t kBackground = 0x1111;

class Tilt : public menustest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(Init_RP_Mem(20));
        m_target = Open_Lock_RP(640, 480, 16);
        m_picture = Open_Lock_RP(256, 256, 16);
        ASSERT_TRUE(m_target && m_picture);
        fill(m_target, [](int, int) { return kBackground; });
        // Four quadrants of their own colour, a transparent hole in the middle.
        fill(m_picture, [](int x, int y) -> uint16_t {
            if (x >= 112 && x < 144 && y >= 112 && y < 144) return 0;
            return x < 128 ? (y < 128 ? 0xF800 : 0x07E0) : (y < 128 ? 0x001F : 0xFFFF);
        });
    }
    void TearDown() override {
        Free_Tilt();
        Free_RP(m_target);
        Free_RP(m_picture);
        Free_RP_Mem();
        FilesTest::TearDown();
    }
    template <typename F>
    static void fill(RastPort* rp, F colour) {
        for (int y = 0; y < rp->bitmap->height; ++y)
            for (int x = 0; x < rp->bitmap->width; ++x) Set_Pixel(rp, x, y, colour(x, y));
    }
    uint16_t at(int x, int y) const { return uint16_t(Get_Pixel(m_target, x, y)); }
    void draw(int dx, int dy, int dz, int ax, int ay, int az) {
        Init_Tilt(&Tilt_Square);
        Set_Tilt_Offset(dx, dy, dz);
        Set_Tilt_Angles(ax, ay, az);
        Draw_Tilted_Picture(m_target, m_picture);
    }
    int changed() const {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += at(x, y) != kBackground;
        return n;
    }
    RastPort* m_target = nullptr;
    RastPort* m_picture = nullptr;
};

TEST_F(Tilt, WithoutATurnTheSquareStandsUprightCentredOnTheTarget) {
    draw(0, 0, 0, 0, 0, 0);
    const int32_t corners[4][2] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    for (int n = 0; n < 4; ++n) {
        int32_t p[2];
        Tilt_Point(n, p);
        EXPECT_EQ(p[0], corners[n][0]) << n;
        EXPECT_EQ(p[1], corners[n][1]) << n;
    }
    // Each quadrant of the picture lands in its quadrant of the 200 x 200 square.
    EXPECT_EQ(at(250, 170), 0xF800);
    EXPECT_EQ(at(390, 170), 0x001F);
    EXPECT_EQ(at(250, 310), 0x07E0);
    EXPECT_EQ(at(390, 310), 0xFFFF);
    EXPECT_EQ(at(320, 240), kBackground) << "a picture pixel of 0 keeps the background";
    for (auto [x, y] : {std::pair{215, 240}, {425, 240}, {320, 135}, {320, 345}})
        EXPECT_EQ(at(x, y), kBackground) << x << "," << y << " lies outside the square";
    const int n = changed();
    EXPECT_GT(n, 195 * 195 - 26 * 26 - 400);
    EXPECT_LT(n, 201 * 201);
}

TEST_F(Tilt, EveryTurnIsTruncatedTowardZero) {
    // A quarter turn about z with the display's factor falls just short of 90 degrees.
    Init_Tilt(&Tilt_Square);
    Set_Tilt_Angles(0, 0, 90);
    Rotate_Tilt_Model();
    int32_t v[3];
    Tilt_Vertex(0, v);
    EXPECT_EQ(v[0], 99);
    EXPECT_EQ(v[1], -100);
    EXPECT_EQ(v[2], 200);
    Tilt_Vertex(2, v);
    EXPECT_EQ(v[0], -99);
    EXPECT_EQ(v[1], 100);
    Set_Tilt_Angles(90, 0, 0);
    Rotate_Tilt_Model();
    Tilt_Vertex(4, v);  // (-100, -100, -100): y1 = -100 cos + 100 sin, z1 = -100 sin - 100 cos
    EXPECT_EQ(v[1], 99);
    EXPECT_EQ(v[2], -100);
}

TEST_F(Tilt, TheStartScreenPosesDrawInsideTheTarget) {
    draw(-180, 235, 192, 8, 7, 5);
    const int crest = changed();
    EXPECT_GT(crest, 5000);
    int32_t p[2];
    Tilt_Point(0, p);
    EXPECT_LT(p[0] + 320, 320) << "the crest stands left of the centre";
    EXPECT_GT(p[1] + 240, 240) << "and below it";
    Free_Tilt();
    draw(188, 232, 202, 7, -8, -6);
    EXPECT_GT(changed(), crest + 5000) << "the portrait comes beside it";
}

// The two poses of the start screen as they look: FNV-1a of the whole target.
TEST_F(Tilt, TheStartScreenPosesLookAsTheyAlwaysDid) {
    auto hash = [this] {
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint16_t p = at(x, y);
                for (uint8_t b : {uint8_t(p & 0xFF), uint8_t(p >> 8)}) h = (h ^ b) * 1099511628211ull;
            }
        return h;
    };
    draw(-180, 235, 192, 8, 7, 5);
    EXPECT_EQ(hash(), 0xdccc22b26b4f00cfull) << "the crest";
    Free_Tilt();
    fill(m_target, [](int, int) { return kBackground; });
    draw(188, 232, 202, 7, -8, -6);
    EXPECT_EQ(hash(), 0xa3238012108c51a7ull) << "the portrait";
}

TEST_F(Tilt, APoseOutsideTheTargetIsClippedAndAMissingBufferDrawsNothing) {
    draw(-700, -500, 100, 0, 0, 0);  // mostly off the top left
    draw(400, 300, 50, 20, 10, 0);   // off the bottom right
    EXPECT_LT(changed(), 640 * 480);
    fill(m_target, [](int, int) { return kBackground; });
    Free_Tilt();
    Draw_Tilted_Picture(m_target, m_picture);  // no buffers
    Draw_Tilted_Picture(m_target, nullptr);
    EXPECT_EQ(changed(), 0);
    RastPort* small = Open_Lock_RP(64, 64, 16);
    draw(0, 0, 0, 0, 0, 0);
    Draw_Tilted_Picture(m_target, small);  // not a 256-pixel texture: nothing
    Free_RP(small);
}

}  // namespace
