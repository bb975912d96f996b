// Tile graphics stacks: what AssignTileGraphic builds from a type's styles, the random draws it
// takes, the variant, ruin and overlay changes, and the saved record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/city.h"
#include "datakit/quellatro/locations.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "map/tests/map_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// Types: 0 without styles; 1 style 0 (storeys 10-12, uppers 20-21, roofs 30-31); 2 style 1
// (storeys 13-14, no uppers, roofs 32-34); 3 both styles; 4 a style number outside the styles;
// 5 style 2, whose lists are empty. Kind k has type base k.
dq::LocationsData StackSet() {
    dq::LocationsData d;
    // Type base k for kind k makes kind and type number the same at variant 0, so the tests can
    // write the kind where a type is meant. A variant is added to the base: kind 2 with variant 1
    // gives type 3.
    for (int k = 0; k < 6; ++k) d.typeBases.push_back(k);
    // Forty pieces cover the numbers the style lists use, the highest being 34. The sources in the
    // tests carry 40 to 54, numbers in no list here, so a layer copied from a source can't be
    // mistaken for a drawn one.
    for (int p = 0; p < 40; ++p) {
        dq::LocationPieceData piece;
        for (auto& g : piece.grids) g = dq::makeStaggeredGrid(1, 2, 0);
        d.pieces.push_back(piece);
    }
    // Each style holds its storeys, uppers and roofs in that order. The piece numbers don't
    // overlap between lists, so a number in a finished stack tells which list of which style it
    // was drawn from.
    d.styles = {{{10, 11, 12}, {20, 21}, {30, 31}}, {{13, 14}, {}, {32, 33, 34}}, {{}, {}, {}}};
    const std::vector<std::vector<uint8_t>> styles = {{}, {0}, {1}, {0, 1}, {9}, {2}};
    for (size_t t = 0; t < styles.size(); ++t) {
        dq::LocationTypeData type;
        type.styles = styles[t];
        // Type t gets ground piece t + 1, so the bottom layer of a stack shows which type built
        // it: type 3 gives piece 4.
        type.groundPiece = int16_t(t + 1);
        d.types.push_back(type);
    }
    // Entry 0 of a cut list is never picked. Three upper entries leave 101 or 102, and two ground
    // entries leave just 201, so the ground cut is the same for every seed although a draw is
    // still spent on it.
    d.upperCutPieces = {100, 101, 102};
    d.groundCutPieces = {200, 201};
    return d;
}

class TileGraphicTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        Use(StackSet());
    }
    // Sends the data through its file bytes, so the tables come in by the city's own reader. A
    // test may call it again to replace the set that SetUp read. The ASSERT ends this helper but
    // not its caller.
    void Use(const dq::LocationsData& d) {
        const std::vector<uint8_t> bytes = dq::locationsBytes(d);
        CBuffer b;
        b.SetData(bytes.data(), uint32_t(bytes.size()));
        ASSERT_EQ(m_City->m_MapGraphics.ReadLocations(b), 1);
    }
    // Draws the generator makes from a seed.
    static std::vector<int32_t> Draws(uint32_t seed, int n) {
        // This moves the shared generator on, so a caller must seed it again with the same number
        // before the assignment whose draws it wants to compare.
        GameRandomSeed(seed);
        std::vector<int32_t> r;
        for (int i = 0; i < n; ++i) r.push_back(GameRandom());
        return r;
    }
    // How many draws an assignment took: the first value after it is draw number n.
    static int DrawsTaken(const std::vector<int32_t>& r) {
        // Taking one more value finds the position: after an assignment of 7 draws the next value
        // is r[7], so the answer is 7. The list must be longer than the assignment's draws,
        // otherwise nothing matches and the answer is -1. Calling this uses up a draw itself.
        const int32_t next = GameRandom();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == next) return int(i);
        return -1;
    }
    CMapGraphics& G() { return m_City->m_MapGraphics; }
};

TEST_F(TileGraphicTest, StacksFollowTheStoreysTheUpperFlagAndTheSource) {
    CTileGraphic fiveLayers, sixLayers;
    fiveLayers.m_Pieces = {1, 40, 41, 42, 43};
    fiveLayers.m_Raises = {0, 2, 4, 6, 8};
    sixLayers.m_Pieces = {1, 50, 51, 52, 53, 54};
    sixLayers.m_Raises = {0, 2, 4, 6, 7, 8};
    // The draw counts add up from the steps. Three storeys without an upper take two cuts, one
    // style, three storeys and one roof, 7 in all. Two storeys with an upper take two cuts, a
    // style, two storeys, the upper, a second style and its roof, 8 in all. Upper flag 2 adds a
    // draw in front to decide the flag. Pieces taken from a source cost no draws, but the style is
    // still drawn.
    struct Case {
        const char* what;
        int kind, storeys, upper;
        const CTileGraphic* source;
        std::vector<uint8_t> raises;
        std::vector<int> pieces;  ///< -1: any piece of the right list
        int draws;                ///< random numbers taken
    } cases[] = {
        {"no styles", 0, 3, 0, nullptr, {0}, {1}, 2},
        {"no styles, upper flag 2", 0, 5, 2, nullptr, {0}, {1}, 3},
        {"three storeys, no upper", 1, 3, 0, nullptr, {0, 2, 4, 6, 8}, {2, -1, -1, -1, -1}, 7},
        {"two storeys and an upper piece", 1, 2, 1, nullptr, {0, 2, 4, 6, 7}, {2, -1, -1, -1, -1}, 8},
        {"upper flag on a style without uppers", 2, 2, 1, nullptr, {0, 2, 4, 6}, {3, -1, -1, -1}, 6},
        {"no storeys", 1, 0, 0, nullptr, {0, 2}, {2, -1}, 4},
        {"storeys taken from a source", 1, 3, 0, &fiveLayers, {0, 2, 4, 6, 8}, {2, 40, 41, 42, 43}, 3},
        {"a source of s + 3 layers gives both top pieces",
         1,
         3,
         1,
         &sixLayers,
         {0, 2, 4, 6, 8, 9},
         {2, 50, 51, 52, 53, 54},
         3},
        {"a source of s + 2 layers: a new upper piece",
         1,
         3,
         1,
         &fiveLayers,
         {0, 2, 4, 6, 8, 9},
         {2, 40, 41, 42, -1, 43},
         4},
        {"a source too short is not used",
         1,
         4,
         0,
         &fiveLayers,
         {0, 2, 4, 6, 8, 10},
         {2, -1, -1, -1, -1, -1},
         8},
        {"a style number outside the styles", 4, 3, 0, nullptr, {0}, {5}, 3},
        {"a style with empty lists leaves them out", 5, 3, 0, nullptr, {0}, {6}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed : {1u, 77u, 4242u}) {
            const std::vector<int32_t> r = Draws(seed, 16);
            // Starts the sequence again from the beginning, so the assignment takes the same
            // values that are listed in r.
            GameRandomSeed(seed);
            CTileGraphic g;
            G().AssignTileGraphic(g, c.kind, 0, c.storeys, c.upper, c.source);
            EXPECT_EQ(DrawsTaken(r), c.draws);
            EXPECT_EQ(g.m_Location, c.kind);
            // Raises are worked out anew and not copied from a source: sixLayers has its top
            // layers at 7 and 8, while the stack built from it has them at 8 and 9. A storey or an
            // upper stands 2 above the layer below it, and a roof stands 2 above a storey but 1
            // above an upper.
            EXPECT_EQ(g.m_Raises, c.raises);
            // Must hold before the loop, which indexes m_Pieces by the expected count.
            ASSERT_EQ(g.GetLayerCount(), int(c.pieces.size()));
            for (size_t i = 0; i < c.pieces.size(); ++i) {
                if (c.pieces[i] >= 0) {
                    EXPECT_EQ(g.m_Pieces[i], c.pieces[i]) << i;
                } else {
                    EXPECT_GE(g.m_Pieces[i], 10) << i;
                }
            }
            EXPECT_NE(g.m_UpperCut, 100) << "entry 0 is never chosen";
            EXPECT_EQ(g.m_GroundCut, 201);
        }
    }
}

TEST_F(TileGraphicTest, TheDrawsComeInOrder) {
    // Upper flag, upper cut, ground cut, style, storeys bottom up, upper piece, second style,
    // its roof: each list here has its own length, so each draw shows in its own pick.
    for (uint32_t seed : {3u, 19u, 2024u}) {
        SCOPED_TRACE(seed);
        const std::vector<int32_t> r = Draws(seed, 12);
        GameRandomSeed(seed);
        CTileGraphic g;
        // Type 3 has both styles and upper flag 2 leaves the upper piece to chance, so every
        // optional draw can occur.
        G().AssignTileGraphic(g, 3, 0, 2, 2, nullptr);
        const bool upper = r[0] & 1;
        const int16_t uppers[3] = {100, 101, 102};
        // The draw runs over the entries after the first, hence 1 + r[1] % 2. The ground cut uses
        // r[2], which can't show here as its list has one eligible entry; the style therefore
        // reads r[3].
        EXPECT_EQ(g.m_UpperCut, uppers[1 + r[1] % 2]);
        const int style = r[3] % 2;
        const std::vector<int16_t> storeys =
            style ? std::vector<int16_t>{13, 14} : std::vector<int16_t>{10, 11, 12};
        EXPECT_EQ(g.m_Pieces[1], storeys[size_t(r[4]) % storeys.size()]);
        EXPECT_EQ(g.m_Pieces[2], storeys[size_t(r[5]) % storeys.size()]);
        // Style 1 has no uppers, so a set upper flag takes no draw there and the roof follows at
        // r[6]. With style 0 the upper takes r[6], and the roof comes from a style drawn afresh
        // with r[7], so it may belong to the other style.
        if (upper && style == 0) {
            ASSERT_EQ(g.GetLayerCount(), 5);
            EXPECT_EQ(g.m_Pieces[3], 20 + r[6] % 2);
            const int second = r[7] % 2;
            EXPECT_EQ(g.m_Pieces[4], second ? 32 + r[8] % 3 : 30 + r[8] % 2);
        } else {
            ASSERT_EQ(g.GetLayerCount(), 4);
            EXPECT_EQ(g.m_Pieces[3], style ? 32 + r[6] % 3 : 30 + r[6] % 2);
        }
    }
}

TEST_F(TileGraphicTest, CutListsOfFewerThanTwoEntriesGiveNoCutPiece) {
    // One entry is as good as none, because entry 0 is never picked. The four layers below are the
    // ground, two storeys and a roof, which the missing cuts don't affect.
    for (std::vector<int16_t> list : {std::vector<int16_t>{}, std::vector<int16_t>{7}}) {
        dq::LocationsData d = StackSet();
        d.upperCutPieces = list;
        d.groundCutPieces = list;
        Use(d);
        CTileGraphic g;
        G().AssignTileGraphic(g, 1, 0, 2, 0, nullptr);
        EXPECT_EQ(g.m_UpperCut, -1);
        EXPECT_EQ(g.m_GroundCut, -1);
        EXPECT_EQ(g.GetLayerCount(), 4);
    }
}

TEST_F(TileGraphicTest, AnIndexOutsideTheTypesChangesNothing) {
    CTileGraphic g;
    g.m_Pieces = {9};
    g.m_Raises = {0};
    g.m_Location = 3;
    // The saved bytes stand for the whole record, so a change in any saved field would show, not
    // just in the three set here.
    const std::vector<uint8_t> before = [&] {
        CBuffer b;
        g.Save(b);
        return BytesOf(b);
    }();
    // With six types, 5 + 1 = 6 is one past the end, 0 - 1 is below 0 and 2 + 100 is far beyond.
    for (auto [kind, variant] : {std::pair{5, 1}, std::pair{0, -1}, std::pair{2, 100}}) {
        G().AssignTileGraphic(g, kind, variant, 2, 0, nullptr);
        g.SetVariant(kind, variant);
        CBuffer b;
        g.Save(b);
        EXPECT_EQ(BytesOf(b), before) << kind << " " << variant;
    }
    // A kind beyond the type bases counts from 0.
    G().AssignTileGraphic(g, 40, 2, 2, 0, nullptr);
    EXPECT_EQ(g.m_Location, 2);
}

TEST_F(TileGraphicTest, VariantRebuildAndOverlayMask) {
    CTileGraphic g;
    G().AssignTileGraphic(g, 1, 0, 3, 0, nullptr);
    // A variant change swaps the type and its ground piece, while the number of layers stays as
    // assigned.
    g.SetVariant(2, 1);  // type base 2 + 1
    EXPECT_EQ(g.m_Location, 3);
    EXPECT_EQ(g.m_Pieces[0], 4);
    EXPECT_EQ(g.GetLayerCount(), 5);

    // Mask 1 sets a bit for each of the five layers, 0x1F. Mask 0 falls back to bit 0 alone, not
    // to an empty mask; the rebuild is what empties it.
    g.SetOverlayMask(1);
    EXPECT_EQ(g.m_OverlayMask, 0x1F);
    g.SetOverlayMask(0);
    EXPECT_EQ(g.m_OverlayMask, 1);
    g.Rebuild(2);
    EXPECT_EQ(g.m_OverlayMask, 0);

    // A ruin rebuilds the stack of the same height from the record's type.
    g.m_Pieces = {0, 0, 0, 0, 0};
    g.SetOverlayMask(1);
    g.Rebuild(3);
    EXPECT_EQ(g.m_OverlayMask, 0);
    EXPECT_EQ(g.m_Pieces[0], 4);
    EXPECT_EQ(g.m_Raises, (std::vector<uint8_t>{0, 2, 4, 6, 8}));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(g.m_Pieces[size_t(i)] >= 10 && g.m_Pieces[size_t(i)] <= 14) << i;
    EXPECT_GE(g.m_Pieces[4], 30);
    EXPECT_NE(g.m_UpperCut, 100);
    // Other heights keep their upper layers.
    g.m_Pieces = {0, 7, 7, 7, 7, 7};
    g.m_Raises = {0, 2, 4, 6, 8, 10};
    g.Rebuild(3);
    EXPECT_EQ(g.m_Pieces, (std::vector<int16_t>{4, 7, 7, 7, 7, 7}));
}

TEST_F(TileGraphicTest, TheSavedRecordRoundTripsByteForByte) {
    CTileGraphic g;
    // No seed is set, so the style and with it the layer count may differ between runs; the size
    // check below counts from the stack itself.
    G().AssignTileGraphic(g, 3, 0, 4, 1, nullptr);
    g.SetOverlayMask(1);
    CBuffer out;
    ASSERT_EQ(g.Save(out), 1);
    const std::vector<uint8_t> bytes = BytesOf(out);
    // A count byte, three bytes per layer for the 16-bit piece and the 8-bit raise, then 7 bytes
    // for the rest. Six layers make 1 + 18 + 7 = 26.
    ASSERT_EQ(bytes.size(), 1u + 3u * size_t(g.GetLayerCount()) + 7u);
    EXPECT_EQ(bytes[0], g.GetLayerCount());
    CTileGraphic back;
    CBuffer in;
    SetBytes(in, bytes);
    ASSERT_EQ(back.Load(in), 1);
    CBuffer again;
    ASSERT_EQ(back.Save(again), 1);
    EXPECT_EQ(BytesOf(again), bytes);
    // A short record answers 0.
    SetBytes(in, Cut(bytes));
    EXPECT_EQ(CTileGraphic().Load(in), 0);
    FailingStream failing;
    EXPECT_EQ(g.Save(failing), 0);
}

}  // namespace
