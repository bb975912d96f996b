// Thirty week-ends of a new city: the mayor's term calls an election, its campaign runs to the
// vote and ends, and a court case opened in the first week is tried and closed. Each week's
// state is written out (WEEKLY_SOAK_DUMP names the file) so that a run can be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "city/tests/new_city_fixture.h"
#include "gang/hood.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "people/city_officials.h"
#include "ui/window_manager.h"
#include "weekly/election.h"
#include "weekly/weekly_cases.h"

namespace {

class WeeklySoak : public NewCityFixture {};

TEST_F(WeeklySoak, ThirtyWeeksPassAWholeElectionAndCloseACase) {
    ASSERT_EQ(Build(7), 1);
    city& c = C();
    ASSERT_NE(c.m_pMayor, nullptr);
    ASSERT_NE(c.m_pPoliceChief, nullptr);
    // Two hoods of gang 1 held for a solved crime, seen by two citizens.
    CList<CGangMember> members;
    c.m_Gangs[1]->CollectMembers(&members);
    std::vector<CGangMember*> held;
    for (CGangMember* m : members)
        if (m->m_Kind == 29 && held.size() < 2) held.push_back(m);
    ASSERT_EQ(held.size(), 2u);
    // Solved with the hoods held: the chief's first week sends it to court, where the week's
    // case records take it up.
    CCrimeEvent* e = c.m_pPoliceChief->CreateCrimeEvent(7);
    e->SetStatus(4);
    e->m_WeeksLeft = 5;
    for (CGangMember* m : held) {
        m->m_dwMemberFlags.m_bHeld = 1;
        e->AddPerpetrator(m);
    }
    e->m_Evidence = 300;
    int witnesses = 0;
    for (CPerson* p : c.m_Civilians)
        if (witnesses < 2 && p->m_Kind == 16) {
            e->AddWitness(p);
            ++witnesses;
        }
    const int32_t caseId = e->m_Id;

    const char* path = std::getenv("WEEKLY_SOAK_DUMP");
    std::FILE* dump = path ? std::fopen(path, "w") : nullptr;
    int firstCampaignWeek = 0, lastCampaignWeek = 0, caseGone = 0, caseSeen = 0;
    CMayor* const firstMayor = c.m_pMayor;
    for (int week = 1; week <= 30; ++week) {
        c.EndOfWeek();
        // The notice is the player's to close; the soak closes it unseen.
        for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0))
            DestroyWindowAt(index);
        const CElection& el = c.m_Election;
        if (el.IsRunning()) {
            if (!firstCampaignWeek) firstCampaignWeek = week;
            lastCampaignWeek = week;
        }
        const CWeeklyCase* wc = c.m_WeeklyCases.FindById(caseId);
        if (wc) caseSeen = week;
        if (!wc && caseSeen && !caseGone) caseGone = week;
        if (dump) {
            std::fprintf(dump, "week %d election %d hold %d count %d polls", week, el.m_Week, el.m_bHold,
                         el.GetCandidateCount());
            for (int s = 1; s <= 6; ++s) std::fprintf(dump, " %d", el.GetPollPoints(s));
            std::fprintf(dump, " mayor %d cases %d", c.m_pMayor ? c.m_pMayor->m_Id : -1,
                         c.m_WeeklyCases.GetCount());
            if (wc)
                std::fprintf(dump, " case state %d countdown %d outcome %d", wc->m_State, wc->m_Countdown,
                             wc->m_Outcome);
            std::fprintf(dump, " prisoners %d\n", c.m_Prisoners.m_Count);
        }
    }
    if (dump) std::fclose(dump);
    // The first term's election is called at the 18th week-end and ends at the 25th.
    EXPECT_EQ(firstCampaignWeek, 18);
    EXPECT_EQ(lastCampaignWeek, 24);
    EXPECT_EQ(c.m_Election.IsRunning(), 0);
    ASSERT_NE(c.m_pMayor, nullptr) << "somebody holds the office after the vote";
    if (c.m_pMayor != firstMayor) {
        EXPECT_EQ(c.m_pMayor->m_Kind, 32) << "a judge took office";
    }
    // Opened by the first week-end's scan, on trial from the second, closed at the sixth,
    // kept at the seventh and gone at the eighth.
    EXPECT_EQ(caseSeen, 7);
    EXPECT_EQ(caseGone, 8);
    EXPECT_EQ(c.m_Prisoners.m_Count, 0) << "the prisoners leave with the case";
}

}  // namespace
