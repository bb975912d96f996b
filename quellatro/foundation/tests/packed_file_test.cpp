#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/packed_file.h"
#include "temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes PackedContents(CBuffer& buffer) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    buffer.GetData(&data, &size);
    return size ? Bytes(data, data + size) : Bytes();
}

Bytes PackRuns(const Bytes& in) {
    CBuffer source, out;
    source.SetData(in.data(), static_cast<uint32_t>(in.size()));
    EXPECT_EQ(CPackedFile::PackRuns(&source, &out), 1);
    return PackedContents(out);
}

Bytes UnpackRuns(const Bytes& in) {
    CBuffer source, out;
    source.SetData(in.data(), static_cast<uint32_t>(in.size()));
    EXPECT_EQ(CPackedFile::UnpackRuns(&source, &out), 1);
    return PackedContents(out);
}

// Buffers of every kind the game packs: noise, long runs, text-like and mixed.
Bytes Generated(uint32_t size, uint32_t seed) {
    datakit::DetRandom rng(seed);
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        switch (rng.range(0, 3)) {
        case 0:
            for (int i = rng.range(1, 40); i > 0; --i) out.push_back(uint8_t(rng.range(0, 255)));
            break;
        case 1:
            out.insert(out.end(), size_t(rng.range(2, 400)), uint8_t(rng.range(0, 3)));
            break;
        case 2:
            for (int i = rng.range(1, 60); i > 0; --i) out.push_back(uint8_t(rng.range('a', 'z')));
            break;
        default:
            for (int i = rng.range(1, 20); i > 0; --i) out.push_back(uint8_t(i & 1 ? 0x55 : 0xAA));
            break;
        }
    }
    out.resize(size);
    return out;
}

bool SavePacked(const Bytes& data, const char* name) {
    CPackedFile file;
    file.SetData(data.data(), static_cast<uint32_t>(data.size()));
    return file.Save(name, 0) == 1;
}

}  // namespace

TEST(CPackedFileTest, ByteRunsFollowTheRecordRules) {
    EXPECT_EQ(PackRuns({0x41, 0x41, 0x41, 0x41, 0x42, 0x43}), (Bytes{0xFC, 0x41, 0x02, 0x42, 0x43}));
    EXPECT_EQ(PackRuns(Bytes(130, 7)), (Bytes{uint8_t(-126), 7, uint8_t(-4), 7}));
    EXPECT_EQ(PackRuns(Bytes(127, 7)), (Bytes{uint8_t(-126), 7, 1, 7}));
    EXPECT_EQ(PackRuns({}), Bytes());
    EXPECT_EQ(PackRuns({9}), (Bytes{1, 9}));
    EXPECT_EQ(PackRuns({1, 2, 2}), (Bytes{1, 1, uint8_t(-2), 2}));

    Bytes distinct(300);
    for (size_t i = 0; i < distinct.size(); ++i) distinct[i] = uint8_t(i % 251);
    const Bytes packed = PackRuns(distinct);
    ASSERT_EQ(packed.size(), 303u);
    EXPECT_EQ(packed[0], 125);
    EXPECT_EQ(packed[126], 125);
    EXPECT_EQ(packed[252], 50);
    EXPECT_EQ(UnpackRuns(packed), distinct);

    // 126 differing bytes at the very end stay one literal record.
    const Bytes tail(distinct.begin(), distinct.begin() + 126);
    EXPECT_EQ(PackRuns(tail)[0], 126);
    EXPECT_EQ(UnpackRuns(PackRuns(tail)), tail);
}

TEST(CPackedFileTest, TreeBuildingMergesTheTwoSmallestLowestSlotFirst) {
    Bytes counted;
    for (auto [value, count] : {std::pair{0, 5}, {1, 3}, {2, 3}, {3, 2}})
        counted.insert(counted.end(), size_t(count), uint8_t(value));
    CBuffer source;
    source.SetData(counted.data(), static_cast<uint32_t>(counted.size()));
    CPackedFile file;
    ASSERT_EQ(file.BuildTree(&source), 1);
    const CHuffmanTree* root = file.GetTree();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Count, 13u);
    ASSERT_TRUE(root->m_Left && root->m_Right);
    EXPECT_EQ(root->m_Left->m_Count, 5u);  // values 3 and 1
    EXPECT_EQ(root->m_Left->m_Left->m_Symbol, 3);
    EXPECT_EQ(root->m_Left->m_Right->m_Symbol, 1);
    EXPECT_EQ(root->m_Right->m_Count, 8u);  // values 2 and 0
    EXPECT_EQ(root->m_Right->m_Left->m_Symbol, 2);
    EXPECT_EQ(root->m_Right->m_Right->m_Symbol, 0);

    file.GetTree()->AssignCodes();
    EXPECT_EQ(HuffmanCodeTable[3].code, 0u);
    EXPECT_EQ(HuffmanCodeTable[1].code, 1u);
    EXPECT_EQ(HuffmanCodeTable[2].code, 2u);
    EXPECT_EQ(HuffmanCodeTable[0].code, 3u);
    EXPECT_EQ(HuffmanCodeTable[0].length, 2);
}

TEST(CPackedFileTest, SavedFileIsBitExact) {
    TempInstallFolder folder;
    ASSERT_TRUE(SavePacked({'A', 'A', 'A', 'A', 'B'}, "small.dat"));
    // Runs FC 41 01 42: four symbols of count 1, merged 01+41, then 42+FC, then the two.
    const Bytes expected = {0x02, 0x4C, 0x02, 0x4C, 0x00, 0x01, 0x52, 0x00, 0x41, 0x00, 0x52,
                            0x02, 0x4C, 0x00, 0x42, 0x52, 0x00, 0xFC, 0x00, 0x00,
                            0xD2};  // codes 11 01 00 10
    EXPECT_EQ(datakit::readFile(folder.path() / "small.dat"), expected);

    CPackedFile in;
    char name[] = "small.dat";
    ASSERT_EQ(in.Load(name, 0), 1);
    EXPECT_EQ(PackedContents(in), (Bytes{'A', 'A', 'A', 'A', 'B'}));

    // Raw mode is the plain bytes.
    CPackedFile raw;
    raw.SetData("xyz", 3);
    ASSERT_EQ(raw.Save("raw.dat", 1), 1);
    EXPECT_EQ(datakit::readFile(folder.path() / "raw.dat"), (Bytes{'x', 'y', 'z'}));
}

TEST(CPackedFileTest, RoundTripOfGeneratedBuffersOfManySizes) {
    TempInstallFolder folder;
    const uint32_t sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 126, 127, 128, 129, 255, 1000, 4096, 65537, 300000};
    uint32_t seed = 1;
    for (uint32_t size : sizes) {
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(testing::Message() << "size " << size << " variant " << variant);
            const Bytes data = Generated(size, seed++);
            ASSERT_TRUE(SavePacked(data, "round.dat"));
            CPackedFile in;
            char name[] = "round.dat";
            ASSERT_EQ(in.Load(name, 0), 1);
            const Bytes back = PackedContents(in);
            // Fill bits may decode to a few extra symbols at the end, never to fewer bytes.
            ASSERT_GE(back.size(), data.size());
            EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
            EXPECT_LE(back.size() - data.size(), 7u * 128u);
        }
    }
    // Data of one byte value, and no data at all, still make a tree that codes every byte.
    for (const Bytes& data : {Bytes{0xFE, 0xFE}, Bytes{}, Bytes(1000, 0)}) {
        ASSERT_TRUE(SavePacked(data, "single.dat"));
        CPackedFile in;
        char name[] = "single.dat";
        ASSERT_EQ(in.Load(name, 0), 1);
        const Bytes back = PackedContents(in);
        ASSERT_GE(back.size(), data.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    }
}

TEST(CPackedFileTest, DamagedFilesAreRefusedAndKeepTheOldContents) {
    TempInstallFolder folder;
    ASSERT_TRUE(SavePacked(Generated(5000, 99), "good.dat"));
    const Bytes good = datakit::readFile(folder.path() / "good.dat");

    auto load = [&](const Bytes& bytes) {
        datakit::writeFile(folder.path() / "bad.dat", bytes);
        CPackedFile in;
        in.SetData("keep", 4);
        char name[] = "bad.dat";
        const int result = in.Load(name, 0);
        if (!result) {
            EXPECT_EQ(PackedContents(in), (Bytes{'k', 'e', 'e', 'p'}));
        }
        return result;
    };
    EXPECT_EQ(load({}), 0);                            // no tree at all
    EXPECT_EQ(load(Bytes(good.begin(), good.begin() + 10)), 0);  // tree cut short
    EXPECT_EQ(load({0x01, 0x58, 0x00, 0x00}), 0);      // tag neither L nor R
    EXPECT_EQ(load({0x03, 0x4C, 0x00, 0x00}), 0);      // three children
    EXPECT_EQ(load({0x02, 0x4C, 0x00, 0x01, 0x4C, 0x00, 0x02, 0x00}), 0);  // L twice
    // A leaf as root has no code: the first bit already finds no child.
    EXPECT_EQ(load({0x00, 0x41, 0xFF}), 0);

    // A chain deeper than any real tree.
    datakit::ByteWriter deep;
    for (int i = 0; i < 400; ++i) {
        deep.u8(1);
        deep.u8(0x4C);
    }
    deep.u8(0);
    for (int i = 0; i <= 400; ++i) deep.u8(0);
    EXPECT_EQ(load(deep.data()), 0);

    // Bits that only ever expand: a two-leaf tree of the run byte 0x80 and a byte to repeat.
    datakit::ByteWriter bomb;
    for (uint8_t b : {0x02, 0x4C, 0x00, 0x80, 0x52, 0x00, 0x41, 0x00}) bomb.u8(b);
    bomb.data().insert(bomb.data().end(), 200000, 0x55);  // 0 1 0 1 ...: 80 41 80 41 ...
    EXPECT_EQ(load(bomb.data()), 0);
}

TEST(CPackedFileTest, FuzzedFilesNeverCrash) {
    TempInstallFolder folder;
    ASSERT_TRUE(SavePacked(Generated(3000, 5), "seed.dat"));
    const Bytes seedFile = datakit::readFile(folder.path() / "seed.dat");
    datakit::DetRandom rng(2024);
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = seedFile;
        switch (round % 3) {
        case 0:
            for (int i = rng.range(1, 8); i > 0; --i)
                bytes[size_t(rng.range(0, int(bytes.size()) - 1))] = uint8_t(rng.range(0, 255));
            break;
        case 1:
            bytes.resize(size_t(rng.range(0, int(bytes.size()))));
            break;
        default:
            bytes.resize(size_t(rng.range(0, 600)));
            for (auto& b : bytes) b = uint8_t(rng.range(0, 255));
            break;
        }
        datakit::writeFile(folder.path() / "fuzz.dat", bytes);
        CPackedFile in;
        char name[] = "fuzz.dat";
        const int result = in.Load(name, 0);
        ASSERT_TRUE(result == 0 || result == 1);
        loaded += result;
        if (result) {
            ASSERT_LE(in.GetSize(), PACKED_FILE_MAX_SIZE);
        }
    }
    EXPECT_GT(loaded, 0);  // some damage still decodes: the format has no checksum
}

TEST(RunLengthPackTest, RecordsAndBound) {
    auto pack = [](const Bytes& in) {
        Bytes out(RunLengthPackBound(static_cast<uint32_t>(in.size())));
        uint32_t size = 0;
        RunLengthPack(in.data(), out.data(), static_cast<uint32_t>(in.size()), &size);
        out.resize(size);
        return out;
    };
    EXPECT_EQ(pack(Bytes(5, 9)), (Bytes{5, 0, 0, 0, uint8_t(-5), 9}));
    EXPECT_EQ(pack(Bytes(4, 9)), (Bytes{4, 0, 0, 0, 3, 9, 9, 9, 9}));
    EXPECT_EQ(pack(Bytes(300, 9)),
              (Bytes{0x2C, 0x01, 0, 0, 0x80, 9, 0x80, 9, uint8_t(-44), 9}));
    EXPECT_EQ(pack({1, 2, 2, 2, 2, 2, 3}), (Bytes{7, 0, 0, 0, 0, 1, uint8_t(-5), 2, 0, 3}));
    EXPECT_EQ(pack({}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(RunLengthPackBound(0), 5u);
    EXPECT_EQ(RunLengthPackBound(128), 134u);
    EXPECT_EQ(RunLengthPackBound(1000), 1012u);

    // Round trips stay within the bound, noise included.
    for (uint32_t size : {1u, 3u, 4u, 5u, 127u, 128u, 129u, 256u, 1000u, 70000u}) {
        for (uint32_t seed = 1; seed < 4; ++seed) {
            Bytes in = Generated(size, seed * 31 + size);
            if (seed == 3) {
                datakit::DetRandom rng(size);
                for (auto& b : in) b = uint8_t(rng.range(0, 255));
            }
            const Bytes packed = pack(in);
            ASSERT_LE(packed.size(), RunLengthPackBound(size));
            ASSERT_EQ(RunLengthUnpackedSize(packed.data(), uint32_t(packed.size())), size);
            Bytes back(size);
            ASSERT_EQ(RunLengthUnpack(packed.data(), uint32_t(packed.size()), back.data(), size), 1);
            EXPECT_EQ(back, in) << "size " << size;
        }
    }
}

TEST(RunLengthPackTest, UntrustedBlocksAreRefused) {
    Bytes out(64);
    const Bytes good = {6, 0, 0, 0, uint8_t(-4), 7, 1, 8, 9};
    EXPECT_EQ(RunLengthUnpack(good.data(), uint32_t(good.size()), out.data(), 6), 1);
    EXPECT_EQ(out[3], 7);
    EXPECT_EQ(out[5], 9);
    EXPECT_EQ(RunLengthUnpack(good.data(), 3, out.data(), 64), 0);           // no header
    EXPECT_EQ(RunLengthUnpack(good.data(), 8, out.data(), 64), 0);           // literal cut off
    EXPECT_EQ(RunLengthUnpack(good.data(), uint32_t(good.size()), out.data(), 5), 0);  // too small
    const Bytes overrun = {3, 0, 0, 0, uint8_t(-100), 1};  // a run longer than the block says
    EXPECT_EQ(RunLengthUnpack(overrun.data(), uint32_t(overrun.size()), out.data(), 64), 0);
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, uint8_t(-128), 1};
    EXPECT_EQ(RunLengthUnpackedSize(huge.data(), 6), 0xFFFFFFFFu);
    EXPECT_EQ(RunLengthUnpack(huge.data(), uint32_t(huge.size()), out.data(), 64), 0);

    datakit::DetRandom rng(77);
    for (int round = 0; round < 2000; ++round) {
        Bytes block(size_t(rng.range(0, 40)));
        for (auto& b : block) b = uint8_t(rng.range(0, 255));
        if (block.size() >= 4) block[1] = block[2] = block[3] = 0;
        const int r = RunLengthUnpack(block.data(), uint32_t(block.size()), out.data(), 64);
        ASSERT_TRUE(r == 0 || r == 1);
    }
}

namespace {

// Trees of any shape a file may hold, built node by node.
CHuffmanTree* Node(uint8_t symbol, CHuffmanTree* left = nullptr, CHuffmanTree* right = nullptr) {
    auto* n = new CHuffmanTree;
    n->m_Symbol = symbol;
    n->m_Left = left;
    n->m_Right = right;
    return n;
}

class TreeDecoder : public CPackedFile {
public:
    explicit TreeDecoder(CHuffmanTree* tree) { SetTree(tree); }
    // The decoded symbols; nullopt when the bits were refused.
    std::optional<Bytes> Decode(const Bytes& bits) {
        CBuffer in, out;
        in.SetData(bits.data(), static_cast<uint32_t>(bits.size()));
        in.Seek(0);
        if (!DecodeBits(&in, &out)) return std::nullopt;
        return PackedContents(out);
    }
};

// The codes of a right-leaning chain: k ones and a zero give the leaf hung left at level k.
Bytes ChainBits(const std::vector<int>& levels) {
    Bytes out;
    int filled = 0;
    auto bit = [&](int b) {
        if (filled % 8 == 0) out.push_back(0);
        out.back() = uint8_t(out.back() | (b << (7 - filled % 8)));
        ++filled;
    };
    for (int k : levels) {
        for (int i = 0; i < k; ++i) bit(1);
        bit(0);
    }
    while (filled % 8) bit(1);  // fill bits that stop inside the chain emit nothing
    return out;
}

CHuffmanTree* Chain(int depth) {
    CHuffmanTree* node = Node(0xEE);
    for (int k = depth - 1; k >= 0; --k) node = Node(0, Node(uint8_t(k)), node);
    return node;
}

}  // namespace

TEST(CPackedFileTest, DecodingFollowsTheTreeWhateverItsShape) {
    // Root: left a node with only a left child, right the leaf c. A node reached by a bit is a
    // leaf when its child on that side is missing, so "00" gives z (one child, on the right),
    // "1" gives c and "01" finds no child.
    auto tree = [] { return Node('r', Node('y', Node('z', nullptr, Node('w'))), Node('c')); };
    const struct {
        const char* what;
        Bytes bits;
        std::optional<std::string> symbols;
    } cases[] = {
        {"codes inside one byte", {0x99}, "czcczc"},
        {"fill bits decode as codes", {0x80}, "czzz"},
        {"a code across bytes", {0x02, 0x7F}, "zzzczccccccc"},
        {"a code cut off by the end emits nothing", {0x02}, "zzzc"},
        {"a missing child refuses the data", {0x40}, std::nullopt},
        {"a missing child in a later byte", {0x99, 0x99, 0x01}, std::nullopt},
        {"no data", {}, ""},
    };
    for (const auto& c : cases) {
        TreeDecoder decoder(tree());
        const auto got = decoder.Decode(c.bits);
        ASSERT_EQ(got.has_value(), c.symbols.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(std::string(got->begin(), got->end()), *c.symbols) << c.what;
        }
    }
    TreeDecoder leafOnly(Node('a'));
    EXPECT_FALSE(leafOnly.Decode({0x00}).has_value()) << "a root without children has no code";
}

TEST(CPackedFileTest, CodesOfEveryLengthUpToTheDeepestTree) {
    // Codes of 1 to 400 bits, from a tree far larger than any the packer writes.
    for (int depth : {12, 100, 400}) {
        const std::vector<int> levels = {0, 5, depth - 1, 3, depth - 2, 0, 0, 7};
        TreeDecoder decoder(Chain(depth));
        const auto got = decoder.Decode(ChainBits(levels));
        ASSERT_TRUE(got.has_value()) << depth;
        Bytes expected;
        for (int k : levels) expected.push_back(uint8_t(k));
        EXPECT_EQ(*got, expected) << depth;
    }
}

namespace {

// The code table's bits written one at a time, first bit most significant, the last byte
// filled with zero: what the encoder must give, however it gathers the bits.
Bytes EncodedOneBitAtATime(const Bytes& in) {
    Bytes out;
    uint8_t current = 0;
    int filled = 0;
    for (uint8_t symbol : in) {
        const HuffmanCode& code = HuffmanCodeTable[symbol];
        for (int bit = code.length - 1; bit >= 0; --bit) {
            current = uint8_t(current | (((code.code >> bit) & 1) << (7 - filled)));
            if (++filled == 8) {
                out.push_back(current);
                current = 0;
                filled = 0;
            }
        }
    }
    if (filled) out.push_back(current);
    return out;
}

}  // namespace

TEST(CPackedFileTest, EncodedBitsAreThoseOfTheCodesOneBitAtATime) {
    // Code tables of every shape: a tree built from the data (codes of 1 to 20-odd bits for
    // counts that fall off steeply), and hand-made tables with the longest codes there are.
    struct Case {
        const char* what;
        Bytes data;
        int handLength;  // 0: the tree's own codes
    };
    Bytes steep;
    for (int v = 0; v < 24; ++v) steep.insert(steep.end(), size_t(1) << (v < 20 ? v : 20 - (v - 20)), uint8_t(v));
    std::vector<Case> cases = {
        {"generated", Generated(70000, 5), 0},
        {"steep counts", steep, 0},
        {"two symbols", Bytes(1001, 7), 0},
        {"31-bit codes", Generated(3001, 9), 31},
        {"7-bit codes", Generated(999, 11), 7},
        {"empty", Bytes(), 0},
    };
    cases[2].data[500] = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBuffer source, out;
        source.SetData(c.data.data(), static_cast<uint32_t>(c.data.size()));
        CPackedFile file;
        if (c.handLength) {
            for (int v = 0; v < 256; ++v)
                HuffmanCodeTable[v] = {uint32_t(v) * 0x9E3779B1u >> (32 - c.handLength), uint8_t(c.handLength)};
        } else if (!c.data.empty()) {
            ASSERT_EQ(file.BuildTree(&source), 1);
            file.GetTree()->AssignCodes();
        }
        ASSERT_EQ(CPackedFile::EncodeBits(&source, &out), 1);
        EXPECT_EQ(PackedContents(out), EncodedOneBitAtATime(c.data));
    }
    // A symbol without a code, or with one too long to write, stops the encoding.
    for (uint8_t length : {uint8_t(0), uint8_t(32)}) {
        HuffmanCodeTable['q'] = {0, length};
        const Bytes data = {'a', 'q'};
        CBuffer source, out;
        source.SetData(data.data(), 2);
        EXPECT_EQ(CPackedFile::EncodeBits(&source, &out), 0);
        EXPECT_EQ(out.GetSize(), 0u);
    }
}
