// What the officials and law goals share with the goal table and their tests: the charity a
// gang gives to and the court cases as the planner reads them.
#pragma once

#include "ai/goals_business.h"

class CGangLeader;
class CMapTile;
class CWeeklyCase;

/// The charity building the gang gives to: among those with a street in front whose
/// surroundings (5 blocks each way) hold some of the gang's territory and average a district
/// byte below 192, the one with the least territory around it (the first found of equals).
CMapTile* FindDonationSite(CGangLeader& gang);
/// 2 when the case is heading for a guilty verdict; 1 when it is not (or its event is gone),
/// 3 when it will not come to trial. Gives the event an attorney when it has none.
int TrialOutlook(CWeeklyCase* c);
/// The byte that marks a case some gang's "A Case" goal works on.
int CaseLink(const CWeeklyCase* c);
void SetCaseLink(CWeeklyCase* c, int on);

/// The handler of one of the officials and law goal types; null for the others.
GoalHandlerFn OfficialsGoalHandler(int type);
