// What the recruiting goals give the others: the hiring of a recruit into the gang.
#pragma once

class CGangLeader;
class CGangMember;

/// Takes the recruit out of the gang's candidates (and out of any other gang), brings him back
/// to life when he was already queued for deletion, makes him a member and takes his wage off
/// the budget; the caller puts him into his slot. The member.
CGangMember* HireCandidate(CGangLeader& gang, CGangMember* candidate);
