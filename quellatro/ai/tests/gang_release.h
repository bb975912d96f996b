// For fixtures that own the persons and vehicles they put into a gang: empties the gang's
// owned lists and slots before the test deletes them itself, so that each is freed once.
#pragma once

#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "movement/vehicle.h"
#include "people/accountant.h"

/// Only what `mine` says the fixture owns is let go of; the gang keeps the rest.
template <class Mine>
void ReleaseGangMembers(CGangLeader* g, Mine mine) {
    if (!g) return;
    auto release = [&mine](auto& list) {
        for (auto* n = list.m_Head; n;) {
            auto* next = n->m_Next;
            if (mine(n->m_Element)) list.Remove(n->m_Element);
            n = next;
        }
    };
    auto releaseCrew = [&](CGangster* c) { release(c->m_Followers); };
    for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2}) {
        for (CListNode<CLieutenant>* n = list->m_Head; n; n = n->m_Next) {
            CLieutenant* l = n->m_Element;
            release(l->m_Hoods);
            release(l->m_Captured);
            release(l->m_Vehicles);
            for (CListNode<CGangster>* c = l->m_SubLeaders.m_Head; c; c = c->m_Next) releaseCrew(c->m_Element);
            release(l->m_SubLeaders);
            releaseCrew(l);
        }
        release(*list);
    }
    for (CListNode<CGangster>* c = g->m_Gangsters.m_Head; c; c = c->m_Next) releaseCrew(c->m_Element);
    release(g->m_Gangsters);
    // A crew leader among the hoods keeps his followers too; they belong to the test.
    for (CList<CGangMember>* list : {&g->m_Members, &g->m_Members2})
        for (CListNode<CGangMember>* n = list->m_Head; n; n = n->m_Next)
            if (CGangster* c = AsGangster(n->m_Element)) releaseCrew(c);
    release(g->m_Members);
    release(g->m_Members2);
    release(g->m_Vehicles);
    release(g->m_Candidates);
    if (g->m_pAccountant && mine(g->m_pAccountant)) g->m_pAccountant = nullptr;
    if (g->m_pLawyer && mine(g->m_pLawyer)) g->m_pLawyer = nullptr;
}

inline void ReleaseGangMembers(CGangLeader* g) {
    ReleaseGangMembers(g, [](CMapObject*) { return true; });
}

/// Releases the gang's members when it goes out of scope: declared after the members a test
/// keeps on the stack, it goes first.
struct GangRelease {
    explicit GangRelease(CGangLeader& gang) : m_Gang(gang) {}
    ~GangRelease() { ReleaseGangMembers(&m_Gang); }
    GangRelease(const GangRelease&) = delete;
    GangRelease& operator=(const GangRelease&) = delete;
    CGangLeader& m_Gang;
};
