// A small world for the screens' tests: a city whose player's gang has the lieutenants, teams,
// members and candidates a test makes, the persons owned here.
#pragma once

#include "people/accountant.h"

#include <memory>
#include <vector>

#include "city/city.h"
#include "gang/hood.h"
#include "map/people.h"

struct MiniWorld {
    city world;
    CGangLeader leader;
    std::vector<std::unique_ptr<CGangMember>> people;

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
    /// A candidate for hire of a kind (26 accountant, 27 lawyer, 29 hood).
    CGangMember* Candidate(int kind, int id) {
        CGangMember* m = kind == 29   ? static_cast<CGangMember*>(Make<CHood>(kind, id))
                         : kind == 26 ? static_cast<CGangMember*>(Make<CAccountant>(kind, id))
                                      : Make<CGangMember>(kind, id);
        leader.m_Candidates.AddUnique(m);
        return m;
    }
};
