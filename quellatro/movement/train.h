// The city's one train (kind 9) and its rail carriages (kind 10): the run along the railway
// column from one map edge to the other with one stop at the station, by its own state machine.
#pragma once

#include <cstdint>

#include "movement/vehicle.h"

/// A rail carriage, moved by its train.
class CCarriage : public CVehicle {
public:
    CCarriage();
    /// Target speed from its record, a new id, facing and frame 0.
    void StartRun();
    /// Steps the wheel animation and the rattle.
    void Tick() override;
    int Load(CBuffer& s) override;

    uint8_t m_Unused[2] = {};
};

/// The train's states, in saved order.
enum TrainState : uint8_t { TRAIN_STOPPED, TRAIN_ACCELERATING, TRAIN_MOVING, TRAIN_DECELERATING, TRAIN_PULLING_IN };

class CTrain : public CVehicle {
public:
    CTrain();
    ~CTrain() override;

    /// The station's block row, with the stop and brake points of the current run.
    void SetStopBlock(int row);
    /// A new run from the northern (southbound) or the southern edge.
    void StartRun(bool southbound);
    /// The carriage with that id; null when none.
    CCarriage* FindCarriage(int32_t id) const;
    void Tick() override;
    void UpdateMotion();
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    /// The record, then the train stands on the railway column's middle tile.
    int LoadWorld(CBuffer& s) override;

    /// Names of the states as the inspector shows them.
    static const char* StateName(uint8_t state);

    int32_t m_BrakePoint = 0;  ///< y (tile y x 96 + sub-y) where braking begins
    int32_t m_StopPoint = 0;   ///< y where the train stands at the station
    int32_t m_StopBlock = 0;   ///< the station's block row
    int16_t m_Wait = 0;  ///< ticks left standing at the station (the driving wait of the base is unused)
    int16_t m_TrainSpeed = 0;  ///< sub-units per tick
    uint8_t m_State = TRAIN_STOPPED;
    uint8_t m_Acceleration = 0;  ///< ticks to the next speed step while accelerating
    uint8_t m_Deceleration = 0;  ///< the same while braking
    int32_t m_Southbound = 0;
    int32_t m_HasStopped = 0;
    CCarriage* m_pCarriages[4] = {};  ///< owned
    uint8_t m_CarriageQty = 0;        ///< carriages in use this run, 2..4

private:
    void PlaceCarriages(int32_t y);
    void Rattle();
};

/// The rattle of a moving train or carriage: bit 7 of the flags flickers, bit 0 now and then.
void RattleFlags(uint32_t& flags);
