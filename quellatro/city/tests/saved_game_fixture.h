// Games made from fixed seeds for the saved-game tests: a built map with its trams, parked
// traffic and movers, four gangs with members, the two law officials with an officer and a
// crime event, townspeople, judges, street names and a queued body; saved and read back
// through the city's own Save and Load.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/city.h"
#include "foundation/chunk_file.h"
#include "gang/hood.h"
#include "host/files.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map_build_fixture.h"
#include "mapview/tests/sprite_defs.h"
#include "people/city_officials.h"
#include "shell/tests/session_pools.h"
#include "weekly/weekly_cycle.h"

class SavedGameTest : public MapBuildTest {
protected:
    void SetUp() override {
        MapBuildTest::SetUp();
        LoadUniformSpriteDefs(C(), 4);
    }

    /// A game in play from a seed.
    void MakeGame(uint32_t seed) {
        ASSERT_EQ(Build(seed), 1);
        city& c = C();
        c.PlaceTrams();
        c.PlaceTraffic(0);
        c.CreateAmbientMovers();
        g_pLastWeekReport = new CLastWeekReport;
        g_pLastWeekReport->RecordWeek();
        for (int g = 0; g < 4; ++g) {
            CGangLeader* leader = new CGangLeader;
            leader->Initialise();
            leader->m_GangNumber = static_cast<uint8_t>(g);
            std::snprintf(leader->m_szFirstName, sizeof leader->m_szFirstName, "Boss%d", g);
            std::snprintf(leader->m_szSurname, sizeof leader->m_szSurname, "Family%d", g);
            leader->m_Cash = 5000 + g;
            c.m_Gangs[g] = leader;
            for (int k = 0; k < 2; ++k) {
                CHood* hood = new CHood;
                hood->Initialise();
                hood->m_pBoss = leader;
                leader->m_Members.AddUnique(hood);
            }
        }
        c.m_pPlayerGang = c.m_Gangs[0];
        c.m_pCurrentLog = c.m_MessageLogs[0];
        c.m_pPoliceChief = new CPoliceChief;
        c.m_pPoliceChief->Initialise();
        CPoliceman* officer = new CPoliceman;
        officer->Initialise();
        officer->m_pChief = c.m_pPoliceChief;
        c.m_pPoliceChief->m_Reserve.AddUnique(officer);
        CCrimeEvent* event = c.m_pPoliceChief->CreateCrimeEvent(3);
        event->AddPerpetrator(c.m_Gangs[1]->m_Members.m_Head->m_Element);
        c.m_pFbiHead = new CFbiHead;
        c.m_pFbiHead->Initialise();
        c.m_pFbiHead->m_SuspicionRise[2] = 77;
        for (int i = 0; i < 12; ++i) {
            CPerson* p = new CPerson;
            p->Initialise();
            c.m_Civilians.AddUnique(p);
        }
        for (int i = 0; i < 3; ++i) {
            CJudge* j = new CJudge;
            j->Initialise();
            c.m_Judges.AddUnique(j);
        }
        for (int i = 0; i <= c.m_BlocksWide; ++i) c.m_VertStreetNames[i] = Name("Avenue", i);
        for (int i = 0; i <= c.m_BlocksHigh; ++i) c.m_HorzStreetNames[i] = Name("Street", i);
        c.m_Scratch[0] = c.m_Civilians.m_Head->m_Element;
        c.m_ScratchCount = 1;
        c.m_WeeklyCases.AddForCrimeEvent(event)->m_Spare = 7;
        c.m_Election.m_Week = 3;
        c.m_Election.m_bHold = 1;
        c.m_Election.m_pCandidate1 = c.m_Judges.m_Head->m_Element;
        c.m_Election.m_CandidateCount = 1;
        c.m_Election.m_anPoll[0] = 3;
        c.m_Election.m_anPoll[1] = 9;
        CBuildingNameRecord* names = new CBuildingNameRecord;
        names->m_Texts[0] = "Joe's Diner";
        names->m_Key = 4242;
        c.m_BuildingNames.push_back(names);
        c.m_GoalType = 2;
        c.m_GoalAssets = 300000;
    }

    static char* Name(const char* stem, int i) {
        char* n = new char[32];
        std::snprintf(n, 32, "%s %d", stem, i);
        return n;
    }

    /// Saves the game and returns the file's bytes (empty when the save failed).
    std::vector<uint8_t> SaveBytes(const char* name = "game.sav") {
        std::vector<uint8_t> bytes;
        if (!C().Save(name)) return bytes;
        host::readWholeFile(name, bytes);
        return bytes;
    }

    /// What a writer (`write`) puts into a buffer, such as an object's references.
    static std::vector<uint8_t> BytesWritten(const std::function<int(CBuffer&)>& write) {
        CBuffer s;
        EXPECT_EQ(write(s), 1);
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        s.GetData(&bytes, &size);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    /// Gang 1's goal tree planned, with a goal about the police chief (type 36) under its root.
    static void PlanAGoalAboutTheChief(city& c) {
        CGangLeader* gang = c.m_Gangs[1];
        gang->m_GoalTree.Start(1, gang, 0);
        CGoal* root = gang->m_GoalTree.m_pRoot;
        auto* about = new CGoal(36, gang, &gang->m_GoalTree, 0);
        about->m_pPerson = c.m_pPoliceChief;
        root->m_Children[root->m_ChildCount++] = about;
    }

    /// Writes a chunk file whose chunks were changed by `edit`.
    static void Rewrite(const char* from, const char* to, const std::function<void(CChunkFile&)>& edit) {
        CChunkFile f;
        std::string name(from);
        ASSERT_EQ(f.Load(name.data(), 0), 1);
        edit(f);
        ASSERT_EQ(f.Save(to, 0), 1);
    }

    /// Where two saved games first differ ("" when their chunks are alike): the chunk id and
    /// the offset in it, so that a failed comparison names the part of the world that moved.
    static std::string FirstDifference(const char* a, const char* b) {
        CChunkFile fa, fb;
        std::string na(a), nb(b);
        if (!fa.Load(na.data(), 0) || !fb.Load(nb.data(), 0)) return "unreadable";
        for (CChunk* ca = fa.GetFirstChunk(); ca; ca = ca->m_Next) {
            if (!fb.SelectChunk(ca->m_Id)) return "chunk " + std::to_string(ca->m_Id) + " missing";
            const CChunk* cb = fb.GetCurrentChunk();
            const uint32_t n = std::min(ca->m_Size, cb->m_Size);
            for (uint32_t i = 0; i < n; ++i)
                if (ca->m_Data[i] != cb->m_Data[i])
                    return "chunk " + std::to_string(ca->m_Id) + " at " + std::to_string(i) + " of " +
                           std::to_string(ca->m_Size);
            if (ca->m_Size != cb->m_Size)
                return "chunk " + std::to_string(ca->m_Id) + " sizes " + std::to_string(ca->m_Size) + " " +
                       std::to_string(cb->m_Size);
        }
        return "";
    }

    SessionPools m_Pools;
};
