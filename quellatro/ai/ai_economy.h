// The computer gangs' economy managers and their condition-tree store, as far as the city
// holds them: one manager per gang slot with its tallies and its deliveries, reset with or
// without a gang, cleared with the world, saved with its gang, and asked for the vehicles of
// its deliveries by id. Their planning comes with the gangs' AI.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CAiDelivery;
class CBuffer;
class CGangLeader;
class CMapObject;

class CAiEconomy {
public:
    static constexpr int kTallyCount = 26;

    CAiEconomy() = default;
    /// Deletes every delivery (and so discards its vehicle).
    ~CAiEconomy();
    CAiEconomy(const CAiEconomy&) = delete;
    CAiEconomy& operator=(const CAiEconomy&) = delete;

    /// Clears the tallies and the deliveries and sets the gang (null: none).
    void Reset(CGangLeader* gang);
    /// Drops the deliveries and the gang.
    void Clear() { Reset(nullptr); }
    /// The vehicle of one of its deliveries; null when none has the id.
    CMapObject* FindById(int32_t id) const;
    /// The per-tick step of its deliveries (counted until the computer gangs' own code).
    void Tick() { ++m_Ticks; }
    /// The week's close of its deliveries (counted likewise).
    void EndOfWeek() { ++m_Weeks; }
    /// The turn's distribution of the goods (counted until the computer gangs' own code).
    void PlanTurn() { ++m_Turns; }

    /// The 26 tallies, the delivery count and each delivery from the head; the gang is not saved.
    int Save(CBuffer& s);
    int Load(CBuffer& s);
    /// Each delivery's vehicle references, in list order.
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);

    CList<CAiDelivery> m_Deliveries;  // owned
    int32_t m_Tallies[kTallyCount] = {};
    CGangLeader* m_pGang = nullptr;
    int32_t m_Ticks = 0;
    int32_t m_Weeks = 0;
    int32_t m_Turns = 0;
};

/// The condition trees of the computer players' goals, saved with the game.
class CCondTreeStore {
public:
    int32_t m_Count = 0;
};
