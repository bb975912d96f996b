// The computer gangs' economy managers and their condition-tree store, as far as the city
// holds them: one manager per gang slot, reset with or without a gang, cleared with the world,
// and asked for the vehicles of its deliveries by id. Their planning comes with the gangs' AI.
#pragma once

#include <cstdint>

class CGangLeader;
class CMapObject;

class CAiEconomy {
public:
    /// Clears the tallies and sets the gang (null: none).
    void Reset(CGangLeader* gang) {
        m_pGang = gang;
        m_Tallies = 0;
    }
    /// Drops the deliveries and the gang.
    void Clear() { Reset(nullptr); }
    /// The vehicle of one of its deliveries; null when none has the id.
    CMapObject* FindById(int32_t) const { return nullptr; }
    /// The per-tick step of its deliveries (counted until the computer gangs' own code).
    void Tick() { ++m_Ticks; }
    /// The week's close of its deliveries (counted likewise).
    void EndOfWeek() { ++m_Weeks; }
    /// The turn's distribution of the goods (counted until the computer gangs' own code).
    void PlanTurn() { ++m_Turns; }

    CGangLeader* m_pGang = nullptr;
    int32_t m_Tallies = 0;
    int32_t m_Ticks = 0;
    int32_t m_Weeks = 0;
    int32_t m_Turns = 0;
};

/// The condition trees of the computer players' goals, saved with the game.
class CCondTreeStore {
public:
    int32_t m_Count = 0;
};
