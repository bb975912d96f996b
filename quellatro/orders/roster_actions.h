// The roster's person actions (ids 1 to 12): sacking, killing, demoting and promoting the
// lieutenants and their team members, moving hoods between teams and setting their wages.
#pragma once

class CGangLeader;
class CGangMember;
class CLieutenant;

// The lieutenant's team as the gang and the roster keep it, in one place for the gang's own
// lieutenant to take over.
/// The member joins the team (once) with the lieutenant as his team leader.
void JoinTeam(CLieutenant* lieutenant, CGangMember* member);
/// The member leaves the team; 1 when he was in it.
int LeaveTeam(CLieutenant* lieutenant, CGangMember* member);
bool InTeam(CLieutenant* lieutenant, const CGangMember* member);
/// The lieutenant's gang when he is one of its lieutenants; null otherwise.
CGangLeader* LieutenantGang(CLieutenant* lieutenant);
/// A member of the gang made its lieutenant in a new object of the same id, at the end of the
/// gang's lieutenant list, paid what a lieutenant asks; the old object leaves the world.
CLieutenant* MakeLieutenantFrom(CGangLeader* gang, CGangMember* member);
/// The lieutenant's team back among the gang's hoods and he a hood again (a new object of
/// the same id, put on the free hoods); the old object leaves the world.
CGangMember* DemoteLieutenant(CGangLeader* gang, CLieutenant* lieutenant);
