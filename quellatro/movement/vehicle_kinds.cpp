// The car and truck kinds, the kind-11 vehicle and the city's seven kind records.
#include "movement/vehicle_kinds.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

// headings, load limits, crate limit, top speed, tramway top speed, byte 6, angle shift, 8..10
constexpr uint8_t kKinds[7][11] = {
    {16, 6, 4, 2, 3, 4, 2, 4, 24, 48, 2},     // civilian car
    {16, 6, 4, 2, 4, 4, 3, 4, 24, 48, 2},     // roadster
    {16, 6, 4, 2, 3, 4, 2, 4, 24, 48, 2},     // police car
    {16, 12, 10, 12, 3, 3, 2, 4, 24, 48, 1},  // truck
    {4, 40, 40, 0, 3, 3, 2, 6, 32, 120, 0},   // tram
    {2, 0, 0, 0, 4, 4, 3, 7, 48, 120, 0},     // train
    {2, 40, 0, 40, 4, 4, 3, 7, 48, 120, 0},   // rail carriage
};

// Indexed by the car's model, which is also the number of its kind record.
constexpr int16_t kCarSets[3] = {9, 14, 13};
constexpr int16_t kTruckSets[4] = {8, 16, 17, 18};

// Takes the bytes in the column order of kKinds; both must change together.
CVehicleKindRecord MakeRecord(const uint8_t (&b)[11]) {
    CVehicleKindRecord r;
    r.m_Headings = b[0];
    r.m_LoadLimit[0] = b[1];
    r.m_LoadLimit[1] = b[2];
    r.m_CrateLimit = b[3];
    r.m_TopSpeed = b[4];
    r.m_TramwayTopSpeed = b[5];
    r.m_Byte6 = b[6];
    r.m_AngleShift = b[7];
    r.m_Bytes8To10[0] = b[8];
    r.m_Bytes8To10[1] = b[9];
    r.m_Bytes8To10[2] = b[10];
    return r;
}

}  // namespace

void SetDefaultVehicleKinds(CVehicleKindRecord (&kinds)[7]) {
    for (int i = 0; i < 7; ++i) kinds[i] = MakeRecord(kKinds[i]);
}

// Vehicles keep the returned pointer, so a change in the city's table reaches every vehicle that
// points at that record. The fallback table is filled once, on the first call; an index outside 0
// to 6 gives null.
const CVehicleKindRecord* CityVehicleKind(int index) {
    static CVehicleKindRecord fallback[7];
    static const bool filled = (SetDefaultVehicleKinds(fallback), true);
    (void)filled;
    if (index < 0 || index > 6) return nullptr;
    return g_pCity ? &g_pCity->m_VehicleKinds[index] : &fallback[index];
}

void FaceHeading(CVehicle& v, bool withOffset) {
    const int n = v.Headings();
    int facing = v.m_Heading + (withOffset ? v.m_HeadingOffset : 0);
    // The second modulo handles negative offsets. With 16 headings, heading 15 and offset 3 make
    // 18, so facing 2 and the opposite view 10.
    facing = ((facing % n) + n) % n;
    v.m_Anim = uint8_t(facing);
    v.m_Anim2 = uint8_t((facing + n / 2) % n);
    v.m_Frame = 0;
}

// No kind record is chosen here; SetModel or Load does that. While m_pKind is null, Headings()
// answers 16 and TopSpeed() starts from 4.
CCar::CCar() {
    m_Kind = 13;
    m_TargetSpeed = 3;
}

void CCar::SetModel(uint8_t model) {
    // An unknown model leaves the previous model, record and sprite set in place.
    if (model > 2) return;
    m_Model = model;
    m_pKind = CityVehicleKind(model);
    m_AnimSet = kCarSets[model];
}

void CCar::PlaceParked(const CMapPos& pos) {
    // The base goes first, because the facing is taken from the heading it leaves.
    CVehicle::PlaceParked(pos);
    FaceHeading(*this, false);
}

void CCar::PlaceParked(uint8_t model, const CMapPos& pos) {
    SetModel(model);
    PlaceParked(pos);
}

void CCar::ResetAtDestination() {
    CVehicle::ResetAtDestination();
    // FaceHeading sets the frame to 0, so the frame left by the base is kept and put back.
    const uint8_t frame = m_Frame;
    FaceHeading(*this, true);
    m_Frame = frame;
}

void CCar::Tick() {
    CVehicle::Tick();
    // The offset is included so that turns made by a manoeuvre's script operations show in the
    // drawing.
    FaceHeading(*this, true);
}

void CCar::ParkNear(const CMapPos& pos) {
    CVehicle::ParkNear(pos);
    FaceHeading(*this, false);
}

int CCar::Save(CBuffer& s) {
    // A braced list is evaluated left to right, so the model byte is written ahead of the vehicle
    // record, as Load expects.
    return AllInOrder({PutU8(s, m_Model), CVehicle::Save(s)});
}

int CCar::Load(CBuffer& s) {
    uint8_t model = 255;
    if (!GetU8(s, model)) return 0;
    // The model picks a kind record; a byte that names none would leave the car without one.
    if (model > 2) return 0;
    m_Model = model;
    // Set before the base record is read, so the car has its kind during that load.
    m_pKind = CityVehicleKind(model);
    return CVehicle::Load(s);
}

CTruck::CTruck() {
    m_Kind = 12;
    m_pKind = CityVehicleKind(KIND_TRUCK);
    // The mask gives 0 to 3, matching the four entries of kTruckSets.
    m_AnimSet = kTruckSets[GameRandom() & 3];
}

void CTruck::PlaceParked(const CMapPos& pos) {
    CVehicle::PlaceParked(pos);
    m_Speed = m_AxisSpeed = 3;
    FaceHeading(*this, false);
}

void CTruck::ResetAtDestination() {
    CVehicle::ResetAtDestination();
    const uint8_t frame = m_Frame;
    FaceHeading(*this, true);
    m_Frame = frame;
}

void CTruck::Tick() {
    CVehicle::Tick();
    FaceHeading(*this, true);
}

void CTruck::ParkNear(const CMapPos& pos) {
    CVehicle::ParkNear(pos);
    FaceHeading(*this, false);
}

int CTruck::Load(CBuffer& s) {
    // The saved truck has no model byte in front; its kind is fixed.
    m_pKind = CityVehicleKind(KIND_TRUCK);
    return CVehicle::Load(s);
}

CVehicleKind11::CVehicleKind11() {
    m_Kind = 11;
    m_OwnKind = MakeRecord(kKinds[KIND_CARRIAGE]);
    // The pointer leads into this same object, so the record lives exactly as long as the vehicle
    // and does not follow changes to the city's table.
    m_pKind = &m_OwnKind;
    m_LoadCount[1] = 0;
    m_Crates = 0;
}
