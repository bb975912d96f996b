// The actions on the persons the gang holds captive (ids 23 to 25): beating, killing and
// releasing one, each through the gang's target tracker on him.
#pragma once

class CGangLeader;
class CGangMember;
class CTargetTracker;

/// The gang's tracker on the captive; null when it holds none.
CTargetTracker* FindTrackerOn(CGangLeader* gang, const CGangMember* captive);
/// The best Fists and the best Intelligence of the lieutenants the gang's roster shows (its
/// first eight), which a beating brings to bear.
void BestAssaultSkills(CGangLeader* gang, int& fists, int& intelligence);
