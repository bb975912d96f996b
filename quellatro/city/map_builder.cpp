// The new-city map builder: river, railroad and tram lines, the edge ring, the bank and its
// stores, the civic and municipal buildings, the corner sites, churches, schools and the
// orphanage, docks and utilities, the commercial and industrial districts grown from
// landmarks, and the housing that fills the rest. Every number comes from GameRandom in the
// order written here, so that every machine of a network game builds the same city.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "city/city.h"
#include "host/dialog.h"
#include "host/log.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "movement/train.h"
#include "shell/display_device.h"
#include "shell/session.h"
#include "shell/shell_globals.h"

namespace {

// A redraw loop that has not found its block after this many draws falls back to a scan.
// A 40 x 32 map has room at every step, so a game never reaches it.
constexpr int kDrawBound = 4096;

// Blocks less than 3 apart by this measure count as too close in the steps below: (5, 5) and (6,
// 6) are 2 apart and clash, (5, 5) and (7, 6) do not.
int Manhattan(int ax, int ay, int bx, int by) { return std::abs(ax - bx) + std::abs(ay - by); }

// The steps share the tram line coordinates, the sites and the build grid, and later steps read
// what earlier ones left. TramLines must fill m_X and m_Y before Bank, Civic, CornerSites and
// Docks use them; Bank goes before Stores, and CornerSites before Schools. Type 58 is a block on
// which nothing has been built yet.
class Builder {
public:
    explicit Builder(city& c) : m_C(c), m_W(c.m_BlocksWide), m_H(c.m_BlocksHigh) {}

    bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < m_W && y < m_H; }
    CMapCell* Cell(int x, int y) const { return OnMap(x, y) ? m_C.GetCell(x, y) : nullptr; }
    // The -1 for a block off the map makes Empty false there, so a draw may leave the map and is
    // simply refused.
    int Type(int x, int y) const {
        CMapCell* c = Cell(x, y);
        return c ? c->m_Type : -1;
    }
    bool Empty(int x, int y) const { return Type(x, y) == 58; }
    // Nothing is checked here: the block must be on the map, or the index falls in another row or
    // outside the grid.
    CBuildCell& Grid(int x, int y) { return m_C.m_BuildGrid[y * m_W + x]; }

    /// The block is decided: its grid entry and its district take the value.
    void Decide(int x, int y, int value) {
        // A locked entry is passed over by SpreadLandmarks and Housing, so the block keeps what is
        // built on it. The block must be on the map, as the cell is used without a null test.
        Grid(x, y) = {static_cast<uint8_t>(value), kBuildLocked};
        Cell(x, y)->m_District = static_cast<uint8_t>(value);
    }
    int Build(int x, int y, int type) {
        CMapCell* c = Cell(x, y);
        if (!c) return 0;
        // The cell is given its place before SetType runs. Off the map nothing is built and the
        // result is 0.
        c->m_Column = static_cast<uint8_t>(x);
        c->m_Row = static_cast<uint8_t>(y);
        return c->SetType(type);
    }

    // Bit 0 of the word is the bend flag, and bits 1..7 hold the row where the river enters the
    // column.
    bool Bends(int x) const { return x >= 0 && x < 40 && (m_C.m_RiverCourse[x].m_Word & 1); }
    int RiverStart(int x) const { return static_cast<int>((m_C.m_RiverCourse[x].m_Word >> 1) & 0x7F); }
    // Row 17 with a bend makes the word 17 * 2 + 1 = 35. The shift, 0 for a straight column, tells
    // how far the row where the river leaves lies from the one where it enters.
    void SetRiverRecord(int x, int row, int shift, bool bend) {
        m_C.m_RiverCourse[x].m_Word = (static_cast<uint32_t>(row & 0x7F) << 1) | (bend ? 1u : 0u);
        m_C.m_RiverCourse[x].m_Offset = static_cast<int8_t>(shift);
    }

    /// Draws a block with `draw` until `ok` holds; after kDrawBound draws the blocks are
    /// scanned in rings around (cx, cy) for the first that is ok. False when none is.
    template <class Draw, class Ok>
    bool DrawBlock(const char* what, int cx, int cy, Draw draw, Ok ok, int& x, int& y) {
        // The test is also asked about blocks off the map, as a draw may leave it, and must answer
        // false for them.
        for (int n = 0; n < kDrawBound; ++n) {
            draw(x, y);
            if (ok(x, y)) return true;
        }
        HOST_LOG("city", Warning, "map builder: %s found by a scan after %d draws", what, kDrawBound);
        return ScanRings(cx, cy, ok, x, y);
    }
    template <class Ok>
    bool ScanRings(int cx, int cy, Ok ok, int& x, int& y) const {
        // The rings go by the larger of the two axis distances, and blocks inside the ring are
        // skipped because a smaller r has tried them. When nothing fits, x and y keep their
        // values.
        for (int r = 0; r < m_W + m_H; ++r)
            for (int j = cy - r; j <= cy + r; ++j)
                for (int i = cx - r; i <= cx + r; ++i) {
                    if (std::max(std::abs(i - cx), std::abs(j - cy)) != r || !OnMap(i, j) || !ok(i, j)) continue;
                    x = i, y = j;
                    return true;
                }
        return false;
    }

    void River();
    void Railroad(bool present);
    void TramLines();
    void MapEdge();
    void Bank();
    void Stores();
    void Civic();
    void CornerSites();
    void Churches();
    void Schools();
    void Orphanage();
    void Municipal();
    void CommercialLandmarks();
    void Docks();
    void Housing();

    city& m_C;
    const int m_W, m_H;
    bool m_River = false, m_Rail = false;
    int m_X[4] = {}, m_Y[4] = {};
    int m_BankX = 0, m_BankY = 0;
    int m_StoreX[6] = {}, m_StoreY[6] = {};
    std::vector<std::pair<int, int>> m_CivicBlocks;
    int m_CornerX[4] = {}, m_CornerY[4] = {};
    int m_LastSide = -1;
};

// --- River -----------------------------------------------------------------------------------

void Builder::River() {
    // These start values lie outside the river's rows, so the first straight run sets both. The
    // row starts in 16..19, and the bends keep it in 15..20.
    int top = 40, bottom = 0;
    int row = (GameRandom() & 3) + 16;
    int j = 0, run = 0;
    while (j < m_W) {
        // This number is drawn on each pass, even when no straight stretch follows. After a bend,
        // when run is 0, the stretch is n - 1 columns long, so 4..7.
        const int n = (GameRandom() & 3) + 5;
        if (run < 5) {
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            for (int i = 0; i < n - 1 && j < m_W; ++i, ++j) {
                Build(j, row, 20);
                SetRiverRecord(j, row, 0, false);
            }
        }
        if (j >= m_W - 2) {  // the last two columns are always straight
            // With run at 0 the next pass takes the straight branch, which fills the columns left.
            // When j is already past the last column the loop just ends.
            run = 0;
            continue;
        }
        // As n is at least 5, run now holds back the next straight stretch until a bend sets it to
        // 0. A bend that would leave the allowed rows builds nothing and does not move j, so the
        // same column is drawn again.
        run += n;
        const int d = GameRandom() & 7;
        SetRiverRecord(j, row, 0, false);
        int shift = 0;
        bool built = false;
        // From row 17, d = 0 builds 22 at row 17, 19 at row 16 and 24 at row 15, with a shift of
        // -2. From row 16 the same draw makes only one step, as row 15 is the limit.
        if (d <= 2) {
            if (row > 15) {
                Build(j, row, 22);
                --row, --shift;
                if (d == 0 && row > 15) {
                    Build(j, row, 19);
                    --row, --shift;
                }
                Build(j, row, 24);
                // The row has already moved, so taking the shift away gives back the row where the
                // river came in: 15 + 2 = 17.
                SetRiverRecord(j, row - shift, shift, true);
                run = 0;
                built = true;
            }
        } else if (d >= 5) {
            // The mirror of the case above: d of 5..7 leads to higher rows, 7 by two rows if the
            // second step still starts below row 20.
            if (row < 20) {
                Build(j, row, 21);
                ++row, ++shift;
                if (d == 7 && row < 20) {
                    Build(j, row, 19);
                    ++row, ++shift;
                }
                Build(j, row, 23);
                SetRiverRecord(j, row - shift, shift, true);
                run = 0;
                built = true;
            }
        } else {
            Build(j, row, 20);
            SetRiverRecord(j, row, 0, false);
            built = true;
        }
        if (built) {
            top = std::min(top, row + shift);
            bottom = std::max(bottom, row + shift);
            ++j;
        }
    }
    // This is the row in which the river leaves the last column.
    m_C.m_RiverRow = row;
    m_C.m_RiverTopRow = static_cast<uint8_t>(top * 5);
    m_C.m_RiverBottomRow = static_cast<uint8_t>(bottom * 5 + 4);
}

// --- Railroad --------------------------------------------------------------------------------

void Builder::Railroad(bool present) {
    delete m_C.m_pTrain;
    m_C.m_pTrain = nullptr;
    if (!present) {
        // m_W is one past the last column, so a comparison with m_RailBlock matches no block of
        // the map. The train is still made, with its stop at the middle row.
        m_C.m_RailBlock = m_W;
        m_C.m_pTrain = new CTrain;
        m_C.m_pTrain->SetStopBlock(m_H / 2);
        m_C.m_pTrain->StartRun(true);
        return;
    }
    int x = 0;
    int n = 0;
    for (; n < kDrawBound; ++n) {
        // With W = 40 the column lands in 4..9 or 30..35. A column with a river bend is refused,
        // so that the railroad meets the river on a straight stretch.
        const int o = (GameRandom() & 1) ? 10 : -16;
        x = m_W / 2 + GameRandom() % 6 + o;
        if (!Bends(x)) break;
    }
    if (n == kDrawBound) {
        HOST_LOG("city", Warning, "map builder: railroad column found by a scan");
        for (x = 0; x < m_W && Bends(x); ++x) {
        }
    }
    m_C.m_RailBlock = x;
    int station = -1;
    for (int a = 0; a < 2 * m_H; ++a) {
        // With H = 32 the station row is in 5..26. The river's block is not empty and costs a try.
        // If all 2 * H tries fail, station stays -1 and the loop below lays track on every row.
        const int y = GameRandom() % (m_H - 10) + 5;
        if (Empty(x, y)) {
            Build(x, y, 38);
            station = y;
            // This site holds tile coordinates, the middle tile of the block, while the sites of
            // the bank, the stores and the schools hold block coordinates.
            m_C.m_LandmarkSites[kSiteStation] = CMapPos(static_cast<int16_t>(x * 5 + 2), static_cast<int16_t>(y * 5 + 2), 48, 48);
            break;
        }
    }
    m_C.m_pTrain = new CTrain;
    if (station >= 0) m_C.m_pTrain->SetStopBlock(station);
    for (int y = 0; y < m_H; ++y) {
        if (y == station) continue;
        Decide(x, y, GameRandom() % 9 + 62);
        Build(x, y, 39);
    }
    m_C.m_pTrain->StartRun(true);
}

// --- Tram lines ------------------------------------------------------------------------------

void Builder::TramLines() {
    // A column line must miss river bends, the railroad and the rim of the map. The number of
    // draws depends on what was built before, so River and Railroad have to run first.
    auto column = [&](const char* what, auto draw) {
        auto bad = [&](int x) { return Bends(x) || x == m_C.m_RailBlock || x < 1 || x >= m_W - 1; };
        int x = 0;
        for (int n = 0; n < kDrawBound; ++n) {
            x = draw();
            if (!bad(x)) return x;
        }
        HOST_LOG("city", Warning, "map builder: %s found by a scan", what);
        for (int d = 0; d < m_W; ++d)
            for (int c : {x - d, x + d})
                if (c >= 1 && c < m_W - 1 && !bad(c)) return c;
        return x;
    };
    // With W = 40 the four draws give columns 4..7, 11..14, 26..29 and 35..38. They rise in order,
    // and the inner two are at least 12 apart; Civic takes a remainder by that gap less one, which
    // must not be 0.
    m_X[0] = column("tram column 0", [] { return (GameRandom() & 3) + 4; });
    m_X[1] = column("tram column 1", [] { return 14 - (GameRandom() & 3); });
    m_X[2] = column("tram column 2", [] { return (GameRandom() & 3) + 26; });
    m_X[3] = column("tram column 3", [&] { return m_W - (GameRandom() & 3) - 2; });
    auto row = [&](const char* what, auto draw) {
        // Besides the rim only the station's row is refused, since a row line may cross ordinary
        // track. m_Rail is tested first because without a railroad m_RailBlock is no column of the
        // map.
        auto bad = [&](int y) { return (m_Rail && Type(m_C.m_RailBlock, y) == 38) || y < 1 || y >= m_H - 1; };
        int y = 0;
        for (int n = 0; n < kDrawBound; ++n) {
            y = draw();
            if (!bad(y)) return y;
        }
        HOST_LOG("city", Warning, "map builder: %s found by a scan", what);
        for (int d = 0; d < m_H; ++d)
            for (int c : {y - d, y + d})
                if (c >= 1 && c < m_H - 1 && !bad(c)) return c;
        return y;
    };
    // With H = 32 the rows are 3..5, 10..12, 21..23 and 26..28. The river stays in rows 15..20,
    // between the second and the third, so none of these rows meets it.
    m_Y[0] = row("tram row 0", [] { return GameRandom() % 3 + 3; });
    m_Y[1] = row("tram row 1", [] { return 12 - GameRandom() % 3; });
    m_Y[2] = row("tram row 2", [] { return GameRandom() % 3 + 21; });
    m_Y[3] = row("tram row 3", [&] { return m_H + GameRandom() % 3 - 6; });
    for (int k = 0; k < 4; ++k) {
        m_C.m_TramLinesX[k].m_Coord = m_X[k];
        m_C.m_TramLinesY[k].m_Coord = m_Y[k];
    }
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < m_H; ++y) {
            const int t = Type(m_X[k], y);
            // Column k is laid before row k, so the two numbers decide which line comes last at a
            // crossing. Column 2 goes over row 0 and asks for type 35; row 2 goes over column 0
            // and asks for type 34.
            if (t == 34 || t == 58 || t == 20) Build(m_X[k], y, 35);
        }
        for (int x = 0; x < m_W; ++x) {
            const int t = Type(x, m_Y[k]);
            if (t == 35 || t == 58 || t == 39) Build(x, m_Y[k], 34);
        }
    }
    PumpLoadingVideo();
}

// --- Map edge --------------------------------------------------------------------------------

void Builder::MapEdge() {
    auto edge = [&](int x, int y) {
        // Only empty blocks become edge, so the ends of the river, railroad and tram lines stay.
        // Two of the loops pass each map corner; the second finds it built and draws no number.
        if (!Empty(x, y)) return;
        Decide(x, y, GameRandom() % 13 + 67);
        Build(x, y, 0);
    };
    for (int x = 0; x < m_W; ++x) edge(x, 0);
    for (int x = 0; x < m_W; ++x) edge(x, m_H - 1);
    for (int y = 0; y < m_H; ++y) edge(0, y);
    for (int y = 0; y < m_H; ++y) edge(m_W - 1, y);
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i) {
            // Besides the outer ring, the 2 x 2 blocks just inside each corner become edge, at the
            // first corner columns 1..2 and rows 1..2.
            edge(i + 1, j + 1);
            edge(m_W - i - 2, j + 1);
            edge(m_W - i - 2, m_H - j - 2);
            edge(i + 1, m_H - j - 2);
        }
}

// --- Bank and department stores --------------------------------------------------------------

void Builder::Bank() {
    const int cx = (m_X[1] + m_X[2]) / 2, cy = (m_Y[1] + m_Y[2]) / 2;
    int x = cx, y = cy;
    // The bank lies within 2 blocks, on each axis, of the middle of the inner tram lines. The
    // stores and the rings of BuildLandmarkAreas are then laid out around it.
    DrawBlock(
        "bank", cx, cy,
        [&](int& bx, int& by) {
            bx = cx + GameRandom() % 5 - 2;
            by = cy + GameRandom() % 5 - 2;
        },
        [&](int bx, int by) { return Empty(bx, by); }, x, y);
    // The cast wraps a negative number into a byte: 0..10 less 61 becomes 195..205.
    Decide(x, y, static_cast<uint8_t>(GameRandom() % 11 - 61));
    Build(x, y, 50);
    m_BankX = x, m_BankY = y;
    // These are block coordinates, and BuildLandmarkAreas relies on that when it takes the bank as
    // the centre of its rings.
    m_C.m_CivicSites[kCivicBank] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
}

void Builder::Stores() {
    static const int kSx[4] = {-1, 1, -1, 1}, kSy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 6; ++k) {
        // Six stores share four quarters around the bank, so stores 4 and 5 go to the same
        // quarters as 0 and 1 and need the distance test most.
        const int q = k & 3;
        auto nearEarlier = [&](int x, int y) {
            for (int e = 0; e < k; ++e)
                if (Manhattan(x, y, m_StoreX[e], m_StoreY[e]) < 3) return true;
            return false;
        };
        int x = m_BankX, y = m_BankY;
        // The emptiness redraw runs inside the distance redraw, as the draws are ordered.
        int tries = 0;
        bool found = false;
        while (tries < kDrawBound) {
            bool empty = false;
            for (; tries < kDrawBound; ++tries) {
                // Two separate statements fix which number is drawn first. As arguments of one
                // call they could be drawn in either order, and machines could then build
                // different cities.
                const int dx = (GameRandom() & 3) + 2;
                const int dy = (GameRandom() & 3) + 2;
                x = m_BankX + kSx[q] * dx;
                y = m_BankY + kSy[q] * dy;
                if (Empty(x, y)) {
                    empty = true;
                    break;
                }
            }
            if (!empty) break;
            // The break above left the loop before its own increment, so the draw that found an
            // empty block is counted here. Both loops share one bound.
            ++tries;
            if (!nearEarlier(x, y)) {
                found = true;
                break;
            }
        }
        if (!found) {
            HOST_LOG("city", Warning, "map builder: department store %d found by a scan", k);
            // The first scan starts 3 blocks out in the store's own quarter and keeps the distance
            // rule. If that finds nothing, the second asks only for an empty block.
            if (!ScanRings(m_BankX + kSx[q] * 3, m_BankY + kSy[q] * 3,
                           [&](int bx, int by) { return Empty(bx, by) && !nearEarlier(bx, by); }, x, y))
                ScanRings(m_BankX, m_BankY, [&](int bx, int by) { return Empty(bx, by); }, x, y);
        }
        Decide(x, y, static_cast<uint8_t>(GameRandom() % 11 - 61));
        Build(x, y, 49);
        m_StoreX[k] = x, m_StoreY[k] = y;
        m_C.m_LandmarkSites[kSiteStores + k] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
    }
}

// --- Civic buildings -------------------------------------------------------------------------

int CivicSiteIndex(int type) {
    // The slots do not follow the order of building: type 42 is built first but kept in slot 2.
    // Civic passes only these six types; the -1 must not be used as an index.
    switch (type) {
        case 44: return 0;
        case 54: return 1;
        case 42: return 2;
        case 51: return 3;
        case 46: return 4;
        case 43: return 5;
        default: return -1;
    }
}

void Builder::Civic() {
    static const int kTypes[6] = {42, 51, 54, 44, 43, 46};
    const int x1 = m_X[1], x2 = m_X[2], y1 = m_Y[1], y2 = m_Y[2];
    for (int k = 0; k < 6; ++k) {
        auto nearEarlier = [&](int x, int y) {
            for (auto [cx, cy] : m_CivicBlocks)
                if (Manhattan(x, y, cx, cy) < 3) return true;
            return false;
        };
        int x = 0, y = 0;
        bool found = false;
        // An attempt whose candidates are all taken draws a new side instead of building on
        // a taken block, so that every civic building exists.
        for (int attempt = 0; attempt < kDrawBound && !found; ++attempt) {
            int s = 0;
            for (int n = 0; n < kDrawBound; ++n) {
                // The side is drawn again until it differs from the last one. m_LastSide is kept
                // from one attempt and one building to the next, and its start value of -1 lets
                // the first take any side.
                s = GameRandom() & 3;
                if (s != m_LastSide) break;
            }
            m_LastSide = s;
            bool empty = false;
            // The first building gets 24 candidates on a side and the sixth 19. After that the
            // attempt is over and another side is drawn.
            for (int c = 0; c < 24 - k; ++c) {
                switch (s) {
                    // The sides are the blocks just inside the inner tram lines. With y1 = 12 and
                    // y2 = 21 the row is 13 + 0..7, so 13..20, and neither line is touched.
                    case 0: x = x1 + 1, y = y1 + 1 + GameRandom() % (y2 - y1 - 1); break;
                    case 1: x = x1 + 1 + GameRandom() % (x2 - x1 - 1), y = y1 + 1; break;
                    case 2: x = x2 - 1, y = y1 + 1 + GameRandom() % (y2 - y1 - 1); break;
                    default: x = x1 + 1 + GameRandom() % (x2 - x1 - 1), y = y2 - 1; break;
                }
                if (Empty(x, y)) {
                    empty = true;
                    break;
                }
            }
            if (empty && !nearEarlier(x, y)) found = true;
        }
        if (!found) {
            HOST_LOG("city", Warning, "map builder: civic building %d placed by a scan of the rim", kTypes[k]);
            for (int i = x1 + 1; i <= x2 - 1 && !found; ++i)
                for (int j : {y1 + 1, y2 - 1})
                    if (!found && Empty(i, j) && !nearEarlier(i, j)) x = i, y = j, found = true;
            for (int j = y1 + 1; j <= y2 - 1 && !found; ++j)
                for (int i : {x1 + 1, x2 - 1})
                    if (!found && Empty(i, j) && !nearEarlier(i, j)) x = i, y = j, found = true;
        }
        if (!found) {
            HOST_LOG("city", Warning, "map builder: civic building %d placed on any empty block", kTypes[k]);
            found = ScanRings((x1 + x2) / 2, (y1 + y2) / 2, [&](int i, int j) { return Empty(i, j); }, x, y);
        }
        // Only a map without a single empty block comes here with no place; the building is then
        // left out and its site stays cleared.
        if (!found) continue;
        Decide(x, y, GameRandom() % 9 + 66);
        CMapPos& site = m_C.m_CivicSites[CivicSiteIndex(kTypes[k])];
        site = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
        Build(x, y, kTypes[k]);
        m_CivicBlocks.emplace_back(site.m_X / 5, site.m_Y / 5);
    }
}

// --- Corner sites ----------------------------------------------------------------------------

void Builder::CornerSites() {
    // The corners are the crossings of the outer tram lines, taken in order round the rectangle.
    // Schools uses the same arrays, so this step must run before it.
    m_CornerX[0] = m_X[0], m_CornerY[0] = m_Y[0];
    m_CornerX[1] = m_X[3], m_CornerY[1] = m_Y[0];
    m_CornerX[2] = m_X[3], m_CornerY[2] = m_Y[3];
    m_CornerX[3] = m_X[0], m_CornerY[3] = m_Y[3];
    // The offset and district are passed as functions because each draw needs a fresh number: x
    // first, then y, then the district once the block is found.
    auto place = [&](const char* what, int type, int site, auto offset, auto district) {
        for (int k = 0; k < 4; ++k) {
            const int cx = m_CornerX[k], cy = m_CornerY[k];
            int x = cx, y = cy;
            DrawBlock(
                what, cx, cy,
                [&](int& bx, int& by) {
                    bx = cx + offset();
                    by = cy + offset();
                },
                [&](int bx, int by) { return Empty(bx, by); }, x, y);
            Decide(x, y, district());
            Build(x, y, type);
            m_C.m_LandmarkSites[site + k] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
        }
    };
    // Both offsets are 1 or -1, so the site is one of the four blocks diagonal to the crossing,
    // off both tram lines. The district wraps to 145..155.
    place("commercial corner site", 16, kSiteCommercial, [] { return (GameRandom() & 1) ? 1 : -1; },
          [] { return static_cast<uint8_t>(GameRandom() % 11 - 111); });
    auto near4 = [] {
        // Draws 0..3 give -4..-1 and 4..7 give 1..4. Without a 0 the block never lies on the two
        // tram lines that meet at its corner.
        const int d = GameRandom() & 7;
        return d < 4 ? d - 4 : d - 3;
    };
    auto civil = [] { return GameRandom() % 11 + 70; };
    place("radio station", 4, kSiteRadio, near4, civil);
    place("newspaper", 7, kSiteNewspaper, near4, civil);
}

void Builder::Schools() {
    auto near8 = [] {
        // The same split over sixteen values: -8..-1 and 1..8. From a corner at column 4 this can
        // reach column -4, which Empty refuses.
        const int d = GameRandom() & 15;
        return d < 8 ? d - 8 : d - 7;
    };
    for (int k = 0; k < 4; ++k) {
        const int cx = m_CornerX[k], cy = m_CornerY[k];
        int x = cx, y = cy;
        DrawBlock(
            "school", cx, cy,
            [&](int& bx, int& by) {
                bx = cx + near8();
                by = cy + near8();
            },
            [&](int bx, int by) { return Empty(bx, by); }, x, y);
        Decide(x, y, GameRandom() % 11 + 70);
        Build(x, y, 57);
        m_C.m_LandmarkSites[kSiteSchools + k] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
    }
}

// --- Churches --------------------------------------------------------------------------------

bool IsParkType(int t) { return (t >= 25 && t <= 33) || (t >= 62 && t <= 67); }

void Builder::Churches() {
    for (int k = 0; k < 4; ++k) {
        int x = 0, y = 0;
        // PlaceChurchPark hands back the place through x and y, and whether there is a park is
        // told only by the type of the block there.
        m_C.PlaceChurchPark(x, y, k);
        CMapPos& site = m_C.m_LandmarkSites[kSiteChurches + k];
        if (!IsParkType(Type(x, y))) {
            // No park found room: the church keeps its place and nothing is built there.
            HOST_LOG("city", Warning, "map builder: church %d has no park and is not built", k);
            site = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
            continue;
        }
        int cx = 0, cy = 0, type = 0;
        // The park takes two blocks, and (x, y) is the one with the lower column or row. If the
        // next column holds no park, the second block is taken to be the one in the next row.
        const bool sideBySide = IsParkType(Type(x + 1, y));
        int other[2][2];
        if (sideBySide) {
            // One number serves both blocks, so the two halves of the park get the same district
            // value.
            const int v = GameRandom() % 11 + 70;
            Decide(x, y, v);
            Decide(x + 1, y, v);
            cx = x + 1, cy = y, type = 70;
            other[0][0] = x, other[0][1] = y, other[1][0] = x + 1, other[1][1] = y;
        } else {
            const int v = GameRandom() % 11 + 70;
            Decide(x, y, v);
            Decide(x, y + 1, v);
            const int side = GameRandom() & 1;
            // With side 1 the church stands on the higher row as type 68, with side 0 on the first
            // row as type 69. Side by side it is always on the higher column, as type 70.
            cx = x, cy = y + side, type = side ? 68 : 69;
            other[0][0] = x, other[0][1] = y, other[1][0] = x, other[1][1] = y + 1;
        }
        Build(cx, cy, type);
        site = CMapPos(static_cast<int16_t>(cx), static_cast<int16_t>(cy), 48, 48);
        // The park of a church carries no street: no road or pavement flag is left on it.
        struct Range {
            int x0, x1, y0, y1;
        };
        // Both ends of a range are included. Side by side, the ranges reach over the common
        // border, tile 4 of the first block and tile 0 of the second; stacked blocks do the same
        // in y. The outer rim of the pair keeps its street flags.
        const Range kSide[2] = {{1, 4, 1, 3}, {0, 3, 1, 3}}, kStack[2] = {{1, 3, 1, 4}, {1, 3, 0, 3}};
        for (int b = 0; b < 2; ++b) {
            CMapCell* c = Cell(other[b][0], other[b][1]);
            c->ScatterGroundObjects(50);
            const Range& r = sideBySide ? kSide[b] : kStack[b];
            for (int tx = r.x0; tx <= r.x1; ++tx)
                for (int ty = r.y0; ty <= r.y1; ++ty)
                    if (CStreetTile* s = StreetOf(c->At(tx, ty)); s && s->GetKind() == kTileStreet)
                        s->m_Class = 0;
        }
    }
}

// --- Orphanage and municipal buildings -------------------------------------------------------

void Builder::Orphanage() {
    const int x0 = m_X[0], x3 = m_X[3], y0 = m_Y[0], y3 = m_Y[3];
    int x = x0, y = y0;
    DrawBlock(
        "orphanage", (x0 + x3) / 2, (y0 + y3) / 2,
        [&](int& bx, int& by) {
            // The range takes in both outer tram lines. Blocks on the lines are not empty, so such
            // a draw is refused and repeated.
            bx = GameRandom() % (x3 - x0 + 1) + x0;
            by = GameRandom() % (y3 - y0 + 1) + y0;
        },
        [&](int bx, int by) { return Empty(bx, by); }, x, y);
    Decide(x, y, GameRandom() % 11 + 70);
    Build(x, y, 56);
    m_C.m_LandmarkSites[kSiteOrphanage] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
    // The owner gets its kind before Initialise runs. It is added to m_Owners even if tile (1, 1)
    // has no plot to give it to.
    auto* owner = new CEntity;
    owner->m_Kind = 15;
    owner->Initialise();
    if (CPlot* p = PlotOf(Cell(x, y)->At(1, 1))) p->SetRunner(owner);
    m_C.m_Owners.AddUnique(owner);
}

void Builder::Municipal() {
    static const int kTypes[4] = {45, 48, 52, 47};  // Labor Exchange, Museum, Public Baths, Mail Office
    const int x1 = m_X[1], x2 = m_X[2], y1 = m_Y[1], y2 = m_Y[2];
    std::vector<std::pair<int, int>> placed = m_CivicBlocks;
    for (int type : kTypes) {
        auto ok = [&](int x, int y) {
            if (!Empty(x, y)) return false;
            for (auto [px, py] : placed)
                if (Manhattan(x, y, px, py) < 3) return false;
            return true;
        };
        int x = x1, y = y1;
        if (!DrawBlock(
                "municipal building", (x1 + x2) / 2, (y1 + y2) / 2,
                [&](int& bx, int& by) {
                    bx = GameRandom() % (x2 - x1 + 1) + x1;
                    by = GameRandom() % (y2 - y1 + 1) + y1;
                },
                ok, x, y)) {
            HOST_LOG("city", Warning, "map builder: municipal building %d placed on any empty block", type);
            // DrawBlock has already scanned with the distance rule in place; this scan drops the
            // rule and asks only for an empty block.
            ScanRings((x1 + x2) / 2, (y1 + y2) / 2, [&](int i, int j) { return Empty(i, j); }, x, y);
        }
        Decide(x, y, GameRandom() % 11 + 70);
        Build(x, y, type);
        placed.emplace_back(x, y);
    }
}

// --- Landmarks -------------------------------------------------------------------------------

void Builder::CommercialLandmarks() {
    const int a = GameRandom() % 51, b = GameRandom() % 41;
    // T is 200..250 and X is 136..226. T - X equals 64 - b, so 24..64, and the share left for the
    // four corner sites is never negative.
    const int T = 200 + a, X = T + b - 64;
    int quotas[11];
    CommercialQuotas(T, X, quotas);
    // Landmarks are numbered in the order they are added: bank 0, stores 1..6, commercial sites
    // 7..10, docks 11. The bank draws a new peak, while the stores and sites take the district
    // value of their block. Those blocks are locked, so the areas grow around them.
    m_C.AddLandmark(m_BankX, m_BankY, static_cast<uint8_t>(GameRandom() % 11 - 61), quotas[0], 10, 80, 15);
    for (int k = 0; k < 6; ++k)
        m_C.AddLandmark(m_StoreX[k], m_StoreY[k], Cell(m_StoreX[k], m_StoreY[k])->m_District, quotas[1 + k], 10, 80, 15);
    for (int k = 0; k < 4; ++k) {
        const CMapPos& s = m_C.m_LandmarkSites[kSiteCommercial + k];
        m_C.AddLandmark(s.m_X, s.m_Y, Cell(s.m_X, s.m_Y)->m_District, quotas[7 + k], 10, 80, 15);
    }
}

// --- Docks and utilities ---------------------------------------------------------------------

void Builder::Docks() {
    int x = 0, y = 0;
    if (m_Rail) x = m_C.m_RailBlock;
    else x = (GameRandom() & 1) == 0 ? m_X[0] : m_X[3];
    // The search starts on the river itself, at the row where it enters the column, and walks
    // outward from there.
    if (m_River) y = RiverStart(x);
    else y = (GameRandom() & 1) == 0 ? m_Y[1] : m_Y[2];
    m_C.m_LandmarkSites[kSiteDocksSearch] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);

    auto fits = [&](int bx, int by) {
        if (!OnMap(bx, by) || Grid(bx, by).m_Owner != kBuildFree) return false;
        if (!m_River) return true;
        // The docks must lie one row above or below where the river enters or leaves the column.
        // With start 17 and shift -2 that allows rows 18, 16 and 14; row 16 is part of the bend
        // and is dropped by the grid test above.
        const int start = RiverStart(bx), shift = m_C.m_RiverCourse[bx].m_Offset;
        const int a = start - by, b = start + shift - by;
        return a == 1 || a == -1 || b == 1 || b == -1;
    };
    static const int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};
    int dir = GameRandom() & 3;
    const int sense = (GameRandom() & 1) ? -1 : 1;
    // The walk goes on past the written 1280 steps until it has covered the whole map, so
    // that the docks never lie off the map or on a taken block.
    bool found = false;
    int px = x, py = y, steps = 0;
    const int maxLeg = 2 * std::max(m_W, m_H) + 2;
    for (int leg = 1; leg <= maxLeg && !found; ++leg)
        for (int twice = 0; twice < 2 && !found; ++twice) {
            // Legs of 1, 1, 2, 2, 3, 3 and so on, with a quarter turn after each, make a square
            // spiral. The step comes before the test, so the start block itself is not tried. A
            // sense of -1 reverses every step.
            for (int s = 0; s < leg && !found; ++s) {
                px += sense * kDx[dir];
                py += sense * kDy[dir];
                ++steps;
                if (fits(px, py)) found = true;
            }
            dir = (dir + 1) & 3;
        }
    if (found && steps > 1280) HOST_LOG("city", Warning, "map builder: docks found after %d steps", steps);
    if (!found) {
        HOST_LOG("city", Warning, "map builder: docks placed on any free block");
        found = ScanRings(x, y, [&](int i, int j) { return Grid(i, j).m_Owner == kBuildFree; }, px, py);
        if (!found) found = ScanRings(x, y, [&](int i, int j) { return Empty(i, j); }, px, py);
    }
    x = px, y = py;
    const int value = static_cast<uint8_t>(GameRandom() % 11 - 111);
    // The value is stored even when no docks are built, because the AddLandmark call at the end
    // reads its peak from this entry.
    Grid(x, y).m_Value = static_cast<uint8_t>(value);
    if (m_River) {
        Decide(x, y, value);
        Build(x, y, 9);
        m_C.m_LandmarkSites[kSiteDocks] = CMapPos(static_cast<int16_t>(x * 5 + 2), static_cast<int16_t>(y * 5 + 2), 48, 48);
    } else if (CEconomicsRecord* r = m_C.m_Economy.GetRecord(kDocksRecord)) {
        // Without a river no docks are built: their site stays cleared and their record gets
        // neither demand nor supply. The place found still becomes the centre of the landmark of
        // type 11 blocks.
        r->m_nDemand = r->m_nDemandMin = r->m_nDemandMax = r->m_nSupply = 0;
    }
    const int docksX = x, docksY = y;
    for (int type : {8, 6}) {
        int ux = docksX, uy = docksY;
        auto draw = [&](int& bx, int& by) {
            const int d = GameRandom() & 7;
            bx = docksX + (d < 4 ? d - 4 : d - 3);
            if (m_River && bx >= 0 && bx < m_W) {
                const int start = RiverStart(bx);
                // By the river the row just before it is tried, then the row just after. The -1 is
                // never empty, so DrawBlock refuses it and draws another column.
                if (Empty(bx, start - 1)) by = start - 1;
                else if (Empty(bx, start + 1)) by = start + 1;
                else by = -1;
            } else {
                by = m_Y[1] + GameRandom() % (m_Y[2] - m_Y[1] + 1);
            }
        };
        DrawBlock(type == 8 ? "water works" : "power station", docksX, docksY, draw,
                  [&](int bx, int by) { return Empty(bx, by); }, ux, uy);
        Decide(ux, uy, GameRandom() % 11 + 70);
        Build(ux, uy, type);
    }
    // The quota is 46..55 blocks. Without a river the centre is still free or was taken from empty
    // blocks, and AddLandmark claims it only if it is free.
    m_C.AddLandmark(docksX, docksY, Grid(docksX, docksY).m_Value, GameRandom() % 10 + 46, 10, 64, 11);
}

// --- Housing ---------------------------------------------------------------------------------

void Builder::Housing() {
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x) {
            // Only blocks that no earlier step has locked or claimed become housing, so this step
            // must come last.
            if (Grid(x, y).m_Owner != kBuildFree) continue;
            int sum = 0, count = 0;
            for (int j = y - 2; j <= y + 2; ++j)
                for (int i = x - 2; i <= x + 2; ++i) {
                    if ((i == x && j == y) || !OnMap(i, j)) continue;
                    // Type 11 counts as 38..42, a river block as 76..84 and any other as 57..63.
                    // Twenty others at 60 and four of type 11 at 40 give 1360 / 24 = 56. A number
                    // is drawn for each neighbour on the map, so the loop order is part of the
                    // result.
                    const int t = Type(i, j);
                    if (t == 11) sum += GameRandom() % 5 + 38;
                    else if (t >= 19 && t <= 24) sum += GameRandom() % 9 + 76;
                    else sum += GameRandom() % 7 + 57;
                    ++count;
                }
            const int v = count ? sum / count : 57;
            // While SetType runs the district is held to at most 66. The true average, which can
            // be higher near the river, is written after it.
            Decide(x, y, v <= 66 ? v : 66);
            Build(x, y, 2);
            Decide(x, y, v);
        }
}

}  // namespace

void city::ShowTableError(const char* line, const char* text) {
    if (g_pDisplayDevice) g_pDisplayDevice->DrawText(0, 0, line);
    host::messageBox(m_hWnd, text, "Error...", host::MessageBoxButtons::Ok, host::MessageBoxIcon::Stop);
}

// The first and last entries take what the shifts round away, so the eleven add up to t. For t =
// 225 and x = 181 the stores get 22 each and the bank 181 - 132 = 49; the corner sites get 11
// each, the last as 225 - 33 - 181.
void CommercialQuotas(int t, int x, int quotas[11]) {
    quotas[0] = x - 6 * (x >> 3);
    for (int k = 1; k <= 6; ++k) quotas[k] = x >> 3;
    for (int k = 7; k <= 9; ++k) quotas[k] = (t - x) >> 2;
    quotas[10] = t - 3 * ((t - x) >> 2) - x;
}

int city::BuildMap(const char* economicsFile) {
    m_LandmarkCount = 0;
    for (CLandmark& l : m_Landmarks) l = CLandmark{};
    for (CRiverCourse& r : m_RiverCourse) r = CRiverCourse{};

    // The results are joined with &=, which does not stop early, so the remaining loaders still
    // run after one has failed. A failure returns before any block is built.
    int legal = m_Economy.LoadEconomics(economicsFile);
    legal &= m_Economy.LoadRunningCosts("Data\\RunningCosts.txt");
    legal &= m_Economy.LoadIncomeGroups("Data\\Income Groups.txt");
    legal &= m_Economy.LoadEmptyLandCost("Data\\Empty Land Cost.txt");
    legal &= m_Economy.LoadMarketShare("Data\\Market Share.txt");
    legal &= m_Economy.LoadLandValueReductions("Data\\Land Value Reductions.txt");
    if (!legal) {
        ShowTableError("Error in creation of economic table",
                       "Sorry..\n\nUnable to start game as I can't access the economic model");
        return 0;
    }
    int illegal = m_IllegalEconomy.LoadTable("Data\\illegal economics.txt");
    illegal &= m_IllegalEconomy.LoadProfit("Data\\illegal profit.txt");
    if (!illegal) {
        ShowTableError("Error in creation of illegal economic table",
                       "Sorry..\n\nUnable to start game as I can't access the illegal economics");
        return 0;
    }
    if (!m_ppCells) return 0;

    for (CBuildCell& g : m_BuildGrid) g = CBuildCell{};
    // A site this city does not have (the docks without a river) must not keep the place
    // of an earlier city's.
    for (CMapPos& p : m_CivicSites) p = CMapPos{};
    for (CMapPos& p : m_LandmarkSites) p = CMapPos{};
    Builder b(*this);
    // One value in twenty drops the railroad and another one the river, so a city always has at
    // least one of them.
    const int features = GameRandom() % 20;
    b.m_River = features != 1;
    b.m_Rail = features != 0;
    if (b.m_River) {
        b.River();
    } else {
        // Row m_BlocksHigh is one past the last row, so the records say that no column has a river
        // on the map or a bend.
        for (int x = 0; x < 40; ++x) b.SetRiverRecord(x, m_BlocksHigh, 0, false);
        m_RiverRow = m_BlocksHigh;
        m_RiverTopRow = static_cast<uint8_t>(m_BlocksHigh * 5);
        m_RiverBottomRow = static_cast<uint8_t>(m_BlocksHigh + 4);
    }
    // Railroad needs the river's bends, and TramLines needs both the bends and the railroad's
    // column and station, so the order of these steps cannot change.
    b.Railroad(b.m_Rail);
    b.TramLines();
    b.MapEdge();
    // The river, the station and the tram lines were built without Decide and still have free
    // entries. Locking them here keeps landmarks and housing off them.
    for (int y = 0; y < m_BlocksHigh; ++y)
        for (int x = 0; x < m_BlocksWide; ++x)
            if (!b.Empty(x, y)) b.Grid(x, y).m_Owner = kBuildLocked;
    b.Bank();
    b.Stores();
    b.Civic();
    b.CornerSites();
    b.Churches();
    b.Schools();
    b.Orphanage();
    b.Municipal();
    b.CommercialLandmarks();
    b.Docks();
    // This only fills the build grid; BuildLandmarkAreas then turns the grid into blocks. Both
    // need the full list of landmarks, so Docks, which adds the last one, comes before them.
    SpreadLandmarks();
    BuildLandmarkAreas();
    PlaceParks();
    b.Housing();
    PumpLoadingVideo();
    FinishStreets();
    return 1;
}

// The result is the grid offset of the centre, also when the table is full and nothing was added.
int city::AddLandmark(int x, int y, int peak, int quota, int spread, int floor, int blockType) {
    const int offset = y * m_BlocksWide + x;
    if (m_LandmarkCount >= kMaxLandmarks) return offset;
    CLandmark& l = m_Landmarks[m_LandmarkCount];
    l = CLandmark{};
    l.m_CentreX = x, l.m_CentreY = y;
    l.m_Peak = peak, l.m_Quota = quota, l.m_Spread = spread, l.m_Floor = floor, l.m_BlockType = blockType;
    // A locked centre keeps its entry. Only a free one is given to the landmark, with the
    // landmark's index as owner.
    if (x >= 0 && y >= 0 && x < m_BlocksWide && y < m_BlocksHigh && m_BuildGrid[offset].m_Owner == kBuildFree)
        m_BuildGrid[offset] = {static_cast<uint8_t>(peak), static_cast<uint8_t>(m_LandmarkCount)};
    ++m_LandmarkCount;
    return offset;
}

namespace {

// This gives the whole part of the root by counting up, so 8 gives 2. It uses integers only, which
// leaves no rounding to differ between machines.
int IntSqrt(int n) {
    int r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

}  // namespace

void city::SpreadLandmarks() {
    const int W = m_BlocksWide, H = m_BlocksHigh;
    auto onMap = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; };
    auto valueAt = [](const CLandmark& l, int d) {
        // The factor halves the value every two blocks. With peak 200, floor 80 and spread 10,
        // distance 2 gives v = 100 and h = 11, so the result is 95..105. Near the floor the clamp
        // cuts off the lower part.
        double f = 1.0;
        for (int i = 0; i < d; ++i) f *= 0.7071067811865476;
        int v = static_cast<int>(static_cast<double>(l.m_Peak) * f);
        if (v < l.m_Floor) v = l.m_Floor;
        const int h = l.m_Spread * v / 100 + 1;
        int value = v - h / 2 + GameRandom() % h;
        return std::clamp(value, l.m_Floor, 255);
    };
    bool pending = true;
    // A round gives one pass to each landmark below its quota, so they grow side by side. One that
    // has reached its quota can lose blocks to a neighbour and is then taken up again in a later
    // round.
    while (pending) {
        pending = false;
        for (int idx = 0; idx < m_LandmarkCount; ++idx) {
            CLandmark& l = m_Landmarks[idx];
            if (l.m_Count >= l.m_Quota) continue;
            // A disc larger than the map can claim nothing more: the quota is out of reach.
            if (l.m_Radius > W + H) {
                HOST_LOG("city", Warning, "map builder: landmark %d stops at %d of %d blocks", idx, l.m_Count, l.m_Quota);
                // With the quota lowered to the count, later rounds pass this landmark by. It does
                // not set pending, so it cannot keep the loop going.
                l.m_Quota = l.m_Count;
                continue;
            }
            pending = true;
            bool changed = false;
            auto tryBlock = [&](int bx, int by, int value) {
                if (!onMap(bx, by) || l.m_Count >= l.m_Quota) return;
                CBuildCell& g = m_BuildGrid[by * W + bx];
                if (g.m_Owner == kBuildLocked || g.m_Owner == idx) return;
                if (g.m_Owner != kBuildFree) {
                    // A block changes hands only for a value above the one it has. The old owner's
                    // count goes down, which lets it grow again elsewhere.
                    if (g.m_Owner >= m_LandmarkCount || g.m_Value >= value) return;
                    --m_Landmarks[g.m_Owner].m_Count;
                }
                g = {static_cast<uint8_t>(value), static_cast<uint8_t>(idx)};
                ++l.m_Count;
                changed = true;
            };
            auto visit = [&](int i, int yy, int d) {
                // One value serves all the mirrored blocks of this offset. It is drawn even if
                // they are all off the map or taken, which is part of the fixed order of draws.
                const int value = valueAt(l, d);
                const int cx = l.m_CentreX, cy = l.m_CentreY;
                tryBlock(cx - i, cy - yy, value);
                // On an axis the mirrored blocks are the same block; the tests on i and yy keep it
                // from being tried twice.
                if (i) tryBlock(cx + i, cy - yy, value);
                if (yy) {
                    tryBlock(cx - i, cy + yy, value);
                    if (i) tryBlock(cx + i, cy + yy, value);
                }
            };
            // The disc is filled by an integer circle walk: y goes up by one each time, and x goes
            // down when the error has grown enough. Radius 1 covers the 3 x 3 blocks around the
            // centre.
            const int R = l.m_Radius;
            int y = 0, x = R;
            l.m_Step = 1;
            l.m_SpanStep = 2 * R - 1;
            l.m_Error = 0;
            while (x >= y) {
                l.m_RowOffset = y;
                l.m_Span = x;
                if ((l.m_CentreY - y >= 0 && l.m_CentreY - y < H) || (l.m_CentreY + y >= 0 && l.m_CentreY + y < H))
                    for (int i = 0; i <= x; ++i) visit(i, y, IntSqrt(i * i + y * y));
                ++y;
                l.m_Error += l.m_Step;
                l.m_Step += 2;
                // Before x goes down, the rows at distance x are filled up to the width y. The
                // test x > y leaves out rows that the y side fills itself.
                if (2 * l.m_Error > l.m_SpanStep && x > y) {
                    l.m_Error -= l.m_SpanStep;
                    l.m_SpanStep -= 2;
                    for (int i = 0; i <= y; ++i) visit(i, x, IntSqrt(i * i + x * x));
                    --x;
                }
            }
            // The radius grows only after a pass that took nothing. As long as a disc still gains
            // blocks it is tried again, with newly drawn values.
            if (!changed) ++l.m_Radius;
        }
    }

    // Noise in the low-value parts: entries below 120 not yet decided change places at random
    // within 4 x 4 windows.
    for (int yy = H / 2 - 1; yy >= 3; yy -= 2)
        for (int xx = W / 2 - 1; xx >= 3; xx -= 2) {
            // Each step treats a window and its mirror images on both axes. The windows are 4 wide
            // but move by 2, so they overlap and an entry can travel further than one window.
            const int corners[4][2] = {{xx, yy}, {W - xx - 2, yy}, {W - xx - 2, H - yy - 2}, {xx, H - yy - 2}};
            for (const auto& c : corners) {
                std::vector<int> places;
                std::vector<CBuildCell> entries;
                for (int j = c[1]; j < c[1] + 4; ++j)
                    for (int i = c[0]; i < c[0] + 4; ++i) {
                        if (!onMap(i, j)) continue;
                        const CBuildCell& g = m_BuildGrid[j * W + i];
                        if (g.m_Owner == kBuildLocked || g.m_Value >= 120) continue;
                        places.push_back(j * W + i);
                        entries.push_back(g);
                    }
                for (int p : places) {
                    // Entries are drawn without being put back, so they are only shuffled: value
                    // and owner move together, and no landmark gains or loses a block. There are
                    // as many entries as places left, so the size is never 0 here.
                    const int pick = GameRandom() % static_cast<int>(entries.size());
                    m_BuildGrid[p] = entries[static_cast<size_t>(pick)];
                    entries.erase(entries.begin() + pick);
                }
            }
        }
}

void city::BuildLandmarkAreas() {
    const int W = m_BlocksWide, H = m_BlocksHigh;
    const CMapPos& bank = m_CivicSites[kCivicBank];
    const int cx = bank.m_X, cy = bank.m_Y;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H) return;
        const CBuildCell& g = m_BuildGrid[y * W + x];
        // A free or locked entry is told by an owner number outside the landmarks in use, so those
        // two marks must stay above any landmark index.
        if (g.m_Owner >= m_LandmarkCount || g.m_Owner >= kMaxLandmarks) return;
        CMapCell* c = GetCell(x, y);
        c->m_District = g.m_Value;
        c->m_Column = static_cast<uint8_t>(x);
        c->m_Row = static_cast<uint8_t>(y);
        c->SetType(m_Landmarks[g.m_Owner].m_BlockType);
    };
    // The blocks are visited in square rings around the bank. The loop ends only when the ring is
    // off the map on all four sides, so a bank away from the middle still has the far side
    // covered.
    for (int i = 0; !(cx - i < 0 && cx + i >= W && cy - i < 0 && cy + i >= H); ++i)
        for (int j = 0; j <= i; ++j) {
            visit(cx - i, cy - j);
            visit(cx - i, cy + j);
            if (i > 0) {
                visit(cx + i, cy + j);
                visit(cx + i, cy - j);
            }
            // The rows of the ring leave out j = i, since its corners were visited with the
            // columns above.
            if (j < i) {
                visit(cx + j, cy - i);
                visit(cx - j, cy - i);
                visit(cx - j, cy + i);
                visit(cx + j, cy + i);
            }
        }
}
