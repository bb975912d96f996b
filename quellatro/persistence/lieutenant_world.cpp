// World records of the target trackers a gang keeps: the same bytes as the saved game's, the
// places with the record and the target and its associates in the references pass.
#include "people/target_tracker.h"

int CTargetTracker::LoadWorld(CBuffer& s) { return Load(s); }
int CTargetTracker::SaveWorld(CBuffer& s) { return Save(s); }
int CTargetTracker::LoadWorldRefs(CBuffer& s) { return LoadRefs(s); }
int CTargetTracker::SaveWorldRefs(CBuffer& s) { return SaveRefs(s); }
