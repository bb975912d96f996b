#include "shell/cue_sources.h"

#include "city/city.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/entity.h"
#include "people/city_officials.h"
#include "people/person.h"
#include "people/task.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "movement/train.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"

bool GetCueTileInfo(CMapTile* tile, CueTileInfo& out) {
    if (!tile) return false;
    out = CueTileInfo{};
    out.kind = tile->GetKind();
    out.x = tile->m_X;
    out.y = tile->m_Y;
    if (auto* street = StreetOf(tile)) out.streetPiece = street->m_Piece;
    if (auto* premises = dynamic_cast<CBusinessPremises*>(tile)) out.businessType = premises->m_BusinessType;
    if (auto* building = BuildingOf(tile)) {
        out.businessType = building->GetBusinessType();
        out.linked = building->GetLinkedBuilding() != nullptr;
    }
    if (auto* charity = dynamic_cast<CCharityBuilding*>(tile)) out.subKind = charity->GetSubType();
    if (auto* municipal = dynamic_cast<CMunicipalBuilding*>(tile)) out.subKind = municipal->GetSubType();
    return true;
}

bool GetCueObjectInfo(CMapObject* object, CueObjectInfo& out) {
    if (!object) return false;
    out = CueObjectInfo{};
    out.kind = object->m_Kind;
    out.x = object->m_Pos.m_X * 96 + object->m_Pos.m_SubX;
    out.y = object->m_Pos.m_Y * 96 + object->m_Pos.m_SubY;
    out.animation = object->m_Anim;
    out.frame = object->m_Frame;
    if (auto* entity = dynamic_cast<CEntity*>(object)) {
        out.status = entity->GetStatus();
        out.woman = entity->GetSex();
    }
    if (auto* vehicle = dynamic_cast<CVehicle*>(object)) {
        // The speed is the motion byte: 0 standing, the truck tells 1 from 2 or more.
        out.motion = vehicle->m_Speed;
        if (auto* train = dynamic_cast<CTrain*>(object)) out.trainMotion = train->m_State;
        if (auto* car = dynamic_cast<CCar*>(object)) {
            // A car is heard pulling out (manoeuvres 3 and 9) and taking a fast turn (6 and 7)
            // by the manoeuvre it runs and the step it has reached.
            out.carModel = car->m_Model;
            out.actionCode = car->m_Manoeuvre;
            out.stateBit1 = (car->m_Flags & 2) != 0;
            out.stage = car->m_ManoeuvreStep;
            // The siren sounds while an investigator aboard works his order's third stage (an
            // arrest's drive to the station).
            for (CListNode<CPerson>* n = car->m_Passengers.m_Head; n; n = n->m_Next) {
                const CPerson* rider = n->m_Element;
                if (rider && rider->m_Kind == 18 && rider->m_pTask && rider->m_pTask->m_Order.GetStage() == 3)
                    ++out.carriedTargets;
            }
        }
    }
    // A person's animation is its action, the column of the animation table.
    if (auto* person = AsPerson(object)) out.animation = person->m_Variant;
    // A reporter's camera is his animation row; each pending click sounds once.
    if (auto* reporter = dynamic_cast<CReporter*>(object)) {
        out.weapon = reporter->m_AnimRow;
        out.triggerCount = &reporter->m_nPendingClicks;
    }
    // A gang member shoots the weapon he carries, a policeman or agent the row he fights in;
    // each trigger frame their fighting shows is one shot to be heard.
    if (CHood* hood = AsHood(object)) {
        out.weapon = hood->m_WeaponKind;
        out.triggerCount = &hood->m_ShotsFired;
    }
    if (auto* police = dynamic_cast<CPoliceman*>(object)) {
        out.weapon = police->m_WeaponKind;
        out.triggerCount = &police->m_ShotsFired;
    }
    return true;
}

int CueTileSounds(const CueTileInfo& t) {
    switch (t.kind) {
        case kTileStreet:
            return t.streetPiece == 41 && t.x % 4 == 0 && t.y % 4 == 0;
        case kTilePremises:
        case kTilePremises4:
            switch (t.businessType) {
                case 1: case 2: case 4: case 6: case 7: case 8: case 9: case 11: case 12: case 14: return 1;
                default: return 0;
            }
        case kTileBusiness:
            if (t.linked) return 0;
            return t.businessType == 0 || t.businessType == 7 || t.businessType == 17 || t.businessType == 139 ||
                   t.businessType == 142;
        case kTileCharity:
            return t.subKind == 1 && t.x % 5 == 2 && t.y % 5 == 2;
        case kTileMunicipal:
            return t.x % 5 == 2 && t.y % 5 == 3 && (t.subKind == 1 || t.subKind == 5 || t.subKind == 11);
        default:
            return 0;
    }
}

int CueObjectSounds(int kind) {
    if (kind == 8 || kind == 9) return 2;
    if (kind == 13) return 3;
    if (kind == 10 || kind == 12 || (kind >= 16 && kind <= 34)) return 1;
    return 0;
}

int CueTileSample(const CueTileInfo& t, int32_t r, int low3) {
    switch (t.kind) {
        case kTileStreet:
            switch (low3 & 7) {
                case 3: return 8;
                case 4: return 9;
                case 5: return 10;
                case 6: case 7: return 11;
                default: return 7;
            }
        case kTilePremises:
        case kTilePremises4:
            switch (t.businessType) {
                case 1: return 22;
                case 2: return 25;
                case 4: case 9: return 72;
                case 6: return 29;
                case 7: return 71;
                case 8: return (r & 1) ? 30 : 31;
                case 11: return 33;
                case 12: return 37;
                case 14: return 70;
                default: return -1;
            }
        case kTileBusiness:
            if (t.linked) return -1;
            switch (t.businessType) {
                case 0: case 17: return 12;
                case 7: return 13;
                case 139: return 32;
                case 142: return 34;
                default: return -1;
            }
        case kTileCharity:
            return t.subKind == 1 ? ((r & 1) ? 23 : 24) : -1;
        case kTileMunicipal:
            if (t.subKind == 1) return 26;
            if (t.subKind == 5) return 28;
            if (t.subKind == 11) return (r & 1) ? 35 : 36;
            return -1;
        default:
            return -1;
    }
}

int CueTickStep() { return g_pCity ? g_pCity->m_TickStep : 1; }
