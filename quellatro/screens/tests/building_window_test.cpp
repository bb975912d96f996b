// The building window: the refresh and its disabling rules, the caption, the information text
// by the tile's kind and what the player knows, the game commands of the actions, the wage
// spinner and its repeat, and the actions refused late in the week.
#include "screens/building_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "../../ui/tests/ui_fixture.h"
#include "gang/gangster.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "map/warehouse.h"
#include "mini_world.h"
#include "net/net_session.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

// Reads two bytes, low byte first: FA 00 gives 250. The index is not checked, so the tests assert
// the record's size before they read from it.
uint32_t U16(const std::vector<uint8_t>& r, size_t at) {
    return r[at] | (r[at + 1] << 8);
}
// The low half comes first as well. The halves are unsigned, so a set top bit survives the shift.
uint32_t U32(const std::vector<uint8_t>& r, size_t at) {
    return U16(r, at) | (U16(r, at + 2) << 16);
}

// The five bytes that stand between a label and its value in the window's text. They are a string
// of their own because a hex escape takes every hex digit after it: written straight before "Broke
// even", the last one would swallow the B.
const std::string kFive = "\x01\x01\x01\x01\x01";

}  // namespace

// Fixture for a window over a small world. A test puts a tile on the map, opens a window on it,
// then reads its text and control states or clicks it. One window is tracked at a time, by
// m_index; a test that opens another must first destroy the old one and set the index back to -1,
// or TearDown will miss it.
class BuildingWindowTest : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        // Layer 0 is the city map, where the window's buttons are disabled. Tests of the
        // management screens switch to layer 1 before they open the window.
        SetWindowLayer(0);
        // People are named by index into these lists: 0, 0 is John Smith, the player's runner, and
        // 1, 1 is Bugsy Malone, the rival's.
        m_world.Names({"John", "Bugsy", "Al"}, {"Smith", "Malone", "Capone"}, {"Ace"});
        // Put looks its slot up in these cells, so they must exist before any tile is placed.
        m_world.world.CreateCells();
        m_world.world.m_WeekLength = 720000;
        m_world.world.StartWeekClock();
        std::snprintf(m_world.leader.m_szGangName, sizeof m_world.leader.m_szGangName, "The Mob");
        g_pNetSession = &m_net;
    }
    void TearDown() override {
        // The window goes first, while the session and the world still stand: closing it on the
        // wage page still applies the wage.
        if (m_index >= 0) DestroyWindowAt(m_index);
        // The button state is global and would carry a held button over into the next test.
        g_LeftButtonState = 0;
        g_pNetSession = nullptr;
        UiScreen::TearDown();
    }
    // Places a tile on the map, which takes it over: whatever stood there is deleted, so older
    // pointers to that place are dead afterwards. Cells are 5 by 5, so (12, 12) is place (2, 2) in
    // cell (2, 2).
    template <class T>
    T* Put(int x, int y, T* t, int kind) {
        CMapTile*& slot = m_world.world.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        // The tile carries its own position, which must agree with the slot it was put in.
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        t->m_Kind = static_cast<uint8_t>(kind);
        return t;
    }
    // A gangster of the player's gang, 30 in both business skills, wage 120.
    CGangster* Runner() {
        // 40 is his id, the number the game commands carry to name him. Each call makes a new
        // gangster with the same id, so a test that looks people up by id must give them others.
        CGangster* g = m_world.Name(m_world.Make<CGangster>(28, 40), 0, 0, 0);
        g->m_pBoss = &m_world.leader;
        g->m_dwMemberFlags.m_nMemberGang = 0;
        g->m_Skills[kOrganization] = g->m_Skills[kBusiness] = 30;
        g->m_nWage = 120;
        g->m_nWageDemand = 120;
        m_world.leader.m_Members.AddUnique(g);
        return g;
    }
    // The two switches are independent: run gives the place a new runner of the player's, known
    // sets the flag of gang 0, the player's own. The window's text depends on both, and each
    // combination is tested.
    CBuilding* Business(int kind = 3, bool run = true, bool known = true) {
        auto* b = Put(12, 12, new CBuilding, kind);
        if (run) b->m_pRunner = Runner();
        if (known) b->SetGangFlag(0);
        return b;
    }
    // A charity building of the sub-type and a warehouse, run by the player's runner or known.
    CCharityBuilding* Charity(int subType, bool run, bool known) {
        auto* c = Put(12, 12, new CCharityBuilding, 7);
        c->SetSubType(subType);
        if (run) c->m_pRunner = Runner();
        if (known) c->SetGangFlag(0);
        return c;
    }
    CWarehouse* Warehouse(bool run, bool known) {
        auto* h = Put(12, 12, new CWarehouse, 6);
        if (run) h->m_pRunner = Runner();
        if (known) h->SetGangFlag(0);
        return h;
    }
    // The plot empty or not, and waiting out idle weeks (bankrupt) or not.
    static CMapTile* Idle(CPlot* plot, bool empty, int weeks) {
        plot->SetVacant(empty ? 1 : 0);
        plot->SetIdleWeeks(static_cast<uint8_t>(weeks));
        return plot;
    }
    // Opens the window and points it at the tile, which fills in its text and states. The result
    // is null when the window could not be made or is of another class, so callers assert on it
    // before use.
    CBuildingWindow* Open(CMapTile* tile) {
        m_index = CreateGameWindow(m_window, 10, 100, 60, 220, 180, -1);
        auto* w = dynamic_cast<CBuildingWindow*>(GetWindowAt(m_index));
        if (w) w->SetBuilding(tile, 0, 0);
        return w;
    }
    // The colour of the first piece holding the text, -1 when none does.
    static int32_t ColourOf(const CBuildingWindow* w, const std::string& text) {
        for (const auto& p : w->Pieces())
            if (p.text.find(text) != std::string::npos) return p.colour;
        return -1;
    }
    // A press and release at a point of the screen, or of the window's client area.
    void ClickScreen(CBuildingWindow* w, int32_t x, int32_t y) {
        Mouse(x, y);
        // The window is told that the mouse is over it, and then needs one update with the button
        // down and one with it up to see a full click. The button is left up for the next one.
        w->m_bHover = 1;
        g_LeftButtonState = 1;
        w->Update();
        g_LeftButtonState = 0;
        w->Update();
    }
    void ClickClient(CBuildingWindow* w, int32_t cx, int32_t cy) {
        int32_t x, y;
        w->ClientToScreen(cx, cy, &x, &y);
        ClickScreen(w, x, y);
    }

    MiniWorld m_world;
    CNetSession m_net{nullptr};
    // -1 means that no window is open and TearDown has nothing to destroy.
    int m_index = -1;
};

TEST_F(BuildingWindowTest, InformationTextFollowsKindAndKnowledge) {
    struct Case {
        const char* name;
        // A function and not a ready tile: most cases use the same place on the map, and building
        // one tile deletes the one before it.
        std::function<CMapTile*()> make;
        std::vector<std::string> has;
        // Texts that must not appear. They show that the window took the right branch and did not
        // merely add its lines to those of another.
        std::vector<std::string> lacks;
    };
    const Case cases[] = {
        {"outside",
         [&] { return Put(3, 3, new CCityLimitTile, 10); },
         {"This is outside the city limit!"},
         {"boss."}},
        {"municipal",
         [&] { return Put(3, 3, new CMunicipalBuilding, 8); },
         {"Municipal building - You cannot make money here."},
         {}},
        {"alley", [&] { return Put(3, 3, new CPlot, 12); }, {"It's just an alley boss."}, {}},
        {"unknown business",
         [&] {
             CBuilding* b = Business(3, false, false);
             // What an outsider can see of the place: the prosperity gives a general remark, while
             // the profit stays hidden.
             b->m_Prosperity = 9;
             return b;
         },
         {"Don't know who's running this place, boss.", "Business appears to be good."},
         {"Profit:"}},
        {"unknown empty premises",
         [&] { return Put(12, 12, new CBusinessPremises, 2); },
         {"Don't know who's running this place, boss.", "This business is empty."},
         {}},
        {"unknown warehouse",
         [&] { return Warehouse(false, false); },
         {"Just looks like a warehouse boss."},
         {}},
        {"unknown church",
         [&] { return Charity(1, false, false); },
         {"It's just a church boss."},
         {}},
        {"own business",
         [&] {
             CBuilding* b = Business();
             b->m_Yield = 120;
             return b;
         },
         {"You're paying Smith ", "$120", " a week.", "You are in control of this place.\n\n",
          "Profit:" + kFive + "$120\n", "Security:" + kFive + "None\n", "Status:" + kFive + "Trading\n",
          "Market:"},
         {"Loss:"}},
        {"own business broke even", [&] { return Business(); }, {"Profit:" + kFive + "Broke even\n"}, {}},
        {"own civilian business", [&] { return Business(9); }, {"Value:"}, {"Security:"}},
        {"run by the leader",
         [&] {
             CBuilding* b = Business(3, false, true);
             // The leader running a place himself counts as having nobody there, so no wage line
             // appears.
             b->m_pRunner = &m_world.leader;
             return b;
         },
         {"You don't have anyone running this business."},
         {"You're paying"}},
        // Not known, not run: empty first, then bankrupt.
        {"unknown empty business",
         [&] { return Idle(Business(3, false, false), true, 2); },
         {"This business is empty."},
         {"bankrupt", "Business appears to be"}},
        {"unknown bankrupt business",
         [&] { return Idle(Business(3, false, false), false, 2); },
         {"This business is bankrupt."},
         {"Business appears to be"}},
        {"unknown empty charity",  // empty and unknown comes before the charity's own rule
         [&] { return Idle(Charity(0, false, false), true, 0); },
         {"This business is empty."},
         {"It's just"}},
        // Known, not run by the player.
        {"known business",
         [&] {
             // Being known is enough for the figures; the wage and control lines also need the
             // player's runner.
             CBuilding* b = Business(3, false, true);
             b->m_Yield = 40;
             return b;
         },
         {"Profit:" + kFive + "$40\n", "Value:", "Security:"},
         {"You're paying", "in control"}},
        {"known bankrupt business",
         [&] { return Idle(Business(3, false, true), false, 1); },
         {"Business appears to be bankrupt."},
         {"Profit:"}},
        {"known premises",
         [&] {
             auto* p = Put(12, 12, new CBusinessPremises, 2);
             p->m_BusinessType = 3;
             p->SetGangFlag(0);
             return p;
         },
         {"Profit:" + kFive + "Broke even\n", "Value:", "Security:"},
         {"This business is empty.", "You're paying"}},
        {"known warehouse",
         [&] { return Warehouse(false, true); },
         {"Profit:", "Just another warehouse boss.\n"},
         {"Value:" + kFive}},
        {"known soup kitchen",
         [&] { return Charity(0, false, true); },
         {"Profit:"},
         {"It's just"}},
        {"known orphanage",
         [&] { return Charity(2, false, true); },
         {"It's the orphanage boss."},
         {"Profit:"}},
        // Run by the player and known.
        {"own warehouse",
         [&] { return Warehouse(true, true); },
         {"You're paying Smith ", "You are in control of this place.\n\n", "Profit:", "\nCrates:"},
         {"Just another warehouse boss."}},
        {"own church",
         [&] { return Charity(1, true, true); },
         {"You're paying Smith ", "It's just a church boss."},
         {"Profit:"}},
        {"own empty business",
         [&] { return Idle(Business(), true, 0); },
         {"You're paying Smith ", "Business appears to be empty."},
         {"Profit:"}},
        // Run by the player but not known: nothing at all.
        {"run but not known", [&] { return Business(3, true, false); }, {}, {"You're paying", "boss", "Profit:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuildingWindow* w = Open(c.make());
        ASSERT_NE(w, nullptr);
        // A copy, taken before the window is destroyed.
        const std::string text = w->Text();
        for (const std::string& s : c.has) EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
        for (const std::string& s : c.lacks)
            EXPECT_EQ(text.find(s), std::string::npos) << s << " in " << text;
        // The window has to go before the next case builds its tile, because that deletes the tile
        // this window shows. Setting the index back keeps TearDown from destroying it twice.
        DestroyWindowAt(m_index);
        m_index = -1;
    }
}

TEST_F(BuildingWindowTest, LossIsAWarningWithoutItsMinus) {
    CBuilding* b = Business();
    // The sign picks the label: -50 reads "Loss" with $50, and the text takes colour 176, the one
    // also used for the line about money owed.
    b->m_Yield = -50;
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ColourOf(w, "Loss:" + kFive + "$50\n"), 176) << w->Text();
}

TEST_F(BuildingWindowTest, WordsOfSecurityAndMarket) {
    const std::pair<int, const char*> security[] = {
        {0, "None"}, {4, "Low"}, {5, "Medium"}, {14, "High"}, {15, "Very High"}};
    for (auto [n, word] : security) EXPECT_STREQ(SecurityWord(n), word) << n;
    // The pairs 69 and 70, 90 and 91, and 129 and 130 stand on either side of a step, so moving
    // one of these limits by one fails here.
    const std::pair<int, const char*> market[] = {{69, "Slumped"}, {70, "Poor"},  {90, "Poor"},
                                                  {91, "Stable"},  {110, "Good"}, {129, "Good"},
                                                  {130, "Booming"}};
    for (auto [p, word] : market) EXPECT_STREQ(MarketWord(p), word) << p;
}

TEST_F(BuildingWindowTest, ARivalRunnerShowsTheGangInItsColour) {
    CGangLeader* rival = m_world.Rival(1, 500);
    std::snprintf(rival->m_szGangName, sizeof rival->m_szGangName, "Red Hand");
    CBuilding* b = Business(3, false, true);
    // The runner belongs to gang 1 in both ways, by his boss and by his member gang.
    CGangster* g = m_world.Name(m_world.Make<CGangster>(28, 41), 1, 1, 0);
    g->m_pBoss = rival;
    g->m_dwMemberFlags.m_nMemberGang = 1;
    b->m_pRunner = g;
    // The place is run by the rival but owned by the player's leader. That mix brings up the line
    // about being paid, with 30 a week and 15 still owed.
    b->m_pOwner = &m_world.leader;
    b->m_Protection = 30;
    b->m_Arrears = 15;
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    // The colour goes by the gang's code and not by its number; the mask keeps the index within
    // the four entries.
    const uint8_t colours[4] = {188, 8, 227, 209};
    EXPECT_EQ(ColourOf(w, "Red Hand is in control of this place.\n\n"),
              colours[m_world.world.GetGangCode(1) & 3]);
    EXPECT_EQ(ColourOf(w, "\nMalone is paying you $30 a week and owes you $15.\n"), 176) << w->Text();
}

TEST_F(BuildingWindowTest, HeadquartersShowsTheFloatAndDisablesItsActions) {
    auto* p = Put(12, 12, new CBusinessPremises, 2);
    p->m_BusinessType = 10;
    p->m_pRunner = &m_world.leader;
    p->SetGangFlag(0);
    // The base position is the tile's own, (12, 12), and the leader runs the place. The float
    // shown is his cash.
    m_world.leader.m_BasePos = CMapPos(12, 12, 48, 48);
    m_world.leader.m_Cash = 5000;
    // The buttons are enabled on this layer, so the disabled states found below come from the
    // headquarters and not from the city map.
    SetWindowLayer(1);
    CBuildingWindow* w = Open(p);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->Text().find("Float:" + kFive + "$5,000\n"), std::string::npos) << w->Text();
    EXPECT_EQ(w->Text().find("You're paying"), std::string::npos);
    EXPECT_EQ(w->Page(), CBuildingWindow::kPageInfo);
    for (int s : {CBuildingWindow::kIcon100, CBuildingWindow::kIcon102, CBuildingWindow::kIcon103,
                  CBuildingWindow::kButton408, CBuildingWindow::kButton409, CBuildingWindow::kButton410})
        EXPECT_EQ(w->State(s), 2) << s;
}

TEST_F(BuildingWindowTest, DispatchedRoundsByBusinessType) {
    // The same 150 must read as 1 for type 2 and as 2 for type 8. The line break at the end of the
    // searched text keeps a longer number that starts with the same digit from matching.
    for (auto [type, dispatched] : {std::pair{2, 1}, {8, 2}}) {
        auto* p = Put(12, 12, new CBusinessPremises, 2);
        p->m_BusinessType = static_cast<uint8_t>(type);
        p->m_Dispatched = 150;
        p->m_pRunner = Runner();
        p->SetGangFlag(0);
        CBuildingWindow* w = Open(p);
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w->Text().find("Dispatched:" + kFive + std::to_string(dispatched) + "\n"),
                  std::string::npos)
            << type << ": " << w->Text();
        // Closed before the next round, whose new premises delete these.
        DestroyWindowAt(m_index);
        m_index = -1;
    }
}

TEST_F(BuildingWindowTest, GoodsBlockWithIconsAndAFullSurface) {
    auto& records = m_world.world.m_Economy.m_Records;
    // A single economy record is enough, because the business below is of type 0 and uses record
    // 0. One goods slot is filled in, so one icon is expected.
    records.resize(1);
    records[0].m_abGoods[0] = 1;
    records[0].m_bCapacity = 5;
    // Demand of 130 against a supply of 100 must read as Booming, the word MarketWord gives at
    // 130.
    records[0].m_nDemand = 130;
    records[0].m_nSupply = 100;
    CBuilding* b = Business(5);
    b->m_BusinessType = 0;
    b->m_Stock[0] = 250;
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    const std::string text = w->Text();
    EXPECT_NE(text.find("Market:" + kFive + "Booming\n"), std::string::npos) << text;
    EXPECT_EQ(w->GoodsIcons().size(), 1u) << "only the goods the business keeps";
    EXPECT_NE(text.find("\nCrates:\x01\x01\x01" + std::to_string(b->GetCrates1())), std::string::npos)
        << text;
    // Stops the test before the first icon is read from an empty list.
    ASSERT_FALSE(w->GoodsIcons().empty());
    // The first of frames 12 to 14, the goods icons whose presence in the sheet is checked in the
    // last test.
    EXPECT_EQ(w->GoodsIcons()[0].frame, 12);
    EXPECT_EQ(w->GoodsTotal(), b->GetCrates1() + b->GetCrates2() + b->GetCrates3());
    EXPECT_GE(w->TextSurfaceHeight(), 204);
    // The surface must cover the whole client area, however long the text gets.
    EXPECT_LE(w->m_rcClient.height(), w->TextSurfaceHeight());
}

TEST_F(BuildingWindowTest, AShortTextKeepsA204RowSurface) {
    CBuildingWindow* w = Open(Put(3, 3, new CPlot, 12));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TextSurfaceHeight(), 204);
    // The 204 rows are a minimum for the surface and not the window's height: for a short text the
    // visible area is smaller.
    EXPECT_LT(w->m_rcClient.height(), 204);
    EXPECT_STREQ(w->m_pszCaption, "An alley");
}

TEST_F(BuildingWindowTest, RefreshDisablesByTheTilesState) {
    CBuilding* b = Business();
    // Both flags are set on purpose: a place that has been shut down keeps its open icon disabled
    // even though it still carries the open flag.
    b->SetPlotFlags(kPlotOpen | kPlotAbandoned);
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nIconStrip, 7);
    EXPECT_EQ(w->State(CBuildingWindow::kIcon100), 2) << "shut down";
    EXPECT_EQ(w->State(CBuildingWindow::kIcon101), 2) << "level 0";
    EXPECT_EQ(w->State(CBuildingWindow::kIcon102), 2);
    EXPECT_EQ(w->State(CBuildingWindow::kIcon103), 2);
    for (int s : {CBuildingWindow::kButton408, CBuildingWindow::kButton409, CBuildingWindow::kButton410})
        EXPECT_EQ(w->State(s), 2) << "the buttons are disabled on the city map";
    EXPECT_EQ(w->Rating(), StarRating(30, 30));
    EXPECT_EQ(w->Wage(), 120);

    // A front: the tile the premises at its block's centre use as their front.
    auto* p = Put(12, 12, new CBusinessPremises, 2);
    // Both tiles lie in the block from 10 to 14, whose centre is (12, 12). A tile counts as a
    // front only when the premises at that centre name its position, here (13, 11).
    p->m_FrontPos = CMapPos(13, 11, 48, 48);
    CBuilding* front = Put(13, 11, new CBuilding, 3);
    front->m_pRunner = Runner();
    front->SetGangFlag(0);
    // The same window is pointed at another tile, so everything it showed for the last one has to
    // be worked out again.
    w->SetBuilding(front, 0, 0);
    EXPECT_EQ(w->Refreshed().front, 1);
    EXPECT_EQ(w->State(CBuildingWindow::kIcon102), 2);
    EXPECT_EQ(w->State(CBuildingWindow::kIcon103), 2);
    const std::string caption = w->m_pszCaption ? w->m_pszCaption : "";
    // " (Front)" is eight characters long, so this compares the end of the caption, whatever name
    // comes before it.
    EXPECT_EQ(caption.substr(caption.size() - 8), " (Front)");

    // Neither run nor known, so the window falls back to its plain page and has no icons at all.
    auto* other = Put(3, 3, new CBuilding, 3);
    w->SetBuilding(other, 0, 0);
    EXPECT_EQ(w->Page(), CBuildingWindow::kPagePlain);
    EXPECT_EQ(w->m_nIconStrip, 0);
}

TEST_F(BuildingWindowTest, StarRatingClampsToTheTable) {
    EXPECT_EQ(StarRating(0, 0), 1);
    // 63 in both skills already reaches the top rating. Averages outside the table must be held to
    // its ends: 200 gives 10, and -8 with 0, an average of -4, gives 1.
    EXPECT_EQ(StarRating(63, 63), 10);
    EXPECT_EQ(StarRating(200, 200), 10) << "averages above the table keep the top rating";
    EXPECT_EQ(StarRating(-8, 0), 1);
}

// Every command starts with its number in two bytes, and the sizes are exact. People are named by
// kind and id, buildings by their map position.
TEST_F(BuildingWindowTest, GameCommandsInTheirByteLayouts) {
    CGangster* g = Runner();
    const uint32_t kind = static_cast<uint32_t>(GetNetObjectKind(g));
    // The wage command holds the person's kind at 8, his id at 12 and the wage at 16, 20 bytes in
    // all. The field at 4 must be zero, so that no address from this program's memory goes into
    // the record.
    BuildingCommand c = MakeSetWageCommand(g, 250);
    ASSERT_EQ(c.record.size(), 20u);
    EXPECT_EQ(U16(c.record, 0), 3u);
    EXPECT_EQ(U32(c.record, 4), 0u) << "the pointer field";
    EXPECT_EQ(U16(c.record, 8), kind);
    EXPECT_EQ(U32(c.record, 12), 40u);
    EXPECT_EQ(U32(c.record, 16), 250u);
    // Both commands share one layout and differ only in their number: the position at 2 and 4,
    // then the new state in the byte at 6. The coordinates 17 and 23 differ, so swapping them
    // would be noticed.
    for (auto [make, number] : {std::pair{&MakeToggleOpenCommand, 4}, {&MakeToggleFlagCommand, 5}}) {
        c = make(17, 23, 1);
        ASSERT_EQ(c.record.size(), 8u);
        EXPECT_EQ(U16(c.record, 0), static_cast<uint32_t>(number));
        EXPECT_EQ(U16(c.record, 2), 17u);
        EXPECT_EQ(U16(c.record, 4), 23u);
        EXPECT_EQ(c.record[6], 1);
    }
    // The same start without the state byte, as these two actions have no off; the record ends
    // after the position.
    for (auto [make, number] : {std::pair{&MakeShutDownCommand, 6}, {&MakeSellCommand, 7}}) {
        c = make(17, 23);
        ASSERT_EQ(c.record.size(), 6u);
        EXPECT_EQ(U16(c.record, 0), static_cast<uint32_t>(number));
        EXPECT_EQ(U16(c.record, 2), 17u);
        EXPECT_EQ(U16(c.record, 4), 23u);
    }
    // The wage command's layout without its last field, hence 16 bytes.
    c = MakeSackCommand(g);
    ASSERT_EQ(c.record.size(), 16u);
    EXPECT_EQ(U16(c.record, 0), 8u);
    EXPECT_EQ(U32(c.record, 4), 0u);
    EXPECT_EQ(U16(c.record, 8), kind);
    EXPECT_EQ(U32(c.record, 12), 40u);
    // An id other than zero, so that a field left empty cannot pass for it.
    m_world.leader.m_Id = 7;
    // Here the position comes first, at 8 and 10, and the person after it, with the kind at 12 and
    // the id at 16.
    c = MakeTakeChargeCommand(&m_world.leader, 17, 23);
    ASSERT_EQ(c.record.size(), 20u);
    EXPECT_EQ(U16(c.record, 0), 9u);
    EXPECT_EQ(U32(c.record, 4), 0u);
    EXPECT_EQ(U16(c.record, 8), 17u);
    EXPECT_EQ(U16(c.record, 10), 23u);
    EXPECT_EQ(U16(c.record, 12), static_cast<uint32_t>(GetNetObjectKind(&m_world.leader)));
    EXPECT_EQ(U32(c.record, 16), 7u);
}

TEST_F(BuildingWindowTest, TheOpenIconTogglesThroughTheSessionAndIsRefusedLateInTheWeek) {
    CBuilding* b = Business();
    // Neither open nor shut down: the icon is then enabled and released, state 0, and the first
    // click has to turn it on.
    b->SetPlotFlags(0);
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->State(CBuildingWindow::kIcon100), 0);
    // A point 5 pixels into the icon strip and 3 down, within the first icon. The icons sit in the
    // window's frame, so this is a screen position and not a client one.
    const int32_t x = w->m_nX + w->FrameLeft() + 5, y = w->m_nY + w->FrameTop() + 3;
    auto click = [&] { ClickScreen(w, x, y); };
    Mouse(x, y);
    ASSERT_EQ(w->HitTest(), 100);
    click();
    EXPECT_TRUE(b->HasPlotFlag(kPlotOpen)) << "command 4 ran";
    EXPECT_EQ(w->State(CBuildingWindow::kIcon100), 1) << "refreshed after the command";
    // Fetched before the second click, because closing the place hands it to the leader and the
    // building then no longer leads to the gangster.
    CGangster* runner = AsGangster(b->GetRunner());
    ASSERT_NE(runner, nullptr);
    click();
    EXPECT_FALSE(b->HasPlotFlag(kPlotOpen));
    EXPECT_TRUE(b->HasPlotFlag(kPlotClosed)) << "off closes it";
    EXPECT_EQ(b->GetRunner(), &m_world.leader) << "the gangster hands it to his boss";
    // He went home and the leader stands at the place he now runs: the small world's tiles let
    // go of both before the world's people go.
    runner->RemoveFromTile();
    m_world.leader.RemoveFromTile();

    // Once the week is ending, the same point is no longer reported as control 100, so a click
    // there cannot reach the action.
    m_world.world.m_WeekEnding = 1;
    EXPECT_EQ(MayActNow(), 0);
    Mouse(x, y);
    EXPECT_EQ(w->HitTest(), 11);
    m_world.world.m_WeekEnding = 0;
}

TEST_F(BuildingWindowTest, WageSpinnerStepsToItsLimitsAndRepeats) {
    CGangster* g = Runner();
    // Made without a runner, so that the gangster above can be put in and his wage set by the
    // test.
    CBuilding* b = Business(3, false, true);
    b->m_pRunner = g;
    g->m_nWage = 998;
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    // 199 is the step up and 200 the step down. They change the window's own copy of the wage: 998
    // goes to the limit of 999, and the arrow that can go no further is disabled.
    w->StepSpinner(199);
    EXPECT_EQ(w->Wage(), 999);
    EXPECT_EQ(w->State(CBuildingWindow::kWageUp), 2);
    EXPECT_TRUE(w->WageChanged());

    g->m_nWage = 1;
    // Takes the wage from the gangster again and replaces the value being edited.
    w->Refresh();
    // 400 ms is more than the repeat delay of 300, so the step above cannot hold back the next
    // one.
    m_clock->advance(400);
    w->Update();
    w->StepSpinner(200);
    EXPECT_EQ(w->Wage(), 0);
    EXPECT_EQ(w->State(CBuildingWindow::kWageDown), 2);

    // Held: one step, the next after 300 ms, then every frame.
    g->m_nWage = 500;
    w->Refresh();
    m_clock->advance(400);
    w->m_bHover = 1;
    w->Update();  // the button is up: the next step is the first of a press
    // With the hover taken away, the updates below move time on without ending the press.
    // Otherwise each of them would see the button up and make the next step a first one again.
    w->m_bHover = 0;
    w->StepSpinner(199);
    EXPECT_EQ(w->Wage(), 501);
    // One millisecond short of the delay, so the wage stays at 501. The single millisecond added
    // below completes the 300 and lets the second step through.
    m_clock->advance(299);
    w->Update();
    w->StepSpinner(199);
    EXPECT_EQ(w->Wage(), 501);
    m_clock->advance(1);
    w->Update();
    w->StepSpinner(199);
    EXPECT_EQ(w->Wage(), 502);
    // No time passes before this step: the delay applies once for each press, between its first
    // and second step.
    w->Update();
    w->StepSpinner(199);
    EXPECT_EQ(w->Wage(), 503);
}

TEST_F(BuildingWindowTest, ClosingOnTheWagePageAppliesTheWage) {
    SetWindowLayer(1);
    CGangster* g = Runner();
    CBuilding* b = Business(3, false, true);
    b->m_pRunner = g;
    CBuildingWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->State(CBuildingWindow::kButton410), 0);
    // The buttons start at x = 70 and stand 26 pixels apart, so the third, 410, begins at 122. The
    // added 12 puts the click well inside it.
    ClickClient(w, 122 + 12, 49 + 12);
    ASSERT_EQ(w->Page(), CBuildingWindow::kPageWage);
    m_clock->advance(400);
    w->Update();
    w->StepSpinner(199);
    EXPECT_EQ(w->Wage(), 121);
    // Until now the new wage was the window's alone; destroying the window is what hands it to the
    // gangster. The window pointer must not be used after this.
    DestroyWindowAt(m_index);
    m_index = -1;
    EXPECT_EQ(g->m_nWage, 121);
}

// The questions on the management screens: icon 102 asks about shutting down (page 2), icon 103
// about selling (page 3), button 408 about sacking (page 5). No goes back to page 1 with the
// control released; yes runs the screen set's routine, and the refresh after it shows the
// result (a shut-down or sold business disables icons 100, 102 and 103).
TEST_F(BuildingWindowTest, QuestionPagesGoBackOnNoAndActThroughTheScreensRoutinesOnYes) {
    SetWindowLayer(1);
    // The screen has to exist before a question is answered, because yes runs its routines. It is
    // destroyed last, after every building window that relies on it.
    const int screen = CreateGameWindow(m_window, 13, 0, 0, ScreenWidth, ScreenHeight, -1);
    ASSERT_GE(screen, 0);
    struct Case {
        const char* name;
        int control, page;
        const char* question;
        // Checks the effect on the world. It must be false after no and true after yes, so a
        // question that acts too early fails as well.
        std::function<bool(CBuilding*, CGangster*)> done;
    };
    const Case cases[] = {
        {"shut down", CBuildingWindow::kIcon102, CBuildingWindow::kPageShutDown,
         "Do you really want to shut down this business?",
         [](CBuilding* b, CGangster*) {
             // Shutting down also closes the place: the open flag has to go and not just be joined
             // by the others.
             return b->HasPlotFlag(kPlotAbandoned) && b->HasPlotFlag(kPlotClosed) && !b->HasPlotFlag(kPlotOpen);
         }},
        {"sell", CBuildingWindow::kIcon103, CBuildingWindow::kPageSell, "Do you really want to sell for $",
         [](CBuilding* b, CGangster*) {
             return b->HasPlotFlag(kPlotHandOver) && b->HasPlotFlag(kPlotClosed) && !b->HasPlotFlag(kPlotOpen);
         }},
        {"sack", CBuildingWindow::kButton408, CBuildingWindow::kPageSack, "Do you really want to sack John Smith?",
         [this](CBuilding*, CGangster* g) { return !ListContains(m_world.leader.m_Members, g); }},
    };
    int32_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilding* b = Business();
        b->SetPlotFlags(kPlotOpen);
        auto* g = static_cast<CGangster*>(b->m_pRunner);
        // Runner gives everyone the id 40, and each case adds another one to the gang, so without
        // ids of their own the wrong man could be found.
        g->m_Id = id++;  // the gang finds the sacked by his id
        CBuildingWindow* w = Open(b);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Page(), CBuildingWindow::kPageInfo);
        ASSERT_EQ(w->State(c.control), 0);
        // Button 408 lies in the client area, but the icons lie in the frame, 24 pixels apart:
        // icon 102 is clicked at 24 * 2 + 5 = 53 from the frame's left edge.
        const auto ask = [&] {
            if (c.control == CBuildingWindow::kButton408) {
                ClickClient(w, 70 + 12, 49 + 12);
                return;
            }
            ClickScreen(w, w->m_nX + w->FrameLeft() + 24 * (c.control - CBuildingWindow::kIcon100) + 5,
                        w->m_nY + w->FrameTop() + 3);
        };
        ask();
        ASSERT_EQ(w->Page(), c.page);
        EXPECT_EQ(w->State(c.control), 1);
        EXPECT_NE(w->Text().find(c.question), std::string::npos) << w->Text();
        EXPECT_EQ(w->m_rcClient.height(), 148);
        // No stands at the right edge, its place worked out from the client width; yes stands at
        // the fixed position 10. Both are at height 120.
        ClickClient(w, w->m_rcClient.width() - 64 + 8, 120 + 8);
        EXPECT_EQ(w->Page(), CBuildingWindow::kPageInfo) << "no";
        EXPECT_EQ(w->State(c.control), 0);
        EXPECT_FALSE(c.done(b, g));
        // Asked a second time, which also shows that no left the control ready to be used again.
        ask();
        ASSERT_EQ(w->Page(), c.page);
        ClickClient(w, 10 + 8, 120 + 8);
        EXPECT_TRUE(c.done(b, g)) << "yes";
        // The window takes in the result on its next update, so the states are read only after it.
        w->Update();
        if (c.control != CBuildingWindow::kButton408) {
            for (int s : {CBuildingWindow::kIcon100, CBuildingWindow::kIcon102, CBuildingWindow::kIcon103})
                EXPECT_EQ(w->State(s), 2) << s;
        }
        // The sacked gangster object goes for hire as a hood; the test's world owns the old one.
        m_world.world.m_DeleteQueue.Remove(g);
        m_world.world.m_HirePool.Remove(g);
        // Closed before the next case, whose new business takes this one's place on the map.
        DestroyWindowAt(m_index);
        m_index = -1;
    }
    DestroyWindowAt(screen);
}

// The disabling rules on the management screens (the buttons stay enabled there): premises
// keep their sale icon disabled, an empty business its open and shut-down icons.
TEST_F(BuildingWindowTest, PremisesAndEmptyBusinessesDisableTheirIcons) {
    SetWindowLayer(1);
    struct Case {
        const char* name;
        std::function<CMapTile*()> make;
        // The complete list for the case: a control not named here must stay enabled.
        std::vector<int> disabled;
    };
    const Case cases[] = {
        {"premises",
         [&]() -> CMapTile* {
             auto* p = Put(12, 12, new CBusinessPremises, 2);
             p->m_BusinessType = 3;
             p->m_pRunner = Runner();
             p->SetGangFlag(0);
             return p;
         },
         {CBuildingWindow::kIcon103}},
        {"empty",
         [&]() -> CMapTile* {
             CBuilding* b = Business();
             b->SetVacant(1);
             return b;
         },
         {CBuildingWindow::kIcon100, CBuildingWindow::kIcon102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuildingWindow* w = Open(c.make());
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Page(), CBuildingWindow::kPageInfo);
        for (int s : {CBuildingWindow::kIcon100, CBuildingWindow::kIcon102, CBuildingWindow::kIcon103,
                      CBuildingWindow::kButton408, CBuildingWindow::kButton409, CBuildingWindow::kButton410}) {
            // Compares both ways, so a control disabled without reason fails just like one left
            // enabled.
            const bool off = std::find(c.disabled.begin(), c.disabled.end(), s) != c.disabled.end();
            EXPECT_EQ(w->State(s) == 2, off) << s;
        }
        DestroyWindowAt(m_index);
        m_index = -1;
    }
}

// The generated sheets fit the windows' layouts: the message bar's groups are as wide as their
// buttons, with a pressed and a disabled look of each button's size; the building window's
// buttons fit their 26-pixel steps, its no-portrait picture is 64 x 64, its stars fit their
// 16-pixel spacing and its goods icons are there.
TEST_F(BuildingWindowTest, TheWindowSheetsFitTheirLayouts) {
    CSpriteSet tags("graphics\\TagButtons.spr");
    ASSERT_EQ(tags.GetCount(), 4);
    for (int f = 1; f < 4; ++f) EXPECT_EQ(tags.GetWidth(f), tags.GetWidth(0)) << f;

    CSpriteSet bar("Graphics\\MessageButtons.spr");
    ASSERT_EQ(bar.GetCount(), 14);
    // The group's picture is drawn as one while its buttons have frames of their own, so their
    // widths must add up exactly, or the buttons would not line up with it.
    EXPECT_EQ(bar.GetWidth(1), bar.GetWidth(4) + bar.GetWidth(5) + bar.GetWidth(6) + bar.GetWidth(7)) << "408-411";
    EXPECT_EQ(bar.GetWidth(0), bar.GetWidth(2) + bar.GetWidth(3)) << "412, 413";
    EXPECT_EQ(bar.GetHeight(0), bar.GetHeight(1));
    // Frames 2 to 7 are the pressed looks and 8 to 13 the disabled ones in the same order, so a
    // button's disabled look is always 6 further on.
    for (int f = 2; f < 8; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(bar.GetWidth(f + 6), bar.GetWidth(f)) << "the disabled look";
        EXPECT_EQ(bar.GetHeight(f), bar.GetHeight(1));
        EXPECT_EQ(bar.GetHeight(f + 6), bar.GetHeight(1));
    }

    CSpriteSet sheet("Graphics\\BuildingWindow.spr");
    ASSERT_EQ(sheet.GetCount(), 15);
    // The nine button frames may be narrower than their step but not wider, or they would run into
    // the next button. An empty frame fails too.
    for (int f = 0; f < 9; ++f) {
        EXPECT_LE(sheet.GetWidth(f), 26) << f;
        EXPECT_GT(sheet.GetWidth(f), 0) << f;
    }
    EXPECT_EQ(sheet.GetWidth(9), 64);
    EXPECT_EQ(sheet.GetHeight(9), 64);
    for (int f : {10, 11}) EXPECT_LE(sheet.GetWidth(f), 16) << f;
    // The product is above zero only when neither the width nor the height is zero.
    for (int f = 12; f < 15; ++f) EXPECT_GT(sheet.GetWidth(f) * sheet.GetHeight(f), 0) << f;
}
