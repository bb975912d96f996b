#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/quellatro/chunk_layout.h"
#include "foundation/chunk_file.h"
#include "temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using datakit::quellatro::ChunkSpec;
using datakit::quellatro::chunkLayout;

// The unpacked bytes of a saved chunk file, through a plain packed file.
Bytes Unpacked(const char* fileName) {
    CPackedFile plain;
    std::vector<char> name(fileName, fileName + strlen(fileName) + 1);
    EXPECT_EQ(plain.Load(name.data(), 0), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    plain.GetData(&data, &size);
    return size ? Bytes(data, data + size) : Bytes();
}

// Packs an unpacked chunk layout into a file, as the game's own packer does.
void WriteChunkFile(const char* fileName, const Bytes& layout) {
    CPackedFile plain;
    plain.SetData(layout.data(), static_cast<uint32_t>(layout.size()));
    ASSERT_EQ(plain.Save(fileName, 0), 1);
}

std::vector<uint8_t> ChunkIds(const CChunkFile& file) {
    std::vector<uint8_t> ids;
    for (CChunk* c = file.GetFirstChunk(); c; c = c->m_Next) ids.push_back(c->m_Id);
    return ids;
}

Bytes ChunkData(const CChunkFile& file, uint8_t id) {
    for (CChunk* c = file.GetFirstChunk(); c; c = c->m_Next) {
        if (c->m_Id == id) return c->m_Size ? Bytes(c->m_Data, c->m_Data + c->m_Size) : Bytes();
    }
    return {};
}

}  // namespace

TEST(CChunkFileTest, StreamOperationsActOnTheCurrentChunk) {
    CChunkFile file;
    uint32_t v = 0;
    EXPECT_EQ(file.Write("x", 1), 0);  // no current chunk
    EXPECT_EQ(file.Read(&v, 4), 0);
    EXPECT_EQ(file.SeekEnd(), 0u);

    EXPECT_EQ(file.AddChunk(3), 1);
    EXPECT_EQ(file.GetSize(), 0u);  // adding does not select
    EXPECT_EQ(file.GetCurrentChunk(), nullptr);
    EXPECT_EQ(file.SelectChunk(3), 1);
    EXPECT_EQ(file.Write("abcd", 4), 1);
    EXPECT_EQ(file.GetSize(), 4u);
    EXPECT_EQ(file.GetCurrentChunk()->m_Capacity, 131072u);

    EXPECT_EQ(file.AddChunk(7), 1);
    EXPECT_EQ(file.SelectChunk(9), 0);
    EXPECT_EQ(file.GetCurrentChunk()->m_Id, 3);
    // An existing id becomes current, its data untouched.
    file.SelectChunk(7);
    EXPECT_EQ(file.AddChunk(3), 0);
    EXPECT_EQ(file.GetCurrentChunk()->m_Id, 3);
    EXPECT_EQ(ChunkData(file, 3), (Bytes{'a', 'b', 'c', 'd'}));
    file.Seek(1);
    char two[2];
    EXPECT_EQ(file.Read(two, 2), 1);
    EXPECT_EQ(two[0], 'b');
    EXPECT_EQ(file.Read(two, 2), 0);  // one byte left

    EXPECT_EQ(file.GetPosition(), 3u);

    // The text reader steps back within the current chunk; SetData leaves the chunks alone.
    file.AddChunk(8);
    file.SelectChunk(8);
    file.Write("12 34", 5);
    file.Seek(0);
    int32_t a = 0, b = 0;
    EXPECT_EQ(file.ReadInt(&a), 1);
    EXPECT_EQ(file.ReadInt(&b), 1);
    EXPECT_EQ(a + b, 46);
    file.SetData("flat", 4);
    EXPECT_EQ(ChunkData(file, 3), (Bytes{'a', 'b', 'c', 'd'}));

    file.Free();
    EXPECT_EQ(file.GetFirstChunk(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST(CChunkFileTest, WriteAndLoadOrderAndTheLayout) {
    TempInstallFolder folder;
    {
        CChunkFile empty;
        ASSERT_EQ(empty.Save("empty.sav", 1), 1);  // always packed, whatever the flag
        const Bytes bytes = Unpacked("empty.sav");
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 0, 0, 0}));
    }
    CChunkFile out;
    for (uint8_t id : {18, 0, 1, 2}) {
        out.AddChunk(id);
        out.SelectChunk(id);
        const uint8_t payload[3] = {id, uint8_t(id + 1), uint8_t(id + 2)};
        out.Write(payload, id == 1 ? 0 : 3);
    }
    out.GetFirstChunk()->m_Tag = 0xA1B2C3D4;  // chunk 2: tags travel unchanged
    ASSERT_EQ(out.Save("game.sav", 0), 1);

    const Bytes expected = chunkLayout({{2, 0xA1B2C3D4, {2, 3, 4}},
                                        {1, 0, {}},
                                        {0, 0, {0, 1, 2}},
                                        {18, 0, {18, 19, 20}}});
    const Bytes bytes = Unpacked("game.sav");
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + expected.size()), expected);

    CChunkFile in;
    char name[] = "game.sav";
    ASSERT_EQ(in.Load(name, 0), 1);
    EXPECT_EQ(ChunkIds(in), (std::vector<uint8_t>{18, 0, 1, 2}));
    EXPECT_EQ(ChunkData(in, 18), (Bytes{18, 19, 20}));
    EXPECT_EQ(ChunkData(in, 1), Bytes());
    ASSERT_EQ(in.SelectChunk(2), 1);
    EXPECT_EQ(in.GetCurrentChunk()->m_Tag, 0xA1B2C3D4u);
    uint8_t first = 0;
    EXPECT_EQ(in.Read(&first, 1), 1);
    EXPECT_EQ(first, 2);

    // Loading again replaces every chunk.
    ASSERT_EQ(in.Load(name, 0), 1);
    EXPECT_EQ(ChunkIds(in).size(), 4u);
}

TEST(CChunkFileTest, ExportRemembersTheLargestSizesAsHints) {
    TempInstallFolder folder;
    CChunkFile out;
    out.AddChunk(41);
    out.SelectChunk(41);
    const Bytes thousand(1000, 0x33);
    out.Write(thousand.data(), 1000);
    ASSERT_EQ(out.Save("hint.sav", 0), 1);
    EXPECT_EQ(ChunkMaxSizes[41], 1000u);

    CChunkFile other;
    other.AddChunk(41);
    other.AddChunk(42);  // never exported
    other.SelectChunk(41);
    EXPECT_EQ(other.GetCurrentChunk()->m_Capacity, 1256u);
    EXPECT_EQ(other.GetCurrentChunk()->m_Size, 0u);
    other.SelectChunk(42);
    EXPECT_EQ(other.GetCurrentChunk()->m_Data, nullptr);

    // A smaller export does not lower the hint; loading never touches it.
    other.SelectChunk(41);
    other.Write("ab", 2);
    ASSERT_EQ(other.Save("hint2.sav", 0), 1);
    EXPECT_EQ(ChunkMaxSizes[41], 1000u);
    CChunkFile in;
    char name[] = "hint.sav";
    ASSERT_EQ(in.Load(name, 0), 1);
    EXPECT_EQ(ChunkMaxSizes[42], 0u);
}

TEST(CChunkFileTest, DuplicateUnknownAndOversizedChunksAreRefused) {
    TempInstallFolder folder;
    auto load = [](CChunkFile& in, const Bytes& layout) {
        WriteChunkFile("bad.sav", layout);
        char name[] = "bad.sav";
        return in.Load(name, 0);
    };
    {
        CChunkFile in;
        EXPECT_EQ(load(in, chunkLayout({{5, 0, {1, 1}}, {6, 0, {6}}, {5, 0, {2, 2, 2}}, {7, 0, {7}}})), 0);
        EXPECT_EQ(ChunkData(in, 5), (Bytes{1, 1}));  // the first occurrence holds
        ASSERT_NE(in.GetCurrentChunk(), nullptr);
        EXPECT_EQ(in.GetCurrentChunk()->m_Id, 5);
        EXPECT_EQ(ChunkData(in, 7), (Bytes{7}));  // reading went on
    }
    {
        CChunkFile in;
        EXPECT_EQ(load(in, chunkLayout({{60, 0, {1}}, {3, 0, {3}}})), 0);
        EXPECT_EQ(ChunkIds(in), (std::vector<uint8_t>{3}));
    }
    {
        ChunkSpec lying{4, 0, {1, 2, 3}, 0x7FFFFFF0u};
        CChunkFile in;
        EXPECT_EQ(load(in, chunkLayout({{2, 0, {2}}, lying})), 0);
        EXPECT_EQ(ChunkIds(in), (std::vector<uint8_t>{2}));  // chunks read so far stay
    }
    {
        // A count larger than the chunks present, and a negative count.
        CChunkFile in;
        EXPECT_EQ(load(in, chunkLayout({{1, 0, {1}}}, 1000000)), 0);
        EXPECT_EQ(ChunkIds(in), (std::vector<uint8_t>{1}));
        EXPECT_EQ(load(in, chunkLayout({{1, 0, {1}}}, -3)), 1);
        EXPECT_EQ(in.GetFirstChunk(), nullptr);
    }
    {
        CChunkFile in;
        char missing[] = "missing.sav";
        EXPECT_EQ(in.Load(missing, 0), 0);
    }
}
