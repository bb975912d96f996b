#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/quellatro/text_tables.h"
#include "foundation/buffer.h"
#include "host/headless.h"
#include "temp_folder.h"

namespace {

CBuffer& Text(CBuffer& buffer, const std::string& text) {
    buffer.SetData(text.data(), static_cast<uint32_t>(text.size()));
    return buffer;
}

std::string Contents(CBuffer& buffer) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    buffer.GetData(&data, &size);
    return size ? std::string(reinterpret_cast<char*>(data), size) : std::string();
}

}  // namespace

TEST(CBufferTest, GrowthSteps) {
    const std::vector<uint8_t> big(196608, 0xAB);
    {
        CBuffer b;
        EXPECT_EQ(b.Write(big.data(), 10), 1);
        EXPECT_EQ(b.GetCapacity(), 131072u);
        EXPECT_EQ(b.GetSize(), 10u);
        // An exact fit grows once more.
        EXPECT_EQ(b.Write(big.data(), 131062), 1);
        EXPECT_EQ(b.GetCapacity(), 262144u);
    }
    {
        CBuffer b;
        EXPECT_EQ(b.Write(big.data(), 196608), 1);
        EXPECT_EQ(b.GetCapacity(), 196608u);
    }
    {
        // Advance grows only past the capacity and leaves the size alone.
        CBuffer b;
        b.Write("x", 1);
        b.Advance(131071);
        EXPECT_EQ(b.GetCapacity(), 131072u);
        b.Advance(1);
        EXPECT_EQ(b.GetCapacity(), 262144u);
        EXPECT_EQ(b.GetSize(), 1u);
        EXPECT_EQ(b.GetPosition(), 131073u);
    }
}

TEST(CBufferTest, WritesMoveTheSizeOnlyPastTheEndAndReadsNeverPassIt) {
    CBuffer b;
    b.Write("abcdef", 6);
    b.Seek(1);
    b.Write("XY", 2);
    EXPECT_EQ(Contents(b), "aXYdef");
    b.Seek(4);
    b.Write("1234", 4);  // starts inside, runs past the end
    EXPECT_EQ(Contents(b), "aXYd1234");
    EXPECT_EQ(b.SeekEnd(), 8u);
    b.Write("!", 1);
    EXPECT_EQ(b.GetSize(), 9u);

    char out[16] = {};
    b.Seek(6);
    EXPECT_EQ(b.Read(out, 4), 0);  // only 3 remain
    EXPECT_EQ(b.GetPosition(), 6u);
    EXPECT_EQ(b.Read(out, 3), 1);
    EXPECT_EQ(std::string(out, 3), "34!");
    EXPECT_EQ(b.Read(out, 1), 0);
    b.Seek(100);  // no check; reading there still fails safely
    EXPECT_EQ(b.Read(out, 1), 0);
    EXPECT_EQ(*b.GetCursor(), 0);  // position within the capacity
}

TEST(CBufferTest, WholeFileLoadAndSave) {
    TempInstallFolder folder;
    CBuffer b;
    b.Write("hello\0world", 11);
    EXPECT_EQ(b.SaveFile("Saved.bin"), 1);
    EXPECT_EQ(datakit::readFile(folder.path() / "Saved.bin").size(), 11u);

    CBuffer in;
    char name[] = "SAVED.BIN";  // names resolve without regard to case
    EXPECT_EQ(in.LoadFile(name), 1);
    EXPECT_EQ(Contents(in), std::string("hello\0world", 11));
    EXPECT_EQ(in.GetPosition(), 0u);
    EXPECT_EQ(in.GetCapacity(), 11u);

    ASSERT_TRUE(datakit::writeFile(folder.path() / "empty.dat", std::string()));
    char empty[] = "empty.dat";
    EXPECT_EQ(in.LoadFile(empty), 1);
    EXPECT_EQ(in.GetSize(), 0u);

    // A short name that does not exist fails at once, unchanged.
    char shortName[] = "a.tx";
    EXPECT_EQ(in.LoadFile(shortName), 0);
    EXPECT_STREQ(shortName, "a.tx");
    EXPECT_EQ(in.GetSize(), 0u);
}

TEST(CBufferTest, MissingTextFallsBackToTheScrambledFormAndRewritesTheName) {
    TempInstallFolder folder;
    const std::string text = "#\tHoods\r\nNorth\t12\r\nSouth\t7\r\n";
    ASSERT_TRUE(datakit::quellatro::writeXtx(folder.path() / "data" / "Hoods.xtx", text));

    char name[] = "data\\Hoods.txt";
    CBuffer b;
    EXPECT_EQ(b.LoadFile(name), 1);
    EXPECT_STREQ(name, "data\\Hoods.xtx");
    EXPECT_EQ(Contents(b), text);
    // The rewritten name opens the scrambled file directly.
    CBuffer again;
    EXPECT_EQ(again.LoadFile(name), 1);
    EXPECT_EQ(Contents(again), text);

    // A missing .xtx or any other extension is looked for under .txt, read as it is.
    ASSERT_TRUE(datakit::writeFile(folder.path() / "plain.txt", std::string("plain")));
    for (const char* missing : {"plain.xtx", "PLAIN.dat"}) {
        std::string n = missing;
        std::vector<char> writable(n.begin(), n.end());
        writable.push_back(0);
        EXPECT_EQ(b.LoadFile(writable.data()), 1) << missing;
        EXPECT_EQ(Contents(b), "plain");
        EXPECT_EQ(std::string(writable.data()).substr(n.size() - 3), "txt");
    }
    char nowhere[] = "data\\None.txt";
    EXPECT_EQ(b.LoadFile(nowhere), 0);
    EXPECT_STREQ(nowhere, "data\\None.xtx");
}

TEST(CBufferTest, ScrambledTrailingBytes) {
    TempInstallFolder folder;
    // 4n + 1, 4n + 2 and 4n + 3 bytes all come back as written.
    for (const std::string text : {"ABCDE", "ABCDEF", "ABCDEFG", "ABCDEFGH"}) {
        ASSERT_TRUE(datakit::quellatro::writeXtx(folder.path() / "t.xtx", text));
        char name[] = "t.xtx";
        CBuffer b;
        EXPECT_EQ(b.LoadFile(name), 1);
        EXPECT_EQ(Contents(b), text);
    }
    // The stored form: two trailing bytes stay as they are, one or three invert the first.
    const auto two = datakit::quellatro::scrambleXtx("ABCDEF");
    EXPECT_EQ(two[4], 'E');
    EXPECT_EQ(two[5], 'F');
    const auto three = datakit::quellatro::scrambleXtx("ABCDEFG");
    EXPECT_EQ(three[4], static_cast<uint8_t>(~'E'));
    EXPECT_EQ(three[5], 'F');
    EXPECT_EQ(three[6], 'G');
    EXPECT_NE(three[0], 'A');
}

TEST(CBufferTest, TextReaderOnNumbersFieldsAndComments) {
    CBuffer b;
    Text(b, "  12\t-7\r\n# a comment\r\nabc def\t9");
    int32_t v = 0;
    char field[32];
    EXPECT_EQ(b.ReadInt(&v), 1);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(b.ReadInt(&v), 1);
    EXPECT_EQ(v, -7);
    EXPECT_EQ(b.ReadField(field), 1);
    EXPECT_STREQ(field, "abc def");
    EXPECT_EQ(b.ReadInt(&v), 1);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(b.ReadInt(&v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(b.ReadField(field), 0);
    EXPECT_STREQ(field, "");
}

TEST(CBufferTest, ReadIntStopsAtStrayBytes) {
    struct Case {
        const char* text;
        int result;
        int32_t value;
        const char* rest;  // what the next field read sees
    };
    const Case cases[] = {
        {"12a b", 1, 12, "a b"}, {"x 5", 0, 0, "5"},     {"-\t4", 1, 0, "4"},
        {"+3 6", 0, 0, "3 6"},   {"-15\n\n8", 1, -15, "8"}, {"-", 1, 0, ""},
        {"4294967297", 1, 1, ""},  // 32 bits without overflow check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBuffer b;
        Text(b, c.text);
        int32_t v = -99;
        EXPECT_EQ(b.ReadInt(&v), c.result);
        EXPECT_EQ(v, c.value);
        char rest[16];
        b.ReadField(rest);
        EXPECT_STREQ(rest, c.rest);
    }
    CBuffer b;
    Text(b, "70000 300");
    int16_t s = 0;
    int8_t byte = 0;
    EXPECT_EQ(b.ReadShort(&s), 1);
    EXPECT_EQ(s, static_cast<int16_t>(70000));
    EXPECT_EQ(b.ReadByte(&byte), 1);
    EXPECT_EQ(byte, static_cast<int8_t>(300));
}

TEST(CBufferTest, LongFieldsAreCutToTheDestinationAndConsumedWhole) {
    CBuffer b;
    Text(b, "a-rather-long-field\tnext");
    char small[8];
    EXPECT_EQ(b.ReadField(small), 1);
    EXPECT_STREQ(small, "a-rathe");
    char next[8];
    EXPECT_EQ(b.ReadField(next), 1);
    EXPECT_STREQ(next, "next");
}

TEST(CBufferTest, SkipLineAndReadLine) {
    host::headless::Session session;
    host::headless::clearMessageBoxes();
    CBuffer b;
    Text(b, "skip me\r\n# note\n  line two\r\n0123456789\n");
    EXPECT_EQ(b.SkipLine(), 1);
    char line[12];
    EXPECT_EQ(b.ReadLine(line, sizeof line), 1);
    EXPECT_STREQ(line, "line two");
    EXPECT_EQ(host::headless::messageBoxes().size(), 0u);
    EXPECT_EQ(b.ReadLine(line, 11), 0);  // 10 characters: length - 1 is too long
    const auto boxes = host::headless::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Line too long");
    EXPECT_EQ(boxes[0].caption, "CBuffer::ReadLine");
    EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Exclamation);
    EXPECT_EQ(b.SkipLine(), 1);
    EXPECT_EQ(b.SkipLine(), 0);
}
