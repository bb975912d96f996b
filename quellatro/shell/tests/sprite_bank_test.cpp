// The people sprite bank against files from the datakit writer: what loads in which call,
// rewriting in place, freeing the pictures, damaged files, and that every look, part, facing
// and frame of the default sets leads to an image.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/people_sprites.h"
#include "datakit/quellatro/sprite_file.h"
#include "shell/sprite_bank.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// Checks which sections of a people file each load call brings into a sprite bank, and what the
// bank holds afterwards. Load takes looks, look lists and animations; LoadWithShadows also takes
// images, layer tables and the shadow sprite. To find a part's image, the look gives a variant for
// the layer, the layer table turns that into a first image number, and the part's number is added.
// Except for the last test, the tests write SmallFile(), sometimes changed or damaged, and compare
// the bank with its known numbers.
constexpr const char* kPeople = "graphics\\PeopleSprites.dat";

// A small file of known contents: three looks, two look lists, two animations, four images.
dq::PeopleSpriteFile SmallFile() {
    dq::PeopleSpriteFile f;
    // Layer 0 gets variants 0, 1, 0 for the three looks and layer 2 gets variant 0; 0xFF in the
    // rest means the look leaves that layer out.
    for (uint8_t v = 0; v < 3; ++v) {
        std::array<uint8_t, dq::kPeopleLayers> look;
        look.fill(0xFF);
        look[0] = v % 2;
        look[2] = 0;
        f.looks.push_back(look);
    }
    f.lookLists.push_back({{0, 1}, {2}});
    f.lookLists.push_back({{}, {1, 1, 1}});
    // Animation a has 2 + a facings and facing f has 1 + f frames, so a mixed-up index shows as a
    // wrong count. The last facing of animation 1 has 3 frames with frame byte 12, and its frame k
    // puts part k in slot 0 and part 0 in slot 2.
    for (int a = 0; a < 2; ++a) {
        dq::PeopleAnimation anim;
        for (int facing = 0; facing < 2 + a; ++facing) {
            std::vector<dq::PeopleFrame> frames(static_cast<size_t>(1 + facing));
            for (size_t k = 0; k < frames.size(); ++k) {
                frames[k].parts = {{static_cast<int16_t>(k), 0}, {0, 2}};
                frames[k].frameByte = static_cast<uint8_t>(10 * a + facing);
            }
            anim.facings.push_back(frames);
        }
        f.animations.push_back(anim);
    }
    // Image i is 2 + i wide, 3 high and filled with 40 + i, so size and one pixel identify it:
    // image 3 is 5 by 3, and its last pixel, index 14, is 43.
    for (int i = 0; i < 4; ++i) {
        dq::PeopleImage img;
        img.width = static_cast<int16_t>(2 + i);
        img.height = 3;
        img.xOffset = static_cast<int16_t>(i);
        img.yOffset = -1;
        img.anchorWidth = 8;
        img.anchorHeight = 9;
        img.value = 0xABC0u + static_cast<uint32_t>(i);
        img.pixels.assign(static_cast<size_t>(img.width) * img.height, static_cast<uint8_t>(40 + i));
        f.images.push_back(img);
    }
    f.layers[0] = {0, 2};  // variant 0 -> image 0, variant 1 -> image 2
    f.layers[2] = {3};
    return f;
}

// The bank takes the two spare fields as the shadow's anchor width and height, hence the 5 and 1
// expected of the loaded shadow.
dq::SprSprite ShadowSprite() {
    dq::SprSprite s = dq::SprSprite::filled(5, 2, 7);
    s.spare1 = 5;
    s.spare2 = 1;
    return s;
}

class SpriteBankTest : public ::testing::Test {
protected:
    void WritePeople(const std::vector<uint8_t>& bytes, const char* name = kPeople) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Folder.path(), name), bytes));
    }
    void WritePeople(const dq::PeopleSpriteFile& f) { WritePeople(dq::buildPeopleSpriteFile(f)); }
    void WriteShadow() {
        ASSERT_TRUE(dq::writeSpriteFile(datakit::installPath(m_Folder.path(), "graphics\\shadow.spr"), {ShadowSprite()}));
    }

    ShellTempFolder m_Folder;
};

TEST_F(SpriteBankTest, LoadReadsLooksListsAndAnimationsOnly) {
    WritePeople(SmallFile());
    CSpriteBank bank;
    ASSERT_EQ(bank.Load(kPeople), 1);
    ASSERT_EQ(bank.m_LookCount, 3);
    ASSERT_EQ(bank.m_Looks.size(), 3u);
    EXPECT_EQ(bank.m_Looks[1].m_Layers[0], 1);
    EXPECT_EQ(bank.m_Looks[1].m_Layers[1], 0xFF);
    ASSERT_EQ(bank.m_LookListCount, 2);
    EXPECT_EQ(bank.m_LookLists[0].m_FirstCount, 2);
    EXPECT_EQ(bank.m_LookLists[0].m_Second, (std::vector<int16_t>{2}));
    EXPECT_EQ(bank.m_LookLists[1].m_FirstCount, 0);
    EXPECT_EQ(bank.m_LookLists[1].m_SecondCount, 3);
    ASSERT_EQ(bank.m_Definition.m_AnimationCount, 2);
    const CSpriteAnimation& a1 = bank.m_Definition.m_Animations[1];
    ASSERT_EQ(a1.m_FacingCount, 3);
    ASSERT_EQ(a1.m_Facings[2].m_FrameCount, 3);
    EXPECT_EQ(a1.m_Facings[2].m_FrameBytes[1], 12);
    EXPECT_EQ(a1.m_Facings[2].m_Frames[2].m_Images, (std::vector<int16_t>{2, 0}));
    EXPECT_EQ(a1.m_Facings[2].m_Frames[2].m_Slots, (std::vector<uint8_t>{0, 2}));
    // No pictures yet.
    EXPECT_EQ(bank.m_SpriteCount, 0);
    // Until pictures are read, lookups answer with null or -1, so a caller has to check the result
    // after a plain Load.
    EXPECT_EQ(bank.GetSprite(0), nullptr);
    EXPECT_EQ(bank.GetShadow(), nullptr);
    EXPECT_EQ(bank.GetLayerSprite(0, 0), -1);
}

TEST_F(SpriteBankTest, LoadWithShadowsReadsEverySectionAndTheShadow) {
    WritePeople(SmallFile());
    WriteShadow();
    CSpriteBank bank;
    ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);
    ASSERT_EQ(bank.m_SpriteCount, 4);
    const CSpriteImage* img = bank.GetSprite(3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->m_Width, 5);
    EXPECT_EQ(img->m_Height, 3);
    EXPECT_EQ(img->m_XOffset, 3);
    EXPECT_EQ(img->m_YOffset, -1);
    EXPECT_EQ(img->m_AnchorWidth, 8);
    EXPECT_EQ(img->m_AnchorHeight, 9);
    EXPECT_EQ(img->m_Value, 0xABC3u);
    EXPECT_EQ(img->m_pPixels[14], 43);
    EXPECT_EQ(bank.GetSprite(4), nullptr);
    EXPECT_EQ(bank.m_Layers[0].m_Count, 2);
    EXPECT_EQ(bank.GetLayerSprite(0, 1), 2);
    EXPECT_EQ(bank.GetLayerSprite(2, 0), 3);
    EXPECT_EQ(bank.GetLayerSprite(2, 1), -1);
    EXPECT_EQ(bank.GetLayerSprite(25, 0), -1);

    // A part's image: the layer table's entry for the look's variant plus the part's number.
    EXPECT_EQ(bank.GetPartImage(1, 0, 1), bank.GetSprite(3));
    EXPECT_EQ(bank.GetPartImage(0, 0, 1), bank.GetSprite(1));
    EXPECT_EQ(bank.GetPartImage(0, 1, 0), nullptr);  // the look leaves layer 1 out
    EXPECT_EQ(bank.GetPartImage(1, 0, 2), nullptr);  // past the last image
    EXPECT_EQ(bank.GetPartImage(3, 0, 0), nullptr);  // no such look

    const CSpriteImage* shadow = bank.GetShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->m_Width, 5);
    EXPECT_EQ(shadow->m_Height, 2);
    EXPECT_EQ(shadow->m_AnchorWidth, 5);
    EXPECT_EQ(shadow->m_AnchorHeight, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shadow->m_pPixels[i], 7);
}

TEST_F(SpriteBankTest, SecondLoadRewritesInPlaceWhenTheCountsMatch) {
    dq::PeopleSpriteFile f = SmallFile();
    WritePeople(f);
    CSpriteBank bank;
    ASSERT_EQ(bank.Load(kPeople), 1);
    // Raw addresses from before the second load: they stay valid only if the arrays are refilled
    // and not rebuilt. The new file changes values but keeps the counts at every level, which is
    // the condition for that.
    const CPersonLook* looks = bank.m_Looks.data();
    const int16_t* list = bank.m_LookLists[0].m_First.data();
    const CSpriteAnimation* animations = bank.m_Definition.m_Animations.data();
    const int16_t* parts = bank.m_Definition.m_Animations[1].m_Facings[2].m_Frames[0].m_Images.data();

    f.looks[2][0] = 9;
    f.lookLists[0].first = {7, 8};
    f.animations[1].facings[2][0].parts.images = {5, 6};
    WritePeople(f);
    ASSERT_EQ(bank.Load(kPeople), 1);
    EXPECT_EQ(bank.m_Looks.data(), looks);
    EXPECT_EQ(bank.m_Looks[2].m_Layers[0], 9);
    EXPECT_EQ(bank.m_LookLists[0].m_First.data(), list);
    EXPECT_EQ(bank.m_LookLists[0].m_First, (std::vector<int16_t>{7, 8}));
    EXPECT_EQ(bank.m_Definition.m_Animations.data(), animations);
    EXPECT_EQ(bank.m_Definition.m_Animations[1].m_Facings[2].m_Frames[0].m_Images.data(), parts);
    EXPECT_EQ(bank.m_Definition.m_Animations[1].m_Facings[2].m_Frames[0].m_Images, (std::vector<int16_t>{5, 6}));
}

TEST_F(SpriteBankTest, SecondLoadWithOtherCountsMakesArraysOfTheNewSize) {
    // The old program read a larger count into the array it had; here the arrays follow the file.
    dq::PeopleSpriteFile f = SmallFile();
    WritePeople(f);
    WriteShadow();
    CSpriteBank bank;
    ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);

    // Growth is tried at each level: looks from 3 to 40, a look list from 3 to 50, animations from
    // 2 to 5, one frame's parts from 2 to 3, images from 4 to 6 and the pixels of image 1 from 9
    // to 600.
    f.looks.resize(40, f.looks[0]);
    f.lookLists[1].second.assign(50, 2);
    f.animations.resize(5, f.animations[1]);
    f.animations[0].facings[0][0].parts = {{1, 2, 3}, {0, 0, 0}};
    f.images[1].width = 30;
    f.images[1].height = 20;
    f.images[1].pixels.assign(600, 99);
    f.images.resize(6, f.images[0]);
    f.layers[0] = {0, 1, 2, 3, 4, 5};
    WritePeople(f);
    ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);
    EXPECT_EQ(bank.m_Looks.size(), 40u);
    EXPECT_EQ(bank.m_LookLists[1].m_Second.size(), 50u);
    EXPECT_EQ(bank.m_Definition.m_Animations.size(), 5u);
    EXPECT_EQ(bank.m_Definition.m_Animations[0].m_Facings[0].m_Frames[0].m_Images.size(), 3u);
    ASSERT_EQ(bank.m_Sprites.size(), 6u);
    EXPECT_EQ(bank.GetSprite(1)->m_pPixels[599], 99);
    EXPECT_EQ(bank.GetLayerSprite(0, 5), 5);

    // And back to fewer.
    WritePeople(SmallFile());
    // Shrinking must cut the arrays too, or stale looks and images would still be found under
    // their old numbers. Image 1 is 3 by 3 again, so index 5 holds 41 and not the 99 of the large
    // picture.
    ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);
    EXPECT_EQ(bank.m_Looks.size(), 3u);
    EXPECT_EQ(bank.m_Sprites.size(), 4u);
    EXPECT_EQ(bank.GetSprite(1)->m_pPixels[5], 41);
}

TEST_F(SpriteBankTest, FreeDropsThePicturesAndKeepsLooksForTheNextLoad) {
    WritePeople(SmallFile());
    WriteShadow();
    CSpriteBank bank;
    ASSERT_EQ(bank.Load(kPeople), 1);
    ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);
    // Free empties the layer tables along with the images, since an entry left behind would name
    // an image that is gone. Looks, lists and animations hold no pictures and stay.
    bank.Free();
    EXPECT_EQ(bank.m_SpriteCount, 0);
    EXPECT_TRUE(bank.m_Sprites.empty());
    EXPECT_EQ(bank.GetShadow(), nullptr);
    for (const auto& layer : bank.m_Layers) EXPECT_EQ(layer.m_Count, 0);
    EXPECT_EQ(bank.m_Looks.size(), 3u);
    EXPECT_EQ(bank.m_LookLists.size(), 2u);
    EXPECT_EQ(bank.m_Definition.m_AnimationCount, 2);

    ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);
    ASSERT_NE(bank.GetSprite(2), nullptr);
    EXPECT_EQ(bank.GetSprite(2)->m_pPixels[0], 42);
    EXPECT_NE(bank.GetShadow(), nullptr);
    EXPECT_EQ(bank.GetLayerSprite(0, 1), 2);
}

TEST_F(SpriteBankTest, MissingFilesFail) {
    CSpriteBank bank;
    EXPECT_EQ(bank.Load(kPeople), 0);
    EXPECT_EQ(bank.LoadWithShadows(kPeople), 0);

    // Without the shadow the people still load; the result reports the missing read.
    WritePeople(SmallFile());
    // A result of 0 does not mean the bank is empty: the people sections are kept and only the
    // shadow is absent. The result alone cannot tell this from a missing people file.
    EXPECT_EQ(bank.LoadWithShadows(kPeople), 0);
    EXPECT_EQ(bank.m_Sprites.size(), 4u);
    EXPECT_EQ(bank.GetShadow(), nullptr);
}

TEST_F(SpriteBankTest, DamagedFilesAreRefusedAndTheBankKeepsWhatItHad) {
    dq::PeopleSpriteOffsets at;
    const std::vector<uint8_t> good = dq::buildPeopleSpriteFile(SmallFile(), &at);
    // The helpers take the bytes by value and return the changed copy, so the good file stays
    // whole for the next case. Values are stored low byte first.
    auto patch16 = [](std::vector<uint8_t> v, size_t offset, int16_t value) {
        v[offset] = static_cast<uint8_t>(value);
        v[offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
        return v;
    };
    auto patch32 = [](std::vector<uint8_t> v, size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i) v[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return v;
    };
    auto cut = [](std::vector<uint8_t> v, size_t size) {
        v.resize(size);
        return v;
    };
    // In these offsets, lookLists + 2 skips the 16-bit list count to reach the first list's 32-bit
    // length, and images + 4 skips the 32-bit image count to reach the first image's width. The
    // byte 0xC8 asks for 200 animations where the file has 2.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool picturesOnly;  // Load does not read the damaged part
    } cases[] = {
        {"empty", {}, false},
        {"look count beyond the file", patch16(good, at.looks, 3000), false},
        {"negative look count", patch16(good, at.looks, -1), false},
        {"look-list count beyond the file", patch16(good, at.lookLists, 900), false},
        {"look-list length beyond the file", patch32(good, at.lookLists + 2, 0x40000000), false},
        {"negative look-list length", patch32(good, at.lookLists + 2, -5), false},
        {"animation count beyond the file", [&] { auto v = good; v[at.animations] = 0xC8; return v; }(), false},
        {"cut inside the animations", cut(good, at.images - 3), false},
        {"image count beyond the file", patch32(good, at.images, 0x7FFFFFFF), true},
        {"negative image count", patch32(good, at.images, -2), true},
        {"image larger than the file", patch16(good, at.images + 4, 30000), true},
        {"negative image width", patch16(good, at.images + 4, -4), true},
        {"layer table cut", cut(good, good.size() - 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dq::PeopleSpriteFile before = SmallFile();
        // A marker: the damaged files come from a SmallFile with 0 here, so a 1 after the failed
        // loads means the old looks are still in the bank.
        before.looks[0][0] = 1;
        WritePeople(before);
        WriteShadow();
        CSpriteBank bank;
        ASSERT_EQ(bank.LoadWithShadows(kPeople), 1);

        WritePeople(c.bytes);
        // LoadWithShadows reads every section and must refuse each case. Load does not read the
        // pictures, so it accepts files damaged only there, and the marker then changes from 1 to
        // 0. The images of the first load stay either way.
        EXPECT_EQ(bank.LoadWithShadows(kPeople), 0);
        EXPECT_EQ(bank.Load(kPeople), c.picturesOnly ? 1 : 0);
        EXPECT_EQ(bank.m_Looks.size(), 3u);
        EXPECT_EQ(bank.m_Looks[0].m_Layers[0], c.picturesOnly ? 0 : 1);
        EXPECT_EQ(bank.m_Sprites.size(), 4u);
        EXPECT_EQ(bank.GetSprite(3)->m_pPixels[14], 43);
        EXPECT_EQ(bank.m_Definition.m_AnimationCount, 2);
    }
}

TEST_F(SpriteBankTest, DamagedShadowFileIsRefused) {
    WritePeople(SmallFile());
    const struct {
        const char* what;
        // Byte 16 belongs to the pixel offset, and 255 points beyond this short file. Byte 5 is
        // the high byte of the width, so 5 becomes 0xFF05, which is -251. Ten bytes end before the
        // pixel offset is reached.
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"pixel offset past the end", [](std::vector<uint8_t>& v) { v[16] = 0xFF; }},
        {"pixels cut", [](std::vector<uint8_t>& v) { v.pop_back(); }},
        {"entry cut", [](std::vector<uint8_t>& v) { v.resize(10); }},
        {"negative width", [](std::vector<uint8_t>& v) { v[5] = 0xFF; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = dq::buildSpriteFile({ShadowSprite()});
        c.damage(bytes);
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Folder.path(), "graphics\\shadow.spr"), bytes));
        CSpriteBank bank;
        EXPECT_EQ(bank.LoadWithShadows(kPeople), 0);
        EXPECT_EQ(bank.GetShadow(), nullptr);
        EXPECT_EQ(bank.m_Sprites.size(), 4u);
    }
}

TEST_F(SpriteBankTest, FramesBeyondTheCountsFallBackToTheFirst) {
    WritePeople(SmallFile());
    CSpriteBank bank;
    ASSERT_EQ(bank.Load(kPeople), 1);
    // Animation 1 has 3 facings with 1, 2 and 3 frames. A facing outside 0 to 2 falls back to
    // facing 0, and a frame past the end to frame 0 of the same facing. A wrong animation number
    // has no fallback and gives null.
    const CSpriteAnimationSet& def = bank.m_Definition;
    const auto& facings = def.m_Animations[1].m_Facings;
    EXPECT_EQ(def.GetFrame(1, 2, 1), &facings[2].m_Frames[1]);
    EXPECT_EQ(def.GetFrame(1, 3, 0), &facings[0].m_Frames[0]);   // facing beyond the count
    EXPECT_EQ(def.GetFrame(1, -1, 0), &facings[0].m_Frames[0]);
    EXPECT_EQ(def.GetFrame(1, 1, 2), &facings[1].m_Frames[0]);   // frame beyond the count
    EXPECT_EQ(def.GetFrame(2, 0, 0), nullptr);                   // no such animation
    EXPECT_EQ(def.GetFrame(-1, 0, 0), nullptr);
}

// Every picture the default sets can ask for exists: each look with each frame of each facing
// of each animation finds an image for every part it does not leave out.
TEST_F(SpriteBankTest, DefaultSetsResolveEveryPart) {
    const std::filesystem::path dir = m_Folder.path();
    ASSERT_TRUE(dq::writePeopleSprites(dir));
    for (const char* name : {"graphics\\PeopleSprites.dat", "graphics\\PeopleSprites2.dat",
                             "graphics\\PeopleSprites3.dat", "graphics\\PeopleSprites4.dat"}) {
        SCOPED_TRACE(name);
        CSpriteBank bank;
        ASSERT_EQ(bank.LoadWithShadows(name), 1);
        ASSERT_NE(bank.GetShadow(), nullptr);
        ASSERT_EQ(bank.m_Definition.m_AnimationCount, dq::kPeopleAnimations);
        ASSERT_GT(bank.m_LookCount, 0);
        EXPECT_EQ(bank.m_LookCount % 4, 0);
        // Look lists name groups of four looks.
        for (const CLookList& list : bank.m_LookLists) {
            EXPECT_FALSE(list.m_First.empty());
            EXPECT_FALSE(list.m_Second.empty());
            // Group g covers looks 4g to 4g + 3, so the last of the four must exist: with 40 looks
            // the highest group allowed is 9, as 4 * 9 + 3 is 39.
            for (const auto* values : {&list.m_First, &list.m_Second})
                for (int16_t g : *values) EXPECT_LT(4 * g + 3, bank.m_LookCount);
        }
        int missing = 0, drawn = 0;
        for (int a = 0; a < bank.m_Definition.m_AnimationCount; ++a) {
            const CSpriteAnimation& anim = bank.m_Definition.m_Animations[static_cast<size_t>(a)];
            EXPECT_TRUE(anim.m_FacingCount == 8 || anim.m_FacingCount == 16);
            for (const CSpriteFrames& facing : anim.m_Facings)
                for (const CSpritePartList& parts : facing.m_Frames)
                    for (int look = 0; look < bank.m_LookCount; ++look)
                        for (size_t i = 0; i < parts.m_Images.size(); ++i) {
                            // A null image is expected for a layer the look leaves out and must
                            // not count as missing. Slots and images run in parallel: entry i of
                            // both describes the same part.
                            if (bank.m_Looks[static_cast<size_t>(look)].m_Layers[parts.m_Slots[i]] == 0xFF) continue;
                            const CSpriteImage* img = bank.GetPartImage(look, parts.m_Slots[i], parts.m_Images[i]);
                            if (!img) {
                                ++missing;
                                continue;
                            }
                            // An image without width counts as found but not as drawn, so the
                            // check on drawn below fails if the lookups lead to blank images
                            // alone.
                            if (img->m_Width > 0) ++drawn;
                        }
        }
        EXPECT_EQ(missing, 0);
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace
