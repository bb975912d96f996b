// The player's actions on the gang's people and property (game commands 1 to 20 and 23 to 47):
// the records they travel as, read back the same way on every machine, and the one world
// change of each, which the originator's local application and every other machine's remote
// application both run. The families' own files hold the changes: roster_actions.cpp,
// hire_actions.cpp, captive_actions.cpp, equipment_actions.cpp, building_actions.cpp and
// staff_actions.cpp.
#pragma once

#include <cstdint>
#include <vector>

class CGameScreen;
class CGangLeader;
class CGangMember;
class CLieutenant;
class CMapObject;

enum PersonActionId : int {
    kActSackTeamMember = 1,
    kActSackLieutenant = 2,
    kActKillLieutenant = 3,
    kActKillTeamMember = 4,
    kActDemote = 5,
    kActPromoteTeamMember = 6,
    kActReleaseTeamMember = 7,
    kActGiveHood = 8,
    kActPromoteHood = 9,
    kActMoveTeamMember = 10,
    kActLieutenantWage = 11,
    kActMemberWage = 12,
    kActSackHood = 13,
    kActKillHood = 14,
    kActHireForLieutenant = 15,
    kActHireAsLieutenant = 16,
    kActSackAccountant = 17,
    kActKillAccountant = 18,
    kActSackLawyer = 19,
    kActKillLawyer = 20,
    kActAssaultCaptive = 23,
    kActKillCaptive = 24,
    kActReleaseCaptive = 25,
    kActHireAsHood = 26,
    kActGiveItem = 27,
    kActTakeItem = 28,
    kActBuyItem = 29,
    kActSellItem = 30,
    kActGiveVehicle = 31,
    kActTakeVehicle = 32,
    kActBuyVehicle = 33,
    kActSellVehicle = 34,
    kActRunnerWage = 35,
    kActOpenSwitch = 36,
    kActFlagSwitch = 37,
    kActShutDown = 38,
    kActSellBusiness = 39,
    kActSackRunner = 40,
    kActTakeOver = 41,
    kActAccountantWage = 42,
    kActLawyerWage = 43,
    kActAccountantSwitch = 44,
    kActStance = 45,
    kActForgetCase = 46,
    kActHireAll = 47,
};

/// What a person action's record carries, by its shape: up to three objects (in the order the
/// shape lists its references), a 32-bit value (wage, price), a tile position and the bytes
/// (row or choice or flag, the second byte, the gang byte).
struct PersonActionArgs {
    CMapObject* ref[3] = {};
    int32_t value = 0;
    int32_t x = 0, y = 0;
    uint8_t byte0 = 0, byte1 = 0, gang = 0;
};

/// 1 for the ids of this family (1 to 20, 23 to 47).
bool IsPersonAction(int id);
/// The record of the id with its header's id written (the originator is the poster's): its
/// shape's length, the objects named by network kind and id, never by pointer.
std::vector<uint8_t> MakePersonActionRecord(int id, const PersonActionArgs& args);
/// Reads a record back: every reference resolved in this world. 0 when the record is shorter
/// than its shape or a reference names nothing here (the command is then skipped on every
/// machine alike).
int ReadPersonActionRecord(const uint8_t* record, uint32_t length, PersonActionArgs& out);
/// 1 when a peer playing `gang` (0..3) may post the record: its gang byte names that gang and
/// the actions on a gang's own people name none of another gang's.
int PersonActionIsTheGangs(const uint8_t* record, uint32_t length, int gang);
/// The world change of the id on this machine; the originator's screen, or null for another
/// machine's command (the refits then speak nothing). 1 when the world changed.
int ApplyPersonActionToWorld(int id, const PersonActionArgs& args, CGameScreen* originator);

// What every family shares.
/// The gang of a gang byte; null outside 0..3.
CGangLeader* GangOfByte(int gang);
/// The local player's gang number, 0 when the city has none.
uint8_t LocalGangByte();
/// The lieutenant's orders fitted again to his team: through the screen on this machine (it
/// speaks a refusal only for the originator), or straight on the order carriers without one.
void RefitLieutenant(CLieutenant* lieutenant, CGameScreen* originator);
/// The member leaves the gang, and every team of it that still lists him.
void SackGangMember(CGangLeader* gang, CGangMember* member);
/// The gang's side of the killing, and the victim dead and out of the world wherever he was
/// (a team member the gang only unlinks).
void KillGangMember(CGangLeader* gang, CGangMember* victim);
/// The highest wage the wage controls set.
inline constexpr int32_t kMostWage = 999;

// The world changes of the families, each called with its checked objects; 1 when applied.
int ApplyRosterAction(int id, const PersonActionArgs& a, CGameScreen* originator);
int ApplyHireAction(int id, const PersonActionArgs& a, CGameScreen* originator);
int ApplyCaptiveAction(int id, const PersonActionArgs& a, CGameScreen* originator);
int ApplyEquipmentAction(int id, const PersonActionArgs& a, CGameScreen* originator);
int ApplyBuildingAction(int id, const PersonActionArgs& a, CGameScreen* originator);
int ApplyStaffAction(int id, const PersonActionArgs& a, CGameScreen* originator);


/// The victims' samples: a killing, an assault that left the person alive, an assault that did
/// not; each in a female and a male voice (female first).
extern const char* const kVictimSamples[6];
enum VictimSample : int { kSampleDie = 0, kSampleAssault = 1, kSampleKillAssault = 2 };
/// Plays the victim's sample through the screen's speech slot, unless a sample plays there.
void PlayVictimSample(CGameScreen* screen, const CGangMember* victim, int which);
