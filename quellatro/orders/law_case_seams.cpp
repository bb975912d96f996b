// Stand-in for the lawyer's case list until the law's lawyer keeps one: the lawyer follows no
// cases, so there is nothing to forget.
#include "orders/person_actions.h"

// STANDIN
void LawyerForgetPerson(CGangMember*, CMapObject*) {}
