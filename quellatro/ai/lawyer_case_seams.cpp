// Stand-ins for the lawyer's case list until the lawyer keeps one: no cases to review.
#include "ai/goals_assets.h"

std::vector<CPerson*> LawyerCasePersons(CGangMember*) { return {}; }

void LawyerForgetPerson(CGangMember*, CPerson*) {}
