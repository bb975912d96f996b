// A small world for the screens' tests: a city whose player's gang has the lieutenants, teams,
// members and candidates a test makes, the persons owned here.
#pragma once

#include "people/accountant.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "city/city.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "gang/hood.h"
#include "map/people.h"
#include "ai/tests/gang_release.h"
#include "people/informant.h"
#include "shell/app_state.h"
#include "frontend/game_setup.h"

struct MiniWorld {
    city world;
    CGangLeader leader;
    std::vector<std::unique_ptr<CGangMember>> people;
    std::vector<std::unique_ptr<CGangLeader>> rivals;

    MiniWorld() {
        // The gangs as set up for play: colours by slot, at peace.
        for (int i = 0; i < 4; ++i) g_GameSetup.m_Players[i].m_Colour = static_cast<uint8_t>(i);
        AtPeace(&leader);
        world.m_pPlayerGang = &leader;
        world.m_Gangs[0] = &leader;
        g_pCity = &world;
    }
    ~MiniWorld() {
        // The events name persons the city's last reference pass must not meet once freed.
        if (world.m_pPoliceChief) world.m_pPoliceChief->m_CrimeEvents.DeleteAll();
        if (world.m_pFbiHead) world.m_pFbiHead->m_CrimeEvents.DeleteAll();
        // The persons are the world's here, not the gangs'.
        ReleaseGangMembers(&leader);
        for (auto& r : rivals) ReleaseGangMembers(r.get());
        for (CGangLeader*& g : world.m_Gangs) g = nullptr;  // not the city's to free
        g_pCity = nullptr;
    }
    static void AtPeace(CGangLeader* g) {
        for (int i = 0; i < 4; ++i) g->m_abStance[i] = g->m_abRequestedStance[i] = g->m_abLastStance[i] = 1;
    }
    MiniWorld(const MiniWorld&) = delete;
    MiniWorld& operator=(const MiniWorld&) = delete;

    template <typename T>
    T* Make(int kind, int id) {
        auto p = std::make_unique<T>();
        p->m_Kind = kind;
        p->m_Id = id;
        T* raw = p.get();
        people.push_back(std::move(p));
        return raw;
    }
    /// A lieutenant of the player's gang.
    CLieutenant* Lieutenant(int id) {
        CLieutenant* l = Make<CLieutenant>(31, id);
        leader.m_Lieutenants.AddUnique(l);
        return l;
    }
    /// A member of the gang's first member list with a Driving skill.
    CGangMember* Member(int id, int driving = 0) {
        CGangster* m = Make<CGangster>(28, id);
        m->m_Skills[kDriving] = static_cast<uint8_t>(driving);
        leader.m_Members.AddUnique(m);
        return m;
    }
    /// One name group of male first names and surnames, and the nicknames.
    void Names(std::vector<std::string> first, std::vector<std::string> surnames, std::vector<std::string> nicknames) {
        CNameTable& t = world.m_Names;
        t.m_Groups.resize(1);
        t.m_nGroupCount = 1;
        t.m_Groups[0].m_MaleNames = std::move(first);
        t.m_Groups[0].m_Surnames = std::move(surnames);
        t.m_nNicknameCount = static_cast<int32_t>(nicknames.size());
        t.m_Nicknames = std::move(nicknames);
    }
    /// Gives the person the names at those indexes.
    template <typename T>
    T* Name(T* person, int first, int surname, int nickname) {
        person->m_FirstName = static_cast<uint8_t>(first);
        person->m_Surname = static_cast<uint8_t>(surname);
        if (auto* m = dynamic_cast<CGangMember*>(static_cast<CEntity*>(person))) m->m_bNickname = static_cast<uint8_t>(nickname);
        // A gang leader keeps his names in the gang.
        if (auto* l = dynamic_cast<CGangLeader*>(static_cast<CEntity*>(person))) {
            auto copy = [](char (&to)[14], const char* from) {
                std::snprintf(to, sizeof to, "%s", from ? from : "");
            };
            copy(l->m_szFirstName, l->CGangMember::GetFirstName());
            copy(l->m_szSurname, l->CGangMember::GetSurname());
            copy(l->m_szNickname, l->CGangMember::GetNickname());
        }
        return person;
    }
    /// A rival gang in that slot with the leader's id; its gang code is the slot.
    CGangLeader* Rival(int slot, int id) {
        rivals.push_back(std::make_unique<CGangLeader>());
        CGangLeader* g = rivals.back().get();
        g->m_GangNumber = static_cast<uint8_t>(slot);
        g->m_Id = id;
        AtPeace(g);
        world.m_Gangs[slot] = g;
        return g;
    }
    /// An informant in the city's list (the city owns it).
    CInformant* Informant(int id) {
        auto* i = new CInformant;
        i->m_Id = id;
        world.m_Informants.AddUnique(i);
        return i;
    }
    /// A candidate for hire of a kind (26 accountant, 27 lawyer, 29 hood).
    CGangMember* Candidate(int kind, int id) {
        CGangMember* m = kind == 29   ? static_cast<CGangMember*>(Make<CHood>(kind, id))
                         : kind == 26 ? static_cast<CGangMember*>(Make<CAccountant>(kind, id))
                         : kind == 27 ? static_cast<CGangMember*>(Make<CLawyer>(kind, id))
                                      : Make<CGangMember>(kind, id);
        leader.m_Candidates.AddUnique(m);
        return m;
    }
};
