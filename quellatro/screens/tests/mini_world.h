// A small world for the screens' tests: a city whose player's gang has the lieutenants, teams,
// members and candidates a test makes, the persons owned here.
#pragma once

#include "people/accountant.h"

#include <memory>
#include <string>
#include <vector>

#include "city/city.h"
#include "gang/hood.h"
#include "map/people.h"
#include "people/informant.h"

struct MiniWorld {
    city world;
    CGangLeader leader;
    std::vector<std::unique_ptr<CGangMember>> people;
    std::vector<std::unique_ptr<CGangLeader>> rivals;

    MiniWorld() {
        world.m_pPlayerGang = &leader;
        world.m_Gangs[0] = &leader;
        g_pCity = &world;
    }
    ~MiniWorld() {
        for (CGangLeader*& g : world.m_Gangs) g = nullptr;  // not the city's to free
        g_pCity = nullptr;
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
        return person;
    }
    /// A rival gang in that slot with the leader's id; its gang code is the slot.
    CGangLeader* Rival(int slot, int id) {
        rivals.push_back(std::make_unique<CGangLeader>());
        CGangLeader* g = rivals.back().get();
        g->m_GangNumber = static_cast<uint8_t>(slot);
        g->m_Id = id;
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
                                      : Make<CGangMember>(kind, id);
        leader.m_Candidates.AddUnique(m);
        return m;
    }
};
