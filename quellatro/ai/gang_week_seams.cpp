// The lawyer's answers to the gang's weekly update until the lawyer's own class gives them: a
// gang's lawyer keeps his standing and charges nothing beyond his wage.
#include "people/gang_member.h"

int LawyerStandingFails(CGangMember*) { return 0; }
int32_t LawyerWeekFees(CGangMember*) { return 0; }
