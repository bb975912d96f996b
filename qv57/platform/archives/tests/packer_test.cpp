// The packer's tokens, its round trip and its refusal of streams that claim too much.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <vector>

#include "platform/archives/arch_bytes.h"
#include "platform/system/memory.h"
#include "platform/archives/tests/arch_test_util.h"
#include "platform/archives/packer.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Lcg {
    uint32_t s;
    uint32_t next() { return (s = s * 1664525u + 1013904223u) >> 8; }
};

Bytes pattern(uint32_t n, int kind, uint32_t seed) {
    Bytes b(n);
    Lcg r{seed};
    for (uint32_t i = 0; i < n; ++i) {
        switch (kind) {
            case 0: b[i] = 0; break;                                        // flat
            case 1: b[i] = uint8_t(r.next()); break;                        // noise
            case 2: b[i] = uint8_t("Der Ball ist rund. "[i % 19]); break;   // text
            case 3: b[i] = uint8_t((i % 64) < 32 ? i / 640 : r.next() % 4); break;  // picture-like rows
            default: b[i] = uint8_t(r.next() % 3 == 0 ? r.next() : 7); break;       // sparse
        }
    }
    return b;
}

Bytes unpackAll(const Bytes& packed, uint32_t tail, uint32_t n, bool* ok) {
    Bytes out(n, 0xCD);
    *ok = Unpack_Bytes(packed.data(), uint32_t(packed.size()), tail, out.data(), n);
    return out;
}

class PackerTest : public archtest::ArchiveTest {};

}  // namespace

TEST_F(PackerTest, RoundTripsGeneratedBuffersOfManySizes) {
    for (uint32_t n : {1u, 2u, 3u, 4u, 33u, 34u, 124u, 125u, 1000u, 1024u, 1057u, 4099u, 70000u}) {
        for (int kind = 0; kind < 5; ++kind) {
            Bytes in = pattern(n, kind, n * 7 + kind);
            Bytes out(n);
            uint32_t tail = 0;
            uint32_t p = Pack(in.data(), out.data(), n, &tail);
            if (p == Pack_Overflow) {
                EXPECT_EQ(kind, 1) << "only noise may fail to fit, n=" << n;
                continue;
            }
            ASSERT_LE(p, n);
            Bytes packed(out.end() - p, out.end());
            bool ok = false;
            Bytes back = unpackAll(packed, tail, n, &ok);
            ASSERT_TRUE(ok) << "n=" << n << " kind=" << kind;
            EXPECT_EQ(back, in) << "n=" << n << " kind=" << kind;
            if (kind == 0 && n >= 1000) {
                EXPECT_LT(p, n / 10) << "flat data packs well";
            }
        }
    }
}

TEST_F(PackerTest, PackDataStoresWhatDoesNotShrinkRaw) {
    Bytes noise = pattern(5000, 1, 99);
    Pack_Record* r = Pack_Data(nullptr, noise.data(), 5000);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Unpacked, 5000u);
    if (r->Packed == 5000u) {
        EXPECT_EQ(r->Tail, 5000u);
        EXPECT_EQ(0, std::memcmp(r->Source, noise.data(), 5000));
    }
    Bytes flat = pattern(5000, 3, 1);
    Pack_Record* f = Pack_Data(nullptr, flat.data(), 5000);
    ASSERT_NE(f, nullptr);
    EXPECT_LT(f->Packed, 5000u);
    Bytes out(5000);
    f->Output = out.data();
    EXPECT_EQ(Unpack(f), 5000u);
    EXPECT_EQ(out, flat);
    for (Pack_Record* rec : {r, f}) {
        M_Free(rec->Source);
        delete rec;
    }
}

TEST_F(PackerTest, ReadsEachTokenKind) {
    struct Case {
        const char* name;
        Bytes packed;  // in memory order; the unpacker reads from the last byte
        uint32_t tail;
        Bytes expected;
    };
    Bytes above33(33);
    for (int i = 0; i < 33; ++i) above33[i] = uint8_t(i + 1);
    Bytes expectShort = above33;
    expectShort.insert(expectShort.begin(), above33.begin(), above33.end());
    Bytes run124(124);
    for (int i = 0; i < 124; ++i) run124[i] = uint8_t(200 - i);
    Bytes packedRun = run124;  // bytes are read from the top down and written downwards
    packedRun.push_back(0xFB);
    Bytes longTail(40, 9);
    const std::vector<Case> cases = {
        {"raw only", {5, 6, 7}, 3, {5, 6, 7}},
        // 0x1F, 0x00: 33 bytes copied from the 33 bytes right above the output position.
        {"short match 33", [&] { Bytes b = {0x00, 0x1F}; b.insert(b.end(), above33.begin(), above33.end()); return b; }(),
         33, expectShort},
        {"literal 0x80", {42, 0x80, 1}, 1, {42, 1}},
        {"literal 0xFB", [&] { Bytes b = packedRun; b.push_back(3); return b; }(), 1,
         [&] { Bytes b = run124; b.push_back(3); return b; }()},
        // 0xFF, c = 0x1F, b = 0, l = 7, h = 0: length 40 at distance 0, from the raw tail above.
        {"long match", [&] { Bytes b = {0, 7, 0x00, 0x1F, 0xFF}; b.insert(b.end(), longTail.begin(), longTail.end()); return b; }(),
         40, Bytes(40 + 40, 9)},
    };
    for (const auto& c : cases) {
        bool ok = false;
        Bytes got = unpackAll(c.packed, c.tail, uint32_t(c.expected.size()), &ok);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(PackerTest, RefusesStreamsThatClaimMoreThanTheirBuffers) {
    struct Case {
        const char* name;
        Bytes packed;
        uint32_t tail;
        uint32_t outSize;
    };
    const std::vector<Case> cases = {
        {"tail longer than the data", {1, 2}, 3, 8},
        {"tail longer than the output", {1, 2, 3}, 3, 2},
        {"literal run past the data", {1, 0x85}, 0, 8},
        {"literal run past the output", {1, 2, 3, 0x82}, 0, 2},
        {"match from beyond the output", {0x00, 0x01}, 0, 8},
        {"match below the output", {0x00, 0x1F, 1, 2}, 2, 4},
        {"long match cut short", {0x1F, 0xFF}, 0, 8},
        {"output not filled", {1, 0x80}, 0, 4},
    };
    for (const auto& c : cases) {
        Bytes out(c.outSize + 16, 0xAA);
        EXPECT_FALSE(Unpack_Bytes(c.packed.data(), uint32_t(c.packed.size()), c.tail, out.data() + 8, c.outSize))
            << c.name;
        for (int g = 0; g < 8; ++g) {
            EXPECT_EQ(out[g], 0xAA) << c.name;
            EXPECT_EQ(out[8 + c.outSize + g], 0xAA) << c.name;
        }
    }
}

TEST_F(PackerTest, FuzzedStreamsNeverWriteOutsideTheOutput) {
    Lcg r{12345};
    for (int round = 0; round < 4000; ++round) {
        uint32_t p = r.next() % 64;
        uint32_t u = r.next() % 96;
        Bytes packed(p);
        for (auto& b : packed) b = uint8_t(r.next());
        // Exact-size heap buffers so that the sanitizer sees any stray byte.
        std::vector<uint8_t> out(u);
        Unpack_Bytes(packed.data(), p, r.next() % (p + 2), out.data(), u);
    }
    // Damaged copies of a real stream.
    Bytes in = pattern(3000, 3, 5);
    Bytes out(3000);
    uint32_t tail = 0;
    uint32_t p = Pack(in.data(), out.data(), 3000, &tail);
    ASSERT_LT(p, 3000u);
    for (int round = 0; round < 2000; ++round) {
        Bytes packed(out.end() - p, out.end());
        packed[r.next() % p] = uint8_t(r.next());
        std::vector<uint8_t> dst(3000);
        Unpack_Bytes(packed.data(), p, tail, dst.data(), 3000);
    }
}

TEST_F(PackerTest, UnpackBlockReadsTheInMemoryLayout) {
    Bytes in = pattern(2000, 2, 0);
    Bytes out(2000);
    uint32_t tail = 0;
    uint32_t p = Pack(in.data(), out.data(), 2000, &tail);
    Bytes block(24 + p);
    Put_LE32(block.data(), tail);
    Put_LE32(block.data() + 4, 2000);
    Put_LE32(block.data() + 8, p);
    std::memcpy(block.data() + 24, out.data() + 2000 - p, p);
    uint8_t* got = Unpack_Block(block.data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(0, std::memcmp(got, in.data(), 2000));
    M_Free(got);
    Put_LE32(block.data(), p + 1);  // a tail longer than the data
    EXPECT_EQ(Unpack_Block(block.data()), nullptr);
}

TEST_F(PackerTest, PackBlocksRoundTripThroughAFile) {
    Bytes in = pattern(3000, 4, 3);
    Pack_Record* r = Pack_Data(nullptr, in.data(), 3000);
    ASSERT_NE(r, nullptr);
    std::string path = dosPath(7, "block.pak");
    File_Handle f = File_Open(path.c_str(), 1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Write_Pack_Block(f, r), r);
    File_Close(f);
    f = File_Open(path.c_str(), 0);
    Pack_Record back;
    ASSERT_EQ(Read_Pack_Block(f, &back), &back);
    File_Close(f);
    EXPECT_EQ(back.Packed, r->Packed);
    Bytes out(3000);
    Set_Pack_Pointers(&back, back.Source, out.data());
    EXPECT_EQ(Unpack(&back), 3000u);
    EXPECT_EQ(out, in);
    // A block cut short is refused.
    std::filesystem::resize_file(folder(7) / "block.pak", 12 + r->Packed - 5);
    f = File_Open(path.c_str(), 0);
    Pack_Record cut;
    EXPECT_EQ(Read_Pack_Block(f, &cut), nullptr);
    File_Close(f);
    M_Free(cut.Source);
    M_Free(back.Source);
    M_Free(r->Source);
    delete r;
}
