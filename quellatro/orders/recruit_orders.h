// The recruit order: the kind of person the team is to hire, its buttons and titles.
#pragma once

#include <cstdint>

/// "Recruit an accountant" (26), "Recruit a lawyer" (27), "Recruit a hood" (29); null for any
/// other kind.
const char* GetRecruitTitle(int32_t kind);
