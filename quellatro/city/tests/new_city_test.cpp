// A new city built from the default data: its people, officials and gangs, the headquarters
// and starting businesses, the options that shape it, and the same city from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "foundation/pools.h"
#include "gang/gangster.h"
#include "host/files.h"
#include "host/log.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "shell/app_state.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "new_city_fixture.h"

namespace {

using NewCityTest = NewCityFixture;

TEST_F(NewCityTest, TheDefaultDataGiveACompleteFirstWeek) {
    ASSERT_EQ(Build(7), 1);
    city& c = C();
    EXPECT_NE(c.GetCell(39, 31), nullptr);
    EXPECT_EQ(c.m_Trams.m_Count, 64);
    EXPECT_EQ(c.m_AmbientMovers.m_Count, 50);
    // The expected counts are read from the game constants the fixture loaded, so they follow the
    // data files; only the four leaders are a fixed number.
    EXPECT_EQ(c.m_Civilians.m_Count, GameConstant(1) + 4) << "the citizens and the four religious leaders";
    EXPECT_EQ(c.m_Judges.m_Count, GameConstant(2));
    EXPECT_EQ(c.m_Attorneys.m_Count, GameConstant(3));
    ASSERT_NE(c.m_pMayor, nullptr);
    ASSERT_NE(c.m_pPoliceChief, nullptr);
    ASSERT_NE(c.m_pFbiHead, nullptr);
    EXPECT_EQ(c.m_DayLength, 12000u);
    EXPECT_EQ(c.m_WeekLength, 720000u);
    // The fixture sets the economy option to 1, which stands for level 100; the options test below
    // covers 0 and 2, which give 80 and 120.
    EXPECT_EQ(c.m_Economy.m_bEconomyLevel, 100);
    EXPECT_EQ(g_pLastWeekReport->m_nRows, 1) << "the first week is recorded";
    ASSERT_EQ(c.m_Editors.m_Count, 4);
    int k = 0;
    for (CNewspaperEditor* e : c.m_Editors) {
        // The newspaper sites follow one another from kSiteNewspaper, and the editors' list must
        // keep the same order. These sites are in blocks, so the office's tile position is divided
        // by 5 before comparing.
        const CMapPos& site = c.m_LandmarkSites[kSiteNewspaper + k++];
        EXPECT_EQ(e->m_Office.m_X / 5, site.m_X) << "the office stands in the paper's block";
        EXPECT_EQ(e->m_Office.m_Y / 5, site.m_Y);
        CMapTile* t = c.GetTile(e->m_Office.m_X, e->m_Office.m_Y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetKind(), kTileBusiness);
    }
    // Each paper covers its own quarter: north-west, north-east, south-east, south-west; the
    // four beats share the 1,280 blocks, 320 each.
    const int quarterX[4] = {0, 20, 20, 0}, quarterY[4] = {0, 0, 16, 16};
    // One counter for each block, at y * 40 + x. It catches blocks covered twice or not at all,
    // which the count for a single editor cannot show.
    std::vector<int> coveredBy(40 * 32, 0);
    k = 0;
    for (CNewspaperEditor* e : c.m_Editors) {
        int set = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                if (e->m_Beat.TestBit(x, y)) {
                    ++set;
                    ++coveredBy[size_t(y * 40 + x)];
                    // k follows the list order, so the third editor must hold columns 20 to 39 and
                    // rows 16 to 31, which is 20 * 16 = 320 blocks.
                    EXPECT_TRUE(x >= quarterX[k] && x < quarterX[k] + 20 && y >= quarterY[k] && y < quarterY[k] + 16)
                        << "editor " << k << " block " << x << "," << y;
                }
        EXPECT_EQ(set, 320) << "editor " << k;
        ++k;
    }
    for (int n : coveredBy) EXPECT_EQ(n, 1);
    // A death in each quarter, offered to every paper as the gangs' crimes are: each lands in the
    // paper of its quarter.
    ASSERT_NE(c.m_pPoliceChief, nullptr);
    // These positions are in tiles and in the same order as the quarters: 170,130 is block 34,26,
    // in the south-east, and belongs to the third editor.
    const CMapPos deaths[4] = {CMapPos(30, 30, 48, 48), CMapPos(170, 30, 48, 48), CMapPos(170, 130, 48, 48),
                               CMapPos(30, 130, 48, 48)};
    std::vector<CCrimeEvent*> events;
    for (const CMapPos& at : deaths) {
        CCrimeEvent* e = c.m_pPoliceChief->CreateCrimeEvent(26);
        ASSERT_NE(e, nullptr);
        e->m_Pos = at;
        // Every editor is offered every event, so the choice has to be made by the editor. The
        // check for exactly one story below fails if an editor takes a death outside its beat or
        // turns down its own.
        for (CNewspaperEditor* ed : c.m_Editors) ed->ConsiderCrimeEvent(e);
        events.push_back(e);
    }
    k = 0;
    for (CNewspaperEditor* e : c.m_Editors) {
        ASSERT_EQ(e->m_Stories.m_Count, 1) << "editor " << k;
        EXPECT_EQ(e->m_Stories.m_Head->m_Element, events[size_t(k)]) << "editor " << k;
        ++k;
    }
    EXPECT_EQ(c.m_pPlayerGang, c.m_Gangs[c.m_PlayerSlot]);
    EXPECT_EQ(c.m_pCurrentLog, c.m_MessageLogs[c.m_PlayerSlot]);
}

TEST_F(NewCityTest, EveryGangStartsAtItsHeadquartersWithItsFirstMemberAndItsPeople) {
    ASSERT_EQ(Build(7), 1);
    city& c = C();
    // Collects the headquarters blocks of the gangs already visited, for the spacing check further
    // down.
    std::vector<std::pair<int, int>> blocks;
    for (CGangLeader* g : c.m_Gangs) {
        ASSERT_NE(g, nullptr);
        const int cx = g->m_BasePos.m_X, cy = g->m_BasePos.m_Y;
        // Blocks are five tiles wide, so a remainder of 2 is the middle tile: tile 62 is the
        // centre of block 12.
        EXPECT_EQ(cx % 5, 2) << "the premises stand at the block's centre";
        EXPECT_EQ(cy % 5, 2);
        EXPECT_EQ(g->m_BasePos2, g->m_BasePos);
        auto* premises = dynamic_cast<CBusinessPremises*>(c.GetTile(cx, cy));
        ASSERT_NE(premises, nullptr);
        EXPECT_EQ(premises->m_BusinessType, 10);
        // The premises are both run and owned by the leader. The building in front of them,
        // checked below, is owned by the leader too but run by the first member.
        EXPECT_EQ(premises->GetRunner(), g);
        EXPECT_EQ(premises->GetOwner(), g);
        // The headquarters building, run by the first member.
        ASSERT_EQ(g->m_Gangsters.m_Count, 1);
        CGangster* first = g->m_Gangsters.m_Head->m_Element;
        EXPECT_EQ(first->GetSex(), 0);
        EXPECT_EQ(first->m_bIntelligence, 128);
        const uint8_t skills[10] = {4, 8, 0, 40, 20, 8, 16, 4, 8, 40};
        EXPECT_EQ(std::memcmp(first->m_Skills, skills, 10), 0);
        EXPECT_GE(first->m_bLoyalty, 64);
        // Loyalty differs between members, so only its range is fixed: 64 to 191.
        EXPECT_LT(first->m_bLoyalty, 192);
        EXPECT_EQ(first->GetHostility(g->m_GangNumber), 128);
        EXPECT_EQ(first->GetFavour(g->m_GangNumber), 128);
        auto* hq = dynamic_cast<CBuilding*>(c.GetTile(first->m_HomeX, first->m_HomeY));
        ASSERT_NE(hq, nullptr);
        EXPECT_EQ(hq->GetRunner(), first);
        EXPECT_EQ(hq->GetOwner(), g);
        // Ties the two halves of a headquarters together: the premises' front position has to lead
        // to the building that is the first member's home.
        EXPECT_EQ(premises->m_FrontPos.m_X, first->m_HomeX);
        const int health = hq->m_Health;
        EXPECT_TRUE(health == 118 || health == 113 || health == 108 || health == 85) << health;
        EXPECT_EQ(first->m_HomeX / 5, cx / 5) << "the building is in the premises' block";
        EXPECT_EQ(first->m_HomeY / 5, cy / 5);
        // Being more than 10 blocks apart on one axis is enough. Blocks 5,5 and 16,6 pass with 11
        // columns between them, while 5,5 and 15,15 fail with 10 on both. The gang's own block is
        // added only afterwards, so it is not compared with itself.
        for (auto [bx, by] : blocks)
            EXPECT_TRUE(std::abs(bx - cx / 5) > 10 || std::abs(by - cy / 5) > 10) << "headquarters 10 blocks apart";
        blocks.push_back({cx / 5, cy / 5});
        // The starting gang of 8: the leader, a lieutenant with a team hood and six more hoods.
        ASSERT_EQ(g->m_Lieutenants.m_Count, 1);
        CLieutenant* l = g->m_Lieutenants.m_Head->m_Element;
        EXPECT_EQ(l->m_bIntelligence, 160);
        EXPECT_EQ(l->m_Skills[kOrganization], 40);
        ASSERT_EQ(l->m_Hoods.m_Count, 1);
        EXPECT_EQ(l->m_Hoods.m_Head->m_Element->m_bIntelligence, 112);
        // The six are the 8 from the options less the lieutenant and the one hood in the
        // lieutenant's team.
        EXPECT_EQ(g->m_Members.m_Count, 6);
        EXPECT_EQ(g->m_Vehicles.m_Count, GameConstant(7));
        EXPECT_EQ(g->m_Stock[1], 7);
        EXPECT_EQ(g->m_Stock[5], GameConstant(5));
        ASSERT_EQ(g->m_OwnedBuildings.m_Count, 1) << "Businesses 1: the headquarters only";
        EXPECT_EQ(g->m_OwnedBuildings.m_Head->m_Element, hq);
        // The first gang's cash is the yardstick, so the test asks for an equal start and does not
        // fix the amount.
        EXPECT_EQ(g->m_Cash, c.m_Gangs[0]->m_Cash);
        EXPECT_EQ(g->GetHostility(g->m_GangNumber), 106);
        EXPECT_EQ(g->m_WeekSteps[1], 1) << "the opening week was planned";
    }
}

TEST_F(NewCityTest, OwnersNearAHeadquartersTakeToTheGang) {
    ASSERT_EQ(Build(7), 1);
    city& c = C();
    CGangLeader* g = c.m_Gangs[3];  // the last gang placed: no later pass changes its bytes
    const CMapPos base = g->m_BasePos;
    // Both tables are indexed by whole distance from 0 to 10. b is the limit hostility must stay
    // below, and a is what favour has on top of hostility. At distance 3 a hostility of 40 is
    // under 80 and calls for a favour of 80 + 40 = 120.
    const int b[11] = {50, 60, 70, 80, 90, 100, 100, 110, 110, 120, 120};
    const int a[11] = {100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50};
    // Owners of one place each (an owner of several takes the values of the last one).
    std::map<CEntity*, std::vector<CMapPos>> places;
    for (int x = 0; x < c.m_TilesWide; ++x)
        for (int y = 0; y < c.m_TilesHigh; ++y) {
            auto* plot = dynamic_cast<CPlot*>(c.GetTile(x, y));
            int ex = x, ey = y;
            // The call moves ex and ey to the building's entrance tile. Only the tile that is its
            // own entrance passes the test below, so a building of several tiles is listed once.
            GetEntrancePosition(ex, ey);
            if (!plot || plot->GetKind() < 1 || plot->GetKind() > 10 || ex != x || ey != y) continue;
            // Kind 15 is the kind of the site owners, which leaves out buildings run by gang
            // leaders or their members.
            if (CEntity* o = plot->GetRunner(); o && o->m_Kind == 15)
                places[o].push_back(CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48));
        }
    int near = 0;
    for (const auto& [o, at] : places) {
        if (at.size() != 1) continue;
        // Cuts the distance to a whole table index: 1500 / 480 gives 3. Anything past 10 has no
        // entry in the tables and is skipped before they are read.
        const int d = static_cast<int>(base.Distance(at[0])) / 480;
        if (d > 10) continue;
        ++near;
        EXPECT_LT(o->GetHostility(3), b[d]) << d;
        // The cap of 255 is not reached while hostility stays under its limit: the largest
        // possible sum is 169, for instance 50 + 119 at distance 10.
        EXPECT_EQ(o->GetFavour(3), std::min(255, a[d] + o->GetHostility(3))) << d;
    }
    // Without this the test would pass with nothing checked if no owner of a single place lay
    // within reach.
    EXPECT_GT(near, 0);
}

TEST_F(NewCityTest, TheOptionsShapeTheEconomyTheGangsAndTheirBusinesses) {
    struct Case {
        uint8_t economy;
        int32_t hoods, businesses;
        int level, storedHoods, freeHoods, storedBusinesses;
    };
    // The cases push the options past their limits. Hoods of 0 and 1 are raised to 2 and 60 is cut
    // to 50, two of them are not free hoods, so 50 leaves 48, and businesses of 0 become 1.
    for (const Case& k : {Case{0, 0, 1, 80, 2, 0, 1}, Case{2, 60, 50, 120, 50, 48, 50}, Case{1, 1, 0, 100, 2, 0, 1}}) {
        SCOPED_TRACE(k.hoods);
        g_GameSetup.m_Options.m_Economy = k.economy;
        g_GameSetup.m_Options.m_StartingHoods = k.hoods;
        g_GameSetup.m_Options.m_StartingBusinesses = k.businesses;
        ASSERT_EQ(Build(3), 1);
        city& c = C();
        EXPECT_EQ(c.m_Economy.m_bEconomyLevel, k.level);
        EXPECT_EQ(c.m_StartGangSize, k.storedHoods);
        EXPECT_EQ(c.m_StartTerritory, k.storedBusinesses);
        // Shared by all four gangs, so a building claimed by two of them is caught as well as one
        // listed twice by the same gang.
        std::set<CMapTile*> owned;
        for (CGangLeader* g : c.m_Gangs) {
            EXPECT_EQ(g->m_Members.m_Count, k.freeHoods);
            EXPECT_EQ(g->m_Stock[1], k.storedHoods - 1);
            // The number is only an upper limit, because a gang may find fewer businesses to claim
            // than it is allowed.
            EXPECT_LE(g->m_OwnedBuildings.m_Count, k.storedBusinesses) << "the headquarters and the claims";
            // The upper limit alone would also hold if nothing were claimed, so the large case
            // asks for at least one building besides the headquarters.
            if (k.storedBusinesses == 50) {
                EXPECT_GT(g->m_OwnedBuildings.m_Count, 1);
            }
            for (CMapTile* t : g->m_OwnedBuildings) {
                EXPECT_TRUE(owned.insert(t).second) << "no business is claimed twice";
                EXPECT_EQ(dynamic_cast<CPlot*>(t)->GetOwner(), g);
            }
        }
    }
}

TEST_F(NewCityTest, TheSameSeedBuildsTheSameCity) {
    ASSERT_EQ(Build(21), 1);
    const std::string first = Dump();
    // A second build on the same object starts from an empty world (the named hoods of the
    // first game stay hired, so the people differ, and with them the draws of the opening
    // week's redevelopment, which settles the number of owners).
    GameRandomSeed(21);
    ASSERT_EQ(C().NewCity("Data\\economics.txt"), 1);
    // Cuts out the label and its number but keeps the space after them: "civilians 104 owners 52
    // trams 64" becomes "civilians 104 trams 64". The 8 is the length of " owners ", so the search
    // for the next space starts at the number.
    auto withoutOwners = [](std::string s) {
        const size_t at = s.find(" owners ");
        if (at != std::string::npos) s.erase(at, s.find(' ', at + 8) - at);
        return s;
    };
    // Everything before the first gang is block types and list counts. The gangs with their
    // members are left out, as they may differ in a second game on the same object.
    const std::string counts = first.substr(0, first.find("gang 0"));
    const std::string again = Dump();
    EXPECT_EQ(withoutOwners(again.substr(0, again.find("gang 0"))), withoutOwners(counts));
    // Build makes a new city object, so here the whole dump has to match, gangs and members
    // included.
    ASSERT_EQ(Build(21), 1);
    EXPECT_EQ(Dump(), first);
}

// A close-combat table that is missing or empty fails the build and tells the player which
// file it is; the city is built all the same.
TEST_F(NewCityTest, AnUnreadableCloseCombatTableGivesZeroWithItsMessage) {
    const std::filesystem::path cart = datakit::installPath(m_Install.path(), "Data\\CART.txt");
    // The order matters little to the result but keeps the steps simple: the first round removes
    // the file, and the second creates it again with no content.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        if (empty) ASSERT_TRUE(datakit::writeFile(cart, std::string_view{}));
        else std::filesystem::remove(cart);
        // The session lasts for the whole test, so the first round's box would otherwise be
        // counted in the second.
        host::headless::clearMessageBoxes();
        EXPECT_EQ(Build(21), 0);
        const auto boxes = host::headless::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Sorry..\n\nUnable to start game as I can't access Data\\CART.txt");
        EXPECT_EQ(boxes[0].caption, "Error...");
        EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Stop);
        EXPECT_NE(C().GetCell(0, 0), nullptr) << "the city is built all the same";
        for (CGangLeader* g : C().m_Gangs) EXPECT_NE(g, nullptr);
    }
}

TEST_F(NewCityTest, TheHeadquartersSearchRelaxesAndNeverHangs) {
    host::setLogSpec("city:warning");
    // The city is set up by hand because Build would run the whole of NewCity, and this test has
    // to change the map between BuildMap and the placing of the headquarters.
    m_City = std::make_unique<city>(m_Window);
    g_pCity = m_City.get();
    city& c = C();
    ASSERT_EQ(c.LoadMapGraphics(), 1);
    // Fills the four slots with new, numbered leaders. It is called again for the second map, so
    // that nothing the first search gave a gang can satisfy the later checks.
    auto newGangs = [&] {
        for (int g = 0; g < 4; ++g) {
            c.m_Gangs[g] = new CGangLeader;
            c.m_Gangs[g]->m_GangNumber = static_cast<uint8_t>(g);
        }
    };
    // No block is eligible: each gang still finds a building, in its quarter first.
    c.CreateCells();
    GameRandomSeed(7);
    ASSERT_EQ(c.BuildMap("Data\\economics.txt"), 1);
    newGangs();
    // Only the block types are overwritten; the buildings stay on their tiles. A search by block
    // type therefore finds nothing, while there are still buildings to fall back on.
    for (int i = 0; i < c.m_BlocksWide * c.m_BlocksHigh; ++i) c.m_ppCells[i]->m_Type = 99;
    c.PlaceGangHeadquarters();
    for (CGangLeader* g : c.m_Gangs) {
        EXPECT_EQ(g->m_Gangsters.m_Count, 1);
        EXPECT_NE(dynamic_cast<CBusinessPremises*>(c.GetTile(g->m_BasePos.m_X, g->m_BasePos.m_Y)), nullptr);
    }
    // The search must also report that it relaxed its rules. The test looks for the words
    // "eligible block" in the captured log, so that wording has to survive a change to the
    // message.
    EXPECT_NE(std::find_if(CapturedTableLog().begin(), CapturedTableLog().end(),
                           [](const std::string& l) { return l.find("eligible block") != std::string::npos; }),
              CapturedTableLog().end());
    // A map without buildings: the leaders wait where the search started.
    c.ResetLists();
    // The cells are renewed but BuildMap is not run, so there is no building for the search to
    // find and it has to end by itself.
    c.CreateCells();
    newGangs();
    c.PlaceGangHeadquarters();
    for (CGangLeader* g : c.m_Gangs) {
        // With nowhere to settle, a gang gets no first member and no premises, yet its base
        // position must still be set, since 0 is the lowest position on the map.
        EXPECT_EQ(g->m_Gangsters.m_Count, 0);
        EXPECT_GE(g->m_BasePos.m_X, 0);
        EXPECT_EQ(g->m_Premises.m_Count, 0);
    }
}

}  // namespace
