// The mayoral election on small hand-built maps: the city candidates, the two polls and the
// blocks that vote, the gangs' votes, the gang slots, the campaign week by week with its vote,
// and the saved record with its references (round trips and damaged records).
#include "weekly/election.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/tests/query_city.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "people/city_officials.h"

namespace {

// Copies the buffer's whole contents out, so that two saved records can be compared with one
// EXPECT_EQ and single bytes can be looked at by index.
std::vector<uint8_t> Bytes(CBuffer& b) {
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    return std::vector<uint8_t>(d, d + n);
}

class ElectionTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        // No tram lines cross the test maps.
        for (int i = 0; i < 4; ++i) m_City->m_TramLinesX[i].m_Coord = m_City->m_TramLinesY[i].m_Coord = 99;
    }
    /// A map of w x h blocks, the first `voting` of them (row by row) ordinary blocks that
    /// vote, the others open land.
    void Map(int w, int h, int voting) {
        MakeMap(w, h);
        // The blocks are numbered row by row as y * w + x. With w = 6, h = 2 and voting = 6 the
        // first row votes in full and the second is open land.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m_City->GetCell(x, y)->m_Type = y * w + x < voting ? 5 : 0;
    }
    // The order of the calls matters: with no mayor in office the candidates are taken from this
    // list in its order, and a judge made by the election itself is found at its tail.
    CJudge* Judge(int32_t id) {
        auto* j = new CJudge;
        j->m_Id = id;
        m_City->m_Judges.AddUnique(j);
        return j;
    }
    // Leaders get the ids 900 to 903, apart from the small ids the tests give to judges and
    // mayors, so that a saved reference names one person. Call it before Map when a test sets
    // territory far outside its small map.
    CGangLeader* Gang(int g) {
        CGangLeader* l = Leader(g);
        l->m_Kind = 30;
        l->m_Id = 900 + g;
        l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
        return l;
    }
    /// A premises tile at inner place (sx, sy) of block (bx, by) run by a person of that net
    /// hostility towards every gang.
    CPerson* Runner(int bx, int by, int sx, int sy, int net) {
        // A block is 5 x 5 tiles, so inner place (2, 2) of block 3 is the tile at x = 3 * 5 + 2 =
        // 17.
        auto* plot = Put(bx * 5 + sx, by * 5 + sy, new CPlot);
        plot->m_Kind = 2;
        auto* p = new CPerson;
        for (int g = 0; g < 4; ++g) {
            // Inverts net = 128 + (hostility - favour) / 2, using just one of the two values at a
            // time. Net 164 becomes hostility 72 with no favour, net 64 becomes favour 128 with no
            // hostility, and 128 leaves both at 0.
            p->SetHostility(g, net >= 128 ? 2 * net - 256 : 0);
            p->SetFavour(g, net >= 128 ? 0 : 256 - 2 * net);
        }
        m_City->m_Civilians.AddUnique(p);
        plot->SetRunner(p);
        return p;
    }
    CElection& E() { return m_City->m_Election; }
};

// The odd block goes to candidate 1. With three blocks he has two, 2 * 100 / 3 = 66, and candidate
// 2 gets the remaining 34, not his own rounded 33. The full poll tested further down gives its
// rounding loss to candidate 1 instead.
TEST_F(ElectionTest, TwoCityCandidatesShareTheNeutralBlocks) {
    const struct { int a, first; } cases[] = {{1, 100}, {2, 50}, {3, 66}, {4, 50}, {5, 60}, {6, 50}};
    for (const auto& c : cases) {
        Map(8, 1, c.a);
        // Start marks the judges it picks as having stood. Without clearing the mark the next
        // round would run with newly made judges instead of these two.
        for (CJudge* j : m_City->m_Judges) j->m_bCandidate = 0;
        if (!m_City->m_Judges.m_Count) Judge(1), Judge(2);
        E().Start();
        EXPECT_EQ(E().GetCandidateCount(), 2);
        EXPECT_EQ(E().GetPollPoints(1), c.first) << c.a << " neutral blocks";
        EXPECT_EQ(E().GetPollPoints(2), 100 - c.first) << c.a;
        // The next round makes its map anew, so the cells of this one are released first.
        m_City->FreeCells();
    }
}

TEST_F(ElectionTest, SomeBlocksCastNoVote) {
    // Six voting blocks give 50; one taken out gives five and 60.
    struct Case {
        const char* name;
        void (*spoil)(city&);
        int first;
    };
    // The kinds are tried at the edges of the ranges that cast no vote: 25 and 33 are out while
    // their neighbours 24 and 34 vote, and 62 and 67 are out while 68 votes. The line and river
    // cases leave the block's kind alone and take the vote by position.
    const Case cases[] = {
        {"all vote", [](city&) {}, 50},
        {"kind 0", [](city& c) { c.GetCell(2, 0)->m_Type = 0; }, 60},
        {"kind 25", [](city& c) { c.GetCell(2, 0)->m_Type = 25; }, 60},
        {"kind 33", [](city& c) { c.GetCell(2, 0)->m_Type = 33; }, 60},
        {"kind 62", [](city& c) { c.GetCell(2, 0)->m_Type = 62; }, 60},
        {"kind 67", [](city& c) { c.GetCell(2, 0)->m_Type = 67; }, 60},
        {"kind 24 votes", [](city& c) { c.GetCell(2, 0)->m_Type = 24; }, 50},
        {"kind 34 votes", [](city& c) { c.GetCell(2, 0)->m_Type = 34; }, 50},
        {"kind 68 votes", [](city& c) { c.GetCell(2, 0)->m_Type = 68; }, 50},
        {"a line's column", [](city& c) { c.m_TramLinesX[2].m_Coord = 4; }, 60},
        {"a line's row", [](city& c) { c.m_TramLinesY[1].m_Coord = 0; }, 0},
        {"a river bend", [](city& c) { c.m_RiverCourse[3].m_Word = 1; }, 60},
        {"a river bend of two rows",
         [](city& c) {
             // Two bits are set, yet just one vote is lost, because the second row of the map is
             // open land and has no vote to lose.
             c.m_RiverCourse[3].m_Word = (1u << 1) | 1u;
             c.m_RiverCourse[3].m_Offset = -1;
         },
         60},
        {"no bend in the column", [](city& c) { c.m_RiverCourse[3].m_Word = 0; }, 50},
    };
    Judge(1), Judge(2);
    for (const Case& c : cases) {
        // All six voting blocks lie in row 0. That is why a line along that row leaves candidate 1
        // with 0 points, while a line down one column costs a single block.
        Map(6, 2, 6);
        // The tram lines and the river belong to the city and outlive the cells, so what the case
        // before set there has to be undone by hand. Changed block kinds go with the old map.
        for (int i = 0; i < 4; ++i) m_City->m_TramLinesX[i].m_Coord = m_City->m_TramLinesY[i].m_Coord = 99;
        for (CRiverCourse& r : m_City->m_RiverCourse) r = CRiverCourse{};
        c.spoil(*m_City);
        for (CJudge* j : m_City->m_Judges) j->m_bCandidate = 0;
        E().Start();
        EXPECT_EQ(E().GetPollPoints(1), c.first) << c.name;
        m_City->FreeCells();
    }
}

TEST_F(ElectionTest, TheCityCandidatesAreTheMayorAndJudgesWhoHaveNotStood) {
    Map(2, 1, 2);
    CJudge* a = Judge(1);
    CJudge* b = Judge(2);
    E().Start();
    EXPECT_EQ(E().GetCandidate(1), a) << "no mayor: the first judge";
    EXPECT_EQ(E().GetCandidate(2), b);
    // Start begins at week 1 with the hold set. The first weekly step then clears the hold instead
    // of moving the week on.
    EXPECT_EQ(E().m_Week, 1);
    EXPECT_EQ(E().m_bHold, 1);
    EXPECT_EQ(E().IsRunning(), 1);
    // Everybody has stood: the next election brings a new judge.
    auto* mayor = new CMayor;
    mayor->m_Id = 77;
    m_City->m_pMayor = mayor;
    E().Start();
    // The mayor takes slot 1. Both judges stood in the election before, so slot 2 needs a third
    // judge, who is appended to the city's list and marked as standing at once.
    EXPECT_EQ(E().GetCandidate(1), static_cast<CPerson*>(mayor));
    ASSERT_EQ(m_City->m_Judges.m_Count, 3);
    EXPECT_EQ(E().GetCandidate(2), m_City->m_Judges.m_Tail->m_Element);
    EXPECT_EQ(m_City->m_Judges.m_Tail->m_Element->m_bCandidate, 1);
    // During the campaign an empty slot is filled only from who has not stood.
    E().m_pCandidate2 = nullptr;
    E().RefreshCandidates();
    EXPECT_EQ(E().GetCandidate(2), nullptr);
    EXPECT_EQ(m_City->m_Judges.m_Count, 3) << "no judge made during the campaign";
    EXPECT_EQ(E().GetCandidateCount(), 1);
    E().Reset();
    EXPECT_EQ(E().IsRunning(), 0);
}

TEST_F(ElectionTest, GangSlotsFollowTheStandingGangs) {
    Map(2, 1, 2);
    CGangLeader* g[5] = {Gang(0), Gang(1), Gang(2), Gang(3), nullptr};
    // The fifth leader is in none of the city's gang slots, so the test owns him and deletes him
    // at its end. As he is refused, no candidate slot is left pointing at him.
    auto* fifth = new CGangLeader;
    g[4] = fifth;
    E().Start();  // no judge in the city: two new ones
    E().m_pCandidate2 = nullptr;
    E().RefreshCandidates();
    ASSERT_EQ(E().GetCandidateCount(), 1);
    // With candidate 2 missing the first gang still takes the first gang slot.
    EXPECT_EQ(E().AddGangCandidate(g[0]), 2);
    EXPECT_EQ(E().FindGangSlot(g[0]), 3);
    EXPECT_EQ(E().GetCandidate(2), nullptr);
    EXPECT_EQ(E().AddGangCandidate(g[0]), 0) << "standing already: its slot index";
    // Candidate 1 and one gang: the gang can still withdraw.
    E().RemoveGangCandidate(g[0]);
    EXPECT_EQ(E().FindGangSlot(g[0]), 0);
    EXPECT_EQ(E().GetCandidateCount(), 1);
    for (int i = 0; i < 4; ++i) E().AddGangCandidate(g[i]);
    EXPECT_EQ(E().AddGangCandidate(fifth), 4) << "a fifth gang is refused";
    EXPECT_EQ(E().FindGangSlot(fifth), 0);
    EXPECT_EQ(E().AddGangCandidate(g[2]), 2);
    // Taking a gang out of the middle closes the gap: the gangs behind it move one slot forward,
    // so a slot number kept from before may name another gang afterwards.
    E().RemoveGangCandidate(g[1]);
    EXPECT_EQ(E().GetCandidate(3), g[0]);
    EXPECT_EQ(E().GetCandidate(4), g[2]);
    EXPECT_EQ(E().GetCandidate(5), g[3]);
    EXPECT_EQ(E().GetCandidate(6), nullptr);
    EXPECT_EQ(E().GetCandidate(0), nullptr);
    EXPECT_EQ(E().GetCandidate(7), nullptr);
    // A gang leader out of the game leaves the race; the others move up.
    g[0]->SetStatus(2);
    E().RefreshCandidates();
    EXPECT_EQ(E().GetCandidate(3), g[2]);
    // Candidate 1, g[2] and g[3] are left; slot 2 is still empty and does not count.
    EXPECT_EQ(E().GetCandidateCount(), 3);
    delete fifth;
}

TEST_F(ElectionTest, TheFullPollSharesAtLeast500VotesAndCountsTheGangsBlocks) {
    CGangLeader* gang = Gang(1);  // before the map: a grid of the whole city
    Map(2, 1, 2);
    CJudge* a = Judge(1);
    CJudge* b = Judge(2);
    for (int g = 0; g < 4; ++g) {
        a->SetHostility(g, 0), a->SetFavour(g, 0);    // net 128
        b->SetHostility(g, 254), b->SetFavour(g, 0);  // net 255
    }
    // 100 blocks off the map: each keeps its vote.
    for (int i = 0; i < 100; ++i) gang->m_Territory.SetBit(i % 40, 10 + i / 40);
    E().Start();
    E().AddGangCandidate(gang);
    E().ComputePoll();
    // 500 votes: candidate 1 gets 500 x 256 / 385 = 332, candidate 2 168; the gang 100 of 600.
    EXPECT_EQ(E().GetPollPoints(3), 100 * 100 / 600);
    EXPECT_EQ(E().GetPollPoints(2), 168 * 100 / 600);
    // His own share is 332 * 100 / 600 = 55. With 28 and 16 that makes 99, and the missing point
    // lifts him to 56, so the three figures add up to 100.
    EXPECT_EQ(E().GetPollPoints(1), 100 - 16 - 28) << "the shortfall goes to candidate 1";
    int slot = 0;
    int32_t figure = 0;
    E().GetLeader(&slot, &figure);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(figure, E().GetPollPoints(1));
}

TEST_F(ElectionTest, AGangLosesHostileBlocksAndKeepsSomeContestedOnes) {
    struct Case {
        const char* name;
        std::vector<int> moods;  // one block each; -1 no runner
        int votes;
    };
    // Moods up to 63 are friendly and those above 163 hostile; between them a block is contested.
    // The expected figures fit a contested block being worth (164 - mood) hundredths of a vote,
    // added up and cut to whole votes: three at 114 give 150 hundredths, so one vote, and one at
    // 100 gives 64, so none.
    const Case cases[] = {
        {"no runner keeps its vote", {-1}, 1},
        {"friendly runners", {0, 63}, 2},
        {"above 163 is lost", {164, 255}, 0},
        {"one contested at 100 keeps none", {100}, 0},
        {"two contested at 64 keep both", {64, 64}, 2},
        {"three contested at 114 keep one", {114, 114, 114}, 1},
        {"mixed", {-1, 200, 64, 64}, 3},
    };
    for (const Case& c : cases) {
        Map(8, 1, 8);
        CGangLeader* gang = Gang(2);
        // Starts the case without blocks, so that the listed moods alone decide the count.
        gang->m_Territory.ClearAll();
        for (size_t i = 0; i < c.moods.size(); ++i) {
            gang->m_Territory.SetBit(int(i), 0);
            if (c.moods[i] >= 0) Runner(int(i), 0, 1, 1, c.moods[i]);
        }
        CBitGrid grid = gang->m_Territory;
        EXPECT_EQ(E().CountGangVotes(gang, grid), c.votes) << c.name;
        m_City->FreeCells();
    }
    // A runner of the gang itself counts as friendly, whatever his mood.
    Map(2, 1, 2);
    CGangLeader* gang = Gang(3);
    gang->m_Territory.SetBit(0, 0);
    auto* own = new CGangLeader;
    own->m_Kind = 30;
    own->m_GangNumber = 3;
    // By mood alone this runner would be far above 163 and cost the gang the block. The one vote
    // expected below can come only from his belonging to gang 3.
    own->SetHostility(3, 255);
    auto* plot = Put(1, 1, new CPlot);
    plot->m_Kind = 2;
    plot->SetRunner(own);
    CBitGrid grid = gang->m_Territory;
    EXPECT_EQ(E().CountGangVotes(gang, grid), 1);
    // The runner is the test's own and in no list of the city, so the plot has to let go of him
    // before he is deleted.
    plot->SetRunner(nullptr);
    delete own;
}

TEST_F(ElectionTest, CivicBlocksGoToTheCampaigningGangs) {
    Map(32, 1, 32);
    // 30 blocks are civic, and the two left over stay ordinary. The runners' mood of 128 would
    // make an ordinary block contested, which the count of 30 further down relies on.
    for (int x = 0; x < 30; ++x) {
        m_City->GetCell(x, 0)->m_Type = 12;
        Runner(x, 0, 2, 2, 128);
    }
    Judge(1), Judge(2);
    CGangLeader* campaigner = Gang(0);
    CGangLeader* quiet = Gang(1);
    E().Start();
    E().AddGangCandidate(campaigner);
    E().AddGangCandidate(quiet);
    // Nobody campaigns: no civic block is handed out (and nothing divides by zero).
    E().ComputePoll();
    EXPECT_EQ(E().GetPollPoints(3), 0);
    EXPECT_EQ(E().GetPollPoints(4), 0);
    // A campaign site: the 30 civic blocks are the campaigner's votes.
    auto* site = Put(31 * 5 + 1, 1, new CMapTile);
    site->m_Kind = 13;
    campaigner->m_RunBuildings.AddUnique(site);
    E().ComputePoll();
    // The city candidates share 500 votes as their minimum, so the gang has 30 of 530, which is
    // cut to 5 points.
    EXPECT_EQ(E().GetPollPoints(3), 30 * 100 / 530);
    // CountGangVotes counts the blocks of the grid it is given, not the leader's territory, so
    // civic blocks he does not hold can be passed here.
    CBitGrid grid(40, 32);
    for (int x = 0; x < 30; ++x) grid.SetBit(x, 0);
    EXPECT_EQ(E().CountGangVotes(campaigner, grid), 30) << "civic blocks keep their votes";
    EXPECT_EQ(E().GetPollPoints(4), 0);
    campaigner->m_RunBuildings.Clear();
}

TEST_F(ElectionTest, TheCampaignRunsSixWeekEndsAndItsWinnerBecomesMayor) {
    Map(2, 1, 2);
    CJudge* a = Judge(1);
    // 77 serves as a mark: the mayor is a new object, and this value shows that the winning
    // judge's person was carried over into it.
    a->SetHostility(0, 77);
    Judge(2);
    auto* hall = Put(7, 2, new CPlot);
    hall->m_Kind = 8;
    // The city hall is found through this civic site, so the position must name the tile that hall
    // stands on. The new mayor is placed there as well.
    m_City->m_CivicSites[2] = CMapPos(7, 2, 48, 48);
    E().Start();
    // Six steps lead to the vote because the first merely clears the hold: the week reads 1, 2, 3,
    // 4, 5, 6 after them. The vote falls when it reaches 6, and the seventh step resets the
    // election.
    const int weeks[] = {1, 2, 3, 4, 5, 6};
    for (int w : weeks) {
        E().WeeklyStep();
        EXPECT_EQ(E().m_Week, w) << "the first week-end is held";
        EXPECT_EQ(E().m_bHold, 0);
    }
    // Two blocks: 50 to 50, and the tie goes to candidate 1.
    ASSERT_NE(m_City->m_pMayor, nullptr);
    EXPECT_EQ(m_City->m_pMayor->m_Kind, 32);
    EXPECT_NE(static_cast<CPerson*>(m_City->m_pMayor), static_cast<CPerson*>(a));
    EXPECT_EQ(m_City->m_pMayor->GetHostility(0), 77) << "the winner's person";
    EXPECT_EQ(hall->GetRunner(), static_cast<CEntity*>(m_City->m_pMayor)) << "he runs the city hall";
    EXPECT_EQ(m_City->m_pMayor->m_Pos.m_X, 7);
    EXPECT_FALSE(m_City->m_Judges.Remove(a)) << "out of the judges";
    E().WeeklyStep();
    EXPECT_EQ(E().m_Week, 0) << "reset at the week-end after the vote";
    EXPECT_EQ(E().GetCandidate(1), nullptr);
    hall->SetRunner(nullptr);
}

TEST_F(ElectionTest, AReElectedMayorAndAWinningGangLeaveTheMayorInOffice) {
    CGangLeader* gang = Gang(1);
    Map(2, 1, 2);
    Judge(1);
    auto* mayor = new CMayor;
    mayor->m_Id = 5;
    m_City->m_pMayor = mayor;
    E().Start();
    // Week 5 without the hold is the state just before the vote, so a single step is enough to
    // decide the election.
    E().m_Week = 5;
    E().m_bHold = 0;
    E().WeeklyStep();
    ASSERT_EQ(E().m_Week, 6) << "the vote";
    EXPECT_EQ(m_City->m_pMayor, mayor) << "re-elected: nothing changes";

    // 800 blocks in rows 5 to 24 outweigh the 500 votes the two city candidates share, so the gang
    // wins outright. Its leader gets a flag, and the mayor object stays where it is.
    for (int i = 0; i < 800; ++i) gang->m_Territory.SetBit(i % 40, 5 + i / 40);
    E().Start();
    E().AddGangCandidate(gang);
    E().m_Week = 5;
    E().m_bHold = 0;
    E().WeeklyStep();
    ASSERT_EQ(E().m_Week, 6) << "the vote";
    EXPECT_EQ(gang->m_bMayor, 1) << "the gang's leader holds the office";
    EXPECT_EQ(m_City->m_pMayor, mayor);
}

TEST_F(ElectionTest, TheSavedRecordAndItsReferencesRoundTrip) {
    Map(2, 1, 2);
    CJudge* a = Judge(31);
    CJudge* b = Judge(32);
    CGangLeader* gang = Gang(2);
    E().Start();
    E().AddGangCandidate(gang);
    E().ComputePoll();
    CBuffer out, refs;
    ASSERT_EQ(E().Save(out), 1);
    ASSERT_EQ(E().SaveRefs(refs), 1);
    const std::vector<uint8_t> bytes = Bytes(out);
    ASSERT_EQ(bytes.size(), 27u);
    EXPECT_EQ(bytes[1], 1) << "week";
    EXPECT_EQ(bytes[2], 0x80 | 3) << "the hold flag in bit 7 over the count";
    // A slot in use takes 8 bytes and an empty one 4, so 24 + 12 = 36 bytes.
    EXPECT_EQ(Bytes(refs).size(), 3u * 8 + 3 * 4) << "three present, three absent";

    CElection again;
    // Writing leaves the buffer's position at its end; both records have to be rewound before they
    // can be read.
    out.Seek(0);
    refs.Seek(0);
    ASSERT_EQ(again.Load(out), 1);
    ASSERT_EQ(again.LoadRefs(refs), 1);
    EXPECT_EQ(again.m_bHold, 1);
    EXPECT_EQ(again.GetCandidateCount(), 3);
    // The pointers come back as the very same people, looked up in the city by the ids 31, 32 and
    // 902. The references can therefore be read only while those people are in the city.
    EXPECT_EQ(again.GetCandidate(1), a);
    EXPECT_EQ(again.GetCandidate(2), b);
    EXPECT_EQ(again.GetCandidate(3), gang);
    CBuffer twice, refsTwice;
    ASSERT_EQ(again.Save(twice), 1);
    ASSERT_EQ(again.SaveRefs(refsTwice), 1);
    EXPECT_EQ(Bytes(twice), bytes);
    EXPECT_EQ(Bytes(refsTwice), Bytes(refs));
}

TEST_F(ElectionTest, DamagedRecordsFailWithoutHarm) {
    Map(2, 1, 2);
    Judge(1);
    uint32_t state = 11;
    for (int round = 0; round < 300; ++round) {
        CBuffer b;
        // The lengths run from 0 to 59 bytes, each five times over the 300 rounds, on both sides
        // of the 27 bytes a record needs.
        const int n = round % 60;
        for (int i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            // A fixed seed makes each run use the same bytes. The byte is taken from bit 16 up,
            // since the lowest bits of such a generator repeat after a few steps.
            uint8_t v = static_cast<uint8_t>(state >> 16);
            // Plain noise would hardly ever contain an id of the city. In odd rounds the bytes
            // form little-endian words of 0 or 1, so that a reference can get as far as finding
            // judge 1.
            if (round % 2 && i % 4) v = 0;
            if (round % 2 && i % 4 == 0) v = static_cast<uint8_t>(v & 1);
            b.Write(&v, 1);
        }
        CElection e;
        b.Seek(0);
        const int loaded = e.Load(b);
        EXPECT_EQ(loaded, n >= 27 ? 1 : 0) << n;
        // The same bytes are read a second time as references, whether or not they loaded as a
        // record.
        b.Seek(0);
        if (e.LoadRefs(b)) {
            // A reference that was accepted must lead to nobody or to judge 1, the one person made
            // here; anything else would be a stray pointer.
            for (int s = 1; s <= 6; ++s) EXPECT_TRUE(!e.GetCandidate(s) || e.GetCandidate(s)->m_Id == 1);
        }
    }
}

}  // namespace
