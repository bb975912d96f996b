// What the asset goals share with their tests and with the lawyer: the wage review's table
// and the lawyer's case list as the review of cases reads it.
#pragma once

#include <vector>

class CGangMember;
class CPerson;

enum ReviewAction { kReviewNothing, kReviewRelease, kReviewRemove, kReviewKill };

/// What the wage review does to a gangster who runs a business, by the rate (in percent) he
/// kept back of his takings and the gang's level.
ReviewAction ReviewWagesAction(int rate, int level);

/// The persons of the lawyer's case list (his payroll), in list order.
std::vector<CPerson*> LawyerCasePersons(CGangMember* lawyer);

