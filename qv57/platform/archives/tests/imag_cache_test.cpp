// The memory cache of pictures and .img data blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/qv57/archives.h"
#include "platform/archives/all_archive.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

using datakit::qv57::allFile;
using datakit::qv57::imgFile;

namespace {

std::vector<uint8_t> pixels(int w, int h, int seed) {
    std::vector<uint8_t> px(size_t(w) * h * 2);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + seed);
    return px;
}

class CacheTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Cache_Reset();
        Cache_Off = 0;
        Param_486 = 0;
    }
    void TearDown() override {
        Cache_Free_All(0);
        ArchiveTest::TearDown();
    }
    std::string put(int folderNo, const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(datakit::writeFile(folder(folderNo) / name, bytes));
        return dosPath(folderNo, name);
    }
};

}  // namespace

TEST_F(CacheTest, LoadsOfOnePictureAreIndependentCopies) {
    auto px = pixels(64, 48, 1);
    std::string path = put(2, "hghauptm.all", allFile(64, 48, {{16, px}}));
    RastPort* a = Load_All_Image(path.c_str(), All_Palette, 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Cache_Count, 1);
    std::filesystem::remove(folder(2) / "hghauptm.all");
    RastPort* b = Load_All_Image(path.c_str(), All_Palette, 16);  // served by the cache
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->bitmap->plane, b->bitmap->plane);
    std::memset(a->bitmap->plane, 0, px.size());
    Free_RP(a);
    EXPECT_EQ(0, std::memcmp(b->bitmap->plane, px.data(), px.size()));
    RastPort* c = Load_All_Image(path.c_str(), All_Palette, 16);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(0, std::memcmp(c->bitmap->plane, px.data(), px.size()));
    EXPECT_EQ(Cache_List->Hits, 2);
    Free_RP(b);
    Free_RP(c);
}

TEST_F(CacheTest, ShortNamesAndTheSwitchKeepThingsOutOfTheCache) {
    RastPort* rp = Open_Lock_RP(8, 8, 16);
    EXPECT_EQ(Cache_Insert_Copy(rp, "a.b", Cache_Kind_Picture), nullptr);
    EXPECT_EQ(Cache_Lookup(nullptr, "a.b", 1, 1), nullptr);
    Cache_Off = 1;
    EXPECT_EQ(Cache_Insert_Copy(rp, "C:\\grafik\\abcd.all", Cache_Kind_Picture), nullptr);
    Cache_Off = 0;
    EXPECT_EQ(Cache_Count, 0);
    // Keys are the first eight characters before the '.', compared exactly.
    ASSERT_NE(Cache_Insert_Copy(rp, "C:\\grafik\\abcdefghij.all", Cache_Kind_Picture), nullptr);
    RastPort* hit = static_cast<RastPort*>(Cache_Lookup(nullptr, "X:abcdefgh.all", 1, 1));
    EXPECT_NE(hit, nullptr);
    EXPECT_EQ(Cache_Lookup(nullptr, "X:ABCDEFGH.all", 1, 1), nullptr);
    Free_RP(hit);
    Free_RP(rp);
}

TEST_F(CacheTest, EvictedPicturesAreReloadedIntoANewHeadEntry) {
    std::string big = put(2, "bigpic.all", allFile(200, 100, {{16, pixels(200, 100, 2)}}));
    std::string small = put(2, "small.all", allFile(20, 10, {{16, pixels(20, 10, 3)}}));
    Free_RP(Load_All_Image(big.c_str(), nullptr, 16));
    Free_RP(Load_All_Image(small.c_str(), nullptr, 16));
    Free_RP(Load_All_Image(small.c_str(), nullptr, 16));  // one hit for the small one
    Cache_Entry* bigEntry = Cache_List->Next;
    ASSERT_NE(bigEntry->Object, nullptr);
    // The rarely hit entry that is large compared with the request goes first.
    EXPECT_EQ(Cache_Evict(40000), 1);
    EXPECT_EQ(bigEntry->Object, nullptr);
    EXPECT_NE(Cache_List->Object, nullptr);
    RastPort* again = Load_All_Image(big.c_str(), nullptr, 16);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Cache_Count, 3);
    EXPECT_NE(Cache_List, bigEntry);
    EXPECT_EQ(Cache_List->Key[0], bigEntry->Key[0]);
    Free_RP(again);
    EXPECT_EQ(Cache_Evict(10), 1);
    EXPECT_EQ(Cache_Evict(10), 1);
    EXPECT_EQ(Cache_Evict(10), 0) << "nothing left to free";
}

TEST_F(CacheTest, TheMemoryManagerEvictsWhenThePoolRunsShort) {
    std::string path = put(2, "bigpic.all", allFile(500, 400, {{16, pixels(500, 400, 4)}}));
    Free_RP(Load_All_Image(path.c_str(), nullptr, 16));
    ASSERT_NE(Cache_List, nullptr);
    ASSERT_NE(Cache_List->Object, nullptr);
    // Ask for more than the pool has left: the manager asks the cache to give memory back.
    void* huge = M_Alloc(M_Largest_Free() + 1000);
    EXPECT_EQ(Cache_List->Object, nullptr);
    if (huge) M_Free(huge);
    EXPECT_GT(Cache_Reserve, 1500000 - 50000) << "an eviction raises the reserve again";
}

TEST_F(CacheTest, ImgBlocksRawFromTheFileEveryTimePackedThroughTheCache) {
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i / 40);
    put(2, "alpha0.img", imgFile(data, false));
    uint8_t buf[16] = {0};
    Load_Imag_Block("alpha0.img", 2, buf, 400, 16);
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(Cache_Count, 0) << "raw blocks are read from the file";
    data[400] = 99;
    put(2, "alpha0.img", imgFile(data, false));
    Load_Imag_Block("alpha0.img", 2, buf, 400, 16);
    EXPECT_EQ(buf[0], 99);

    put(2, "alpha1.img", imgFile(data, true));
    std::memset(buf, 0, sizeof buf);
    Load_Imag_Block("alpha1.img", 2, buf, 4000, 16);
    EXPECT_EQ(buf[0], 100);
    EXPECT_EQ(Cache_Count, 1);
    std::filesystem::remove(folder(2) / "alpha1.img");
    std::memset(buf, 0, sizeof buf);
    Load_Imag_Block("alpha1.img", 2, buf, 0, 16);
    EXPECT_EQ(buf[15], 0);
    Load_Imag_Block("alpha1.img", 2, buf, 4984, 16);
    EXPECT_EQ(buf[0], uint8_t(4984 / 40));
    // A range past the data leaves the buffer untouched.
    std::memset(buf, 0xAB, sizeof buf);
    Load_Imag_Block("alpha1.img", 2, buf, 4990, 16);
    EXPECT_EQ(buf[0], 0xAB);

    // Plain data without the magic is read by offset and not cached.
    put(2, "plain.dat", {1, 2, 3, 4, 5, 6});
    Load_Imag_Block("plain.dat", 2, buf, 2, 3);
    EXPECT_EQ(buf[0], 3);
    EXPECT_EQ(Cache_Count, 1);
}

TEST_F(CacheTest, LoadImagChecksTheSizeAgainstTheFile) {
    std::vector<uint8_t> data = {9, 8, 7};
    put(9, "ok.img", imgFile(data, false));
    uint8_t* block = Load_Imag("ok.img", 9);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[3], 7);
    M_Free(block);
    auto lying = imgFile(data, false);
    lying[4] = 200;  // S larger than the file
    put(9, "lie.img", lying);
    EXPECT_EQ(Load_Imag("lie.img", 9), nullptr);
    put(9, "nomagic.img", {'I', 'M', 'G', 'X', 1, 0, 0, 0, 0, 5});
    EXPECT_EQ(Load_Imag("nomagic.img", 9), nullptr);
    EXPECT_EQ(Load_Imag("missing.img", 9), nullptr);
}

TEST_F(CacheTest, FreeAllAndThePreload) {
    put(2, "hghauptm.all", allFile(32, 16, {{16, pixels(32, 16, 5)}}));
    Cache_Insert(nullptr, nullptr, 0);  // the preload list
    ASSERT_EQ(Cache_Count, 1);
    RastPort* rp = Open_Lock_RP(4, 4, 16);
    Cache_Insert_Copy(rp, "C:\\x\\other.all", Cache_Kind_Picture);
    Free_RP(rp);
    EXPECT_EQ(Cache_Count, 2);
    Cache_Free_All(1);
    EXPECT_EQ(Cache_Count, 1);
    Cache_Free_All(0);
    EXPECT_EQ(Cache_Count, 0);
    EXPECT_EQ(Cache_List, nullptr);
    Param_486 = 1;
    rp = Open_Lock_RP(4, 4, 16);
    Cache_Insert_Copy(rp, "C:\\x\\again.all", Cache_Kind_Picture);
    EXPECT_EQ(Cache_Reserve_Low, 3000000);
    Free_RP(rp);
}
