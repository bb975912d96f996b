// CTargetTracker: a gang's record of one person it holds captive. It decides once a week, or
// under assault, whether the captive talks and betrays members and sites of his own gang, and
// what is lost when he is beaten too hard or killed. The captor gang owns its trackers.
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "foundation/map_pos.h"

class CBuffer;
class CGangMember;

class CTargetTracker {
public:
    CTargetTracker() = default;
    virtual ~CTargetTracker();
    CTargetTracker(const CTargetTracker&) = delete;
    CTargetTracker& operator=(const CTargetTracker&) = delete;

    /// Records the captive and the captor gang, and picks the associates and places he knows.
    void Setup(CGangMember* captive, int gang);
    void NewWeek();
    /// Once a week the captive may talk.
    void TryToMakeTalk();
    /// A beating by a party with that best Fists and best Intelligence.
    void OnAssault(uint8_t fists, uint8_t intelligence);
    /// The captive is lost to his gang.
    void Kill();
    /// The captive is released.
    void Close();
    /// Drops a captive or associates that are gone.
    void PruneReferences();

    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world file's record and references: the same bytes (persistence/lieutenant_world.cpp).
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);
    int LoadWorldRefs(CBuffer& s);
    int SaveWorldRefs(CBuffer& s);

    CGangMember* m_pTarget = nullptr;
    int32_t m_bTalked = 0;
    CList<CGangMember> m_Associates;
    CList<CMapPos> m_Places;  // owned
    int32_t m_nPressure = 0;
    int32_t m_nWeeksHeld = 0;
    uint8_t m_bGang = 15;
    /// 0 held, 1 released, 2 lost to his gang.
    uint8_t m_bState = 0;
    int32_t m_bTriedThisWeek = 0;

private:
    void ClearPlaces();
};
