// Location descriptions: every place of every class of block on a laid-out map, the near lines
// at the map's east and south edges, the park quadrants, clamping and the null results.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "city/city.h"
#include "map/map_cell.h"
#include "mapview/location_description.h"

namespace {

// Copies the text with its terminator into a new[] array, because street names are released with
// delete[], as the tests do when they replace one.
char* Owned(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// Gives each test a city with numbered street names, so that a phrase shows which line was chosen.
// Type sets the class of a block, Describe asks for the phrase of a place, and Fill works out the
// expected text from a template. Blocks are 5 by 5 places: block (3, 7) covers x 15 to 19 and y 35
// to 39.
class LocationDescription : public ::testing::Test {
protected:
    void SetUp() override {
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        C().CreateCells();
        // There is one more line than there are blocks each way: 40 columns lie between V0 and
        // V40, and 32 rows between H0 and H32.
        for (int i = 0; i <= 40; ++i) C().m_VertStreetNames[i] = Owned("V" + std::to_string(i));
        for (int j = 0; j <= 32; ++j) C().m_HorzStreetNames[j] = Owned("H" + std::to_string(j));
        // The tram lines take rows 2 to 5, so a block in row 4 lies on a line and one in row 7
        // does not. The two tram 35 cases depend on this.
        for (int k = 0; k < 4; ++k) C().m_TramLinesY[k].m_Coord = 2 + k;
    }
    void TearDown() override {
        g_pCity = nullptr;
        m_City.reset();
    }
    city& C() { return *m_City; }
    // Takes block coordinates, not places, and writes through the fixture's own city, so it does
    // not depend on g_pCity.
    void Type(int bx, int by, int type) { C().GetCell(bx, by)->m_Type = type; }
    /// The phrase, or "(null)" when none is given.
    static std::string Describe(int x, int y, size_t size = 200) {
        // The buffer is larger than the default size passed on, so a write past that size stays
        // inside the array.
        char buffer[400];
        std::memset(buffer, '#', sizeof buffer);
        const char* r = DescribeLocation(x, y, buffer, size);
        // Null is a valid answer and is turned into text, since a std::string cannot be built from
        // a null pointer. Any other answer must be the caller's buffer itself.
        if (r) {
            EXPECT_EQ(r, buffer);
        }
        return r ? std::string(r) : std::string("(null)");
    }
    std::unique_ptr<city> m_City;
};

// Each block class as five rows (oy 0..4) of five letters (ox 0..4); a letter names the phrase
// of that place, worked out with the lines of the block (V0, V1, H0, H1), the near lines (Vn,
// Hn: the line past the middle towards the place) and the fixed names.
struct BlockClass {
    const char* name;
    int type, bx, by;
    const char* rows[5];
    // A letter has its meaning only within its own class: 'b' is a street between two crossings in
    // one and a river bank in another.
    std::map<char, const char*> phrases;  // with {V0} {V1} {H0} {H1} {Vn} {Hn} {P}
};

std::string Fill(std::string text, int bx, int by, int ox, int oy, const char* park) {
    // The middle place, offset 2, counts towards the lower line. In block (3, 7) place (4, 1)
    // gives vn = 4 and hn = 7, so "On the corner of {Vn} & {Hn}" becomes "On the corner of V4 &
    // H7".
    const int vn = ox > 2 ? bx + 1 : bx, hn = oy > 2 ? by + 1 : by;
    const std::pair<const char*, std::string> names[] = {
        {"{V0}", "V" + std::to_string(bx)}, {"{V1}", "V" + std::to_string(bx + 1)},
        {"{H0}", "H" + std::to_string(by)}, {"{H1}", "H" + std::to_string(by + 1)},
        {"{Vn}", "V" + std::to_string(vn)}, {"{Hn}", "H" + std::to_string(hn)},
        {"{P}", park ? park : ""},
    };
    // Replaces each key until none is left, as a template may name a line twice. This ends only
    // because no value contains a key.
    for (const auto& [key, value] : names)
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, std::strlen(key), value);
    return text;
}

const char* const kRiverEdge = "On {Hn} & {Vn} by the BROOKLYN river";
const char* const kRiverAlong = "On {Hn} between {V0} & {V1} by the BROOKLYN river";
const char* const kBendCorner = "the corner of {Vn} & {Hn} by the BROOKLYN river";
const char* const kBendOn = "On {Vn} & {Hn} by the BROOKLYN river";
const char* const kBendInside = "the BROOKLYN river between {H0}, {V0}, {H1} & {V1}";

TEST_F(LocationDescription, EveryPlaceOfEveryBlockClass) {
    // Most classes use block (3, 7), away from the map's edges and from the tram rows. The second
    // tram 35 case moves to row 4 to hit a tram line, which turns all 25 places into the junction.
    // The last case uses block (39, 31), where offsets 3 and 4 must pick V40 and H32, the final
    // names in the tables.
    const BlockClass classes[] = {
        {"ordinary", 2, 3, 7, {"cnbnc", "cnbnc", "wwmww", "csbsc", "csbsc"},
         {{'c', "On the corner of {Vn} & {Hn}"}, {'n', "On the corner of {Vn} & {Hn}"},
          {'b', "On {Hn} between {V0} & {V1}"}, {'w', "On {Vn} between {H0} & {H1}"},
          {'m', "the center of {V0}, {H0}, {V1} & {H1}"}, {'s', "On the corner of {Vn} & {Hn}"}}},
        {"river 19", 19, 3, 7, {"eaaae", "iiiii", "iiiii", "iiiii", "eaaae"},
         {{'e', kRiverEdge}, {'a', kRiverAlong}, {'i', "the BROOKLYN river between {H0} & {H1}"}}},
        {"river 20", 20, 3, 7, {"eaaae", "xiiix", "xiiix", "xiiix", "eaaae"},
         {{'e', kRiverEdge}, {'a', kRiverAlong}, {'x', "the BROOKLYN river crossing {Vn}"},
          {'i', "the BROOKLYN river between {V0} & {V1}"}}},
        {"bend 21", 21, 3, 7, {"onnnc", "xiiib", "xiiib", "xiiib", "cssso"},
         {{'o', kBendOn}, {'c', kBendCorner}, {'n', "On {H0} between {V0} & {V1} by the BROOKLYN river"},
          {'x', "the BROOKLYN river crossing {V0}"}, {'b', "On {V1} between {H0} & {H1} by the BROOKLYN river"},
          {'s', "the BROOKLYN river crossing {H1}"}, {'i', kBendInside}}},
        {"bend 22", 22, 3, 7, {"cnnno", "xiiib", "xiiib", "xiiib", "osssc"},
         {{'o', kBendOn}, {'c', kBendCorner}, {'n', "On {H0} between {V0} & {V1} by the BROOKLYN river"},
          {'x', "the BROOKLYN river crossing {V0}"}, {'b', "On {V1} between {H0} & {H1} by the BROOKLYN river"},
          {'s', "the BROOKLYN river crossing {H1}"}, {'i', kBendInside}}},
        {"bend 23", 23, 3, 7, {"onnnc", "biiix", "biiix", "biiix", "cssso"},
         {{'o', kBendOn}, {'c', kBendCorner}, {'n', "the BROOKLYN river crossing {H0}"},
          {'b', "On {V0} between {H0} & {H1} by the BROOKLYN river"}, {'x', "the BROOKLYN river crossing {V1}"},
          {'s', "On {H1} between {V0} & {V1} by the BROOKLYN river"}, {'i', kBendInside}}},
        {"bend 24", 24, 3, 7, {"cnnno", "biiix", "biiix", "biiix", "osssc"},
         {{'o', kBendOn}, {'c', kBendCorner}, {'n', "On {H0} between {V0} & {V1} by the BROOKLYN river"},
          {'b', "On {V0} between {H0} & {H1} by the BROOKLYN river"}, {'x', "the BROOKLYN river crossing {V1}"},
          {'s', "the BROOKLYN river crossing {H1}"}, {'i', kBendInside}}},
        {"park", 25, 3, 7, {"ppppp", "ppppp", "ppppp", "ppppp", "ppppp"},
         {{'p', "In {P} park between {H0}, {V0}, {H1} & {V1}"}}},
        {"park edge", 64, 3, 7, {"ppppp", "ppppp", "ppppp", "ppppp", "ppppp"},
         {{'p', "In {P} park between {H0}, {V0}, {H1} & {V1}"}}},
        {"tram 34", 34, 3, 7, {"eiiie", "eiiie", "eiiie", "eiiie", "eiiie"},
         {{'e', "On {H0} by {Vn}"}, {'i', "On {H0} between {V0} & {V1}"}}},
        {"tram 35", 35, 3, 7, {"eeeee", "iiiii", "iiiii", "iiiii", "eeeee"},
         {{'e', "On {V0} by {Hn}"}, {'i', "On {V0} between {H0} & {H1}"}}},
        {"tram 35 on a line row", 35, 3, 4, {"jjjjj", "jjjjj", "jjjjj", "jjjjj", "jjjjj"},
         {{'j', "the junction of {V0} & {H0}"}}},
        {"bridge 37", 37, 3, 7, {"eeeee", "iiiii", "iiiii", "iiiii", "eeeee"},
         {{'e', "On {V0} bridge by {Hn}"}, {'i', "On {V0} bridge"}}},
        {"railroad 39", 39, 3, 7, {"jtttj", "biiib", "biiib", "biiib", "jtttj"},
         {{'j', "the junction of {Vn} & {Hn} by the PACIFIC railroad"}, {'t', "On PACIFIC railroad through {Hn}"},
          {'b', "On {Vn} between {H0} & {H1} by the PACIFIC railroad"},
          {'i', "On PACIFIC railroad between {H0} & {H1}"}}},
        {"railroad bridge 40", 40, 3, 7, {"eeeee", "iiiii", "iiiii", "iiiii", "eeeee"},
         {{'e', "On PACIFIC railroad bridge by {Hn}"}, {'i', "On PACIFIC railroad bridge"}}},
        // The last block column and row: the near lines are V(40) and H(32).
        {"ordinary at the south-east corner", 2, 39, 31, {"cnbnc", "cnbnc", "wwmww", "csbsc", "csbsc"},
         {{'c', "On the corner of {Vn} & {Hn}"}, {'n', "On the corner of {Vn} & {Hn}"},
          {'b', "On {Hn} between {V0} & {V1}"}, {'w', "On {Vn} between {H0} & {H1}"},
          {'m', "the center of {V0}, {H0}, {V1} & {H1}"}, {'s', "On the corner of {Vn} & {Hn}"}}},
    };
    for (const BlockClass& k : classes) {
        Type(k.bx, k.by, k.type);
        for (int oy = 0; oy < 5; ++oy)
            for (int ox = 0; ox < 5; ++ox) {
                const char letter = k.rows[oy][ox];
                const auto phrase = k.phrases.find(letter);
                // Stops on a letter without a phrase, because the next line reads through the
                // iterator.
                ASSERT_NE(phrase, k.phrases.end()) << k.name << " " << letter;
                // Block (3, 7) lies in the LINCOLN quadrant, and the name has no effect on
                // templates without {P}.
                EXPECT_EQ(Describe(k.bx * 5 + ox, k.by * 5 + oy), Fill(phrase->second, k.bx, k.by, ox, oy, "LINCOLN"))
                    << k.name << " place " << ox << "," << oy;
            }
        // Puts the block back to type 0, so that no special block is left behind when a later case
        // uses another place.
        Type(k.bx, k.by, 0);
    }
}

TEST_F(LocationDescription, ParksGoByQuadrantWithTheHalfLinesWestAndNorth) {
    // The park's name follows from the block alone, whatever its type. Columns up to 20 are west
    // and rows up to 16 are north, so (20, 16) is still LINCOLN, while one step east gives
    // JEFFERSON, one south WASHINGTON and both GRANT.
    const struct {
        int bx, by, type;
        const char* park;
    } cases[] = {
        {20, 16, 25, "LINCOLN"}, {21, 16, 33, "JEFFERSON"}, {20, 17, 62, "WASHINGTON"}, {21, 17, 67, "GRANT"},
        {39, 31, 30, "GRANT"},   {0, 0, 26, "LINCOLN"},
    };
    for (const auto& k : cases) {
        Type(k.bx, k.by, k.type);
        EXPECT_EQ(Describe(k.bx * 5 + 1, k.by * 5 + 3), Fill("In {P} park between {H0}, {V0}, {H1} & {V1}", k.bx, k.by, 1, 3, k.park));
    }
}

TEST_F(LocationDescription, PositionsAreClampedToTheMap) {
    // Places run from 0 to 199 and from 0 to 159. (1000, 1000) becomes (199, 159), which is offset
    // (4, 4) of block (39, 31) and so the corner of V40 and H32.
    EXPECT_EQ(Describe(-50, -3), "On the corner of V0 & H0");
    EXPECT_EQ(Describe(1000, 1000), "On the corner of V40 & H32");
    EXPECT_EQ(Describe(202, 12), Describe(199, 12));
    // 199 is offset 4 of column 39 and 12 is offset 2 of row 2, the middle, so the phrase names
    // the east line between the two cross streets.
    EXPECT_EQ(Describe(199, 12), "On V40 between H2 & H3");
}

TEST_F(LocationDescription, NullResults) {
    EXPECT_EQ(Describe(12, 12, 199), "(null)") << "a buffer under 200 bytes";
    {
        // An array of exactly 199 bytes shows that the size is checked before anything is written.
        char small[199];
        std::memset(small, 'x', sizeof small);
        EXPECT_EQ(DescribeLocation(12, 12, small, sizeof small), nullptr);
        EXPECT_EQ(small[0], 'x') << "nothing written";
    }
    // The old name is freed before the slot is cleared, since nothing else points to it. V4 stays
    // null for the rest of the test.
    delete[] C().m_VertStreetNames[4];
    C().m_VertStreetNames[4] = nullptr;
    // Ordinary block (3, 7): the places naming V4 give nothing, the others still read.
    EXPECT_EQ(Describe(19, 35), "(null)");
    // Offset 2 on the north side reads "between V3 & V4", so it fails although the place is not at
    // V4.
    EXPECT_EQ(Describe(17, 35), "(null)");
    EXPECT_EQ(Describe(15, 35), "On the corner of V3 & H7");
    // The special blocks do the same for a missing name.
    Type(3, 7, 20);
    EXPECT_EQ(Describe(19, 36), "(null)") << "crossing V4";
    EXPECT_EQ(Describe(15, 36), "the BROOKLYN river crossing V3");
    Type(3, 7, 27);
    EXPECT_EQ(Describe(16, 36), "(null)") << "a park names all four streets";
    Type(3, 7, 40);
    EXPECT_EQ(Describe(16, 36), "On PACIFIC railroad bridge") << "names no street";
    // Only the global is cleared; m_City still owns the city, and TearDown destroys it.
    g_pCity = nullptr;
    EXPECT_EQ(Describe(16, 36), "(null)") << "no city";
}

TEST_F(LocationDescription, LongStreetNamesAreCutToTheBuffer) {
    Type(3, 7, 25);
    for (int i : {3, 4}) {
        delete[] C().m_VertStreetNames[i];
        // V3 becomes 150 times 'D' and V4 150 times 'E', as 'A' + 3 and 'A' + 4.
        C().m_VertStreetNames[i] = Owned(std::string(150, 'A' + i));
    }
    char buffer[400];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(DescribeLocation(16, 36, buffer, 200), buffer);
    // The full phrase would take 335 characters: 28 up to the first long name, 150 for it, 7 for
    // ", H8 & " and 150 more. With a size of 200 it keeps 199 and the terminator, so the text ends
    // after 14 letters of the second name.
    EXPECT_EQ(std::strlen(buffer), 199u);
    EXPECT_EQ(buffer[200], '#') << "nothing past the buffer";
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // phrase.
    EXPECT_EQ(std::string(buffer).rfind("In LINCOLN park between H7, DDD", 0), 0u);
}

}  // namespace
