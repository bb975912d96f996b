// The gang's membership actions (ids 13 to 20, 26 and 47): sacking and killing the free hoods,
// the accountant and the lawyer, and hiring the week's recruits as team hoods, lieutenants,
// free hoods, accountant or lawyer.
#pragma once

class CGameScreen;
class CGangLeader;
class CGangMember;

/// A recruit of kind 26 or 27 takes the accountant's or the lawyer's place, the one in it
/// leaving the gang first (and, on the originator, the target picker's lists). 0 for any other
/// kind.
int HireAsStaff(CGangLeader* gang, CGangMember* recruit, CGameScreen* originator);
