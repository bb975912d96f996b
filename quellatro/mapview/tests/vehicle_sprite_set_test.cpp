// The vehicle and street-furniture sprite set through its file: definitions at the game start,
// images with the map views, freed and read again around the management screens, and damaged
// files refused without losing what was read.
#include "mapview/vehicle_sprite_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "foundation/tests/temp_folder.h"

namespace dq = datakit::quellatro;

namespace {

constexpr const char* kFile = "graphics\\VehicleAndStreetFurnitureSprites.dat";

// Every picture table, seat and frame of a set, flattened so that two sets compare whole.
std::vector<int> Definitions(const CVehicleSpriteSet& set) {
    // Counts go in ahead of what they count, so two sets with the same numbers split differently
    // don't compare equal. Images are left out on purpose: the tests use this to show that
    // definitions stay the same while images come and go.
    std::vector<int> out{set.m_GraphicCount};
    for (const CVehicleGraphic& g : set.m_Graphics) {
        out.push_back(g.m_VariantCount);
        for (const CCountedTableList& variant : g.m_Variants) {
            out.push_back(variant.m_Count);
            // Bounded by the variant's own count, so a variant without tables never touches
            // m_pTables.
            for (int f = 0; f < variant.m_Count; ++f) {
                const CCountedTable& t = variant.m_pTables[f];
                for (int k = 0; k < t.m_Count; ++k) {
                    out.push_back(t.m_pExtras[k]);
                    out.insert(out.end(), t.m_pEntries[k].begin(), t.m_pEntries[k].end());
                }
            }
        }
        for (const CVehicleSeat& seat : g.m_Seats) {
            out.push_back(seat.m_Code);
            for (const CSeatFacing& f : seat.m_Facings) {
                out.insert(out.end(), {f.m_XOffset, f.m_YOffset, f.m_FrameCount});
                for (const auto& frame : f.m_Frames) out.insert(out.end(), frame.begin(), frame.end());
            }
        }
    }
    return out;
}

// The ASSERTs end this helper and mark the test as failed, but the calling test runs on. The count
// comes first, since the loop asks the set for as many images as the data holds.
void ExpectImagesAre(const CVehicleSpriteSet& set, const dq::VehicleSpritesData& data) {
    ASSERT_EQ(set.m_ImageCount, int32_t(data.images.size()));
    for (size_t i = 0; i < data.images.size(); ++i) {
        const CSpriteImage* im = set.GetImage(int(i));
        const dq::SpriteImageData& want = data.images[i];
        ASSERT_NE(im, nullptr) << i;
        EXPECT_EQ(im->m_Width, want.width);
        EXPECT_EQ(im->m_Height, want.height);
        EXPECT_EQ(im->m_XOffset, want.xOffset);
        EXPECT_EQ(im->m_YOffset, want.yOffset);
        EXPECT_EQ(im->m_AnchorWidth, want.anchorWidth);
        EXPECT_EQ(im->m_AnchorHeight, want.anchorHeight);
        EXPECT_EQ(im->m_Value, want.value);
        // An image without pixels must hold a null pointer, not an empty block, and there is
        // nothing to compare.
        if (want.pixels.empty()) {
            EXPECT_EQ(im->m_pPixels, nullptr) << i;
        } else {
            ASSERT_NE(im->m_pPixels, nullptr) << i;
            EXPECT_EQ(std::memcmp(im->m_pPixels.get(), want.pixels.data(), want.pixels.size()), 0) << i;
        }
    }
}

class VehicleSpriteSetFile : public ::testing::Test {
protected:
    void Write(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Folder.path(), kFile), bytes));
    }
    TempInstallFolder m_Folder;
    // Serves both as the source of the file and as the expected result. The tests damage copies of
    // the bytes and leave this unchanged.
    dq::VehicleSpritesData m_Data = dq::defaultVehicleSprites();
};

TEST_F(VehicleSpriteSetFile, LoadAfterTheDefinitionsAddsTheImagesAndFreeingKeepsTheGraphics) {
    Write(dq::vehicleSpritesBytes(m_Data));
    CVehicleSpriteSet set;
    ASSERT_EQ(set.LoadDefinitions(kFile), 1);
    // Taken before any image is read, as the reference that each later load and the freeing must
    // leave unchanged.
    const std::vector<int> definitions = Definitions(set);
    EXPECT_TRUE(set.m_Images.empty()) << "the definitions bring no images";
    EXPECT_EQ(set.GetImage(0), nullptr);

    ASSERT_EQ(set.Load(kFile), 1);
    EXPECT_EQ(Definitions(set), definitions);
    ExpectImagesAre(set, m_Data);

    // Freeing drops the images and their count together, so GetImage answers null as it did before
    // the first load.
    EXPECT_EQ(set.FreeImages(), 1);
    EXPECT_EQ(set.m_ImageCount, 0);
    EXPECT_EQ(set.GetImage(0), nullptr);
    EXPECT_EQ(Definitions(set), definitions) << "the management screens keep the definitions";

    ASSERT_EQ(set.Load(kFile), 1);
    EXPECT_EQ(Definitions(set), definitions);
    ExpectImagesAre(set, m_Data);
    // A second load into the images that exist gives them again.
    ASSERT_EQ(set.Load(kFile), 1);
    ExpectImagesAre(set, m_Data);
}

TEST_F(VehicleSpriteSetFile, AnImageWithoutWidthOrHeightReadsNoPixels) {
    dq::VehicleSpritesData data;
    data.graphics.push_back(dq::plainGraphic(1, 1, 1));
    const struct { int16_t width, height; } kSizes[] = {{0, 5}, {5, 0}, {0, 0}, {3, 2}};
    uint8_t colour = 1;
    for (const auto& size : kSizes) {
        dq::SpriteImageData im;
        im.width = size.width, im.height = size.height, im.anchorHeight = 4;
        // The loop adds nothing for the three empty sizes, so the 3 by 2 image gets the colours 1
        // to 6. Being distinct, they show a shift of even one byte.
        for (int i = 0; i < size.width * size.height; ++i) im.pixels.push_back(colour++);
        data.images.push_back(im);
    }
    Write(dq::vehicleSpritesBytes(data));
    CVehicleSpriteSet set;
    ASSERT_EQ(set.Load(kFile), 1);
    // Had the empty images read pixels, the last one would be shifted.
    ExpectImagesAre(set, data);
}

TEST_F(VehicleSpriteSetFile, AMissingFileAnswersZeroAndKeepsTheSet) {
    CVehicleSpriteSet set;
    // Both loaders are tried on an untouched set, which must stay at zero graphics after the
    // failures.
    EXPECT_EQ(set.LoadDefinitions(kFile), 0);
    EXPECT_EQ(set.Load(kFile), 0);
    EXPECT_EQ(set.m_GraphicCount, 0);
    Write(dq::vehicleSpritesBytes(m_Data));
    ASSERT_EQ(set.Load(kFile), 1);
    // The set is loaded by now, so the failed load that follows shows that the old images aren't
    // freed before the file is known to open.
    std::filesystem::remove(datakit::installPath(m_Folder.path(), kFile));
    EXPECT_EQ(set.Load(kFile), 0);
    ExpectImagesAre(set, m_Data);
}

TEST_F(VehicleSpriteSetFile, AShortFileAnswersZeroAndKeepsWhatWasRead) {
    const std::vector<uint8_t> whole = dq::vehicleSpritesBytes(m_Data);
    size_t imageBytes = 0;
    // Each image takes a 16-byte header plus its pixels. The images end the file, so taking their
    // total from the file size gives the offset of the first header.
    for (const auto& im : m_Data.images) imageBytes += 16 + im.pixels.size();
    const size_t firstImage = whole.size() - imageBytes;

    // A fresh set: the images before the cut come whole.
    Write(std::vector<uint8_t>(whole.begin(), whole.end() - 1));
    CVehicleSpriteSet fresh;
    EXPECT_EQ(fresh.Load(kFile), 0);
    // The list already has its full size although the last image failed to read, so a caller must
    // go by the answer 0 and not by the number of images.
    ASSERT_EQ(fresh.m_Images.size(), m_Data.images.size());
    // Stops before the cut image. Writing i + 1 on the left avoids the unsigned wrap that size() -
    // 1 would give for an empty list.
    for (size_t i = 0; i + 1 < m_Data.images.size(); ++i) {
        ASSERT_NE(fresh.GetImage(int(i))->m_pPixels, nullptr);
        EXPECT_EQ(std::memcmp(fresh.GetImage(int(i))->m_pPixels.get(), m_Data.images[i].pixels.data(),
                              m_Data.images[i].pixels.size()),
                  0)
            << i;
    }

    // A loaded set: a cut in the counts, the graphics, an image header or the last pixels
    // loses nothing it had.
    CVehicleSpriteSet set;
    Write(whole);
    ASSERT_EQ(set.Load(kFile), 1);
    const std::vector<int> definitions = Definitions(set);
    // Offset 3 falls inside the 4-byte image count that opens the file, 40 in the graphics,
    // firstImage + 7 in the middle of the first 16-byte header, and the last one a byte short of
    // the end.
    for (size_t cut : {size_t(3), size_t(40), firstImage + 7, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        Write(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        // The same set goes through all four cuts, so damage left by one would also show in the
        // next.
        EXPECT_EQ(set.Load(kFile), 0);
        EXPECT_EQ(Definitions(set), definitions);
        ExpectImagesAre(set, m_Data);
    }
}

TEST_F(VehicleSpriteSetFile, AnImageCountBeyondTheFileIsRefusedBeforeAnythingIsSized) {
    std::vector<uint8_t> bytes = dq::vehicleSpritesBytes(m_Data);
    for (int32_t count : {-1, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        // Writes the count over the first four bytes, low byte first: -1 becomes FF FF FF FF and
        // 0x7FFFFFFF becomes FF FF FF 7F. Both rounds overwrite the same four bytes, so the rest
        // of the file stays valid.
        for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(uint32_t(count) >> (8 * i));
        Write(bytes);
        CVehicleSpriteSet set;
        EXPECT_EQ(set.Load(kFile), 0);
        // An empty list shows that the count was refused before it was used as a size.
        EXPECT_TRUE(set.m_Images.empty());
    }
}

}  // namespace
