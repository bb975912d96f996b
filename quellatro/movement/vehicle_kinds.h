// The road-vehicle kinds on the vehicle base: the car with its three models, the truck with its
// four looks, and the kind-11 vehicle the saved games can name. The train and its carriages are
// in train.h, the tram in tram.h.
#pragma once

#include <cstdint>

#include "movement/vehicle.h"

/// A car (kind 13): civilian car, roadster or police car.
class CCar : public CVehicle {
public:
    CCar();
    /// Model 0..2 with its kind record and sprite set (9, 14, 13).
    void SetModel(uint8_t model);
    void PlaceParked(const CMapPos& pos) override;
    /// Takes the model first, then parks as any vehicle.
    void PlaceParked(uint8_t model, const CMapPos& pos);
    void ResetAtDestination() override;
    void Tick() override;
    void ParkNear(const CMapPos& pos) override;
    int Save(CBuffer& s) override;
    /// The model byte (only 0..2 load), its kind record, then the vehicle record.
    int Load(CBuffer& s) override;

    uint8_t m_Model = 255;  ///< 255 until set
};

/// A truck (kind 12) drawn with one of four looks.
class CTruck : public CVehicle {
public:
    CTruck();
    void PlaceParked(const CMapPos& pos) override;
    void ResetAtDestination() override;
    void Tick() override;
    void ParkNear(const CMapPos& pos) override;
    int Load(CBuffer& s) override;
};

/// The kind-11 vehicle: only a saved game creates one; it keeps a record of its own (the
/// carriage's numbers) and does nothing.
class CVehicleKind11 : public CVehicle {
public:
    CVehicleKind11();
    void Tick() override {}

    CVehicleKindRecord m_OwnKind;
};

/// The kind record `index` of the city (a fixed default record without a city).
const CVehicleKindRecord* CityVehicleKind(int index);
/// Facing from heading (plus the heading offset when asked), the turned view opposite, frame 0.
void FaceHeading(CVehicle& v, bool withOffset);
