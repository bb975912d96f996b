#include "people/person_group.h"

int32_t g_PersonGroupIdCounter = 0;
