// An informant (kind 36): one of the three persons who sell the gangs the names of their
// rivals' members. The city holds them in its list; their walk and trade come with the
// people code.
#pragma once

#include "map/people.h"

class CInformant : public CPerson {
public:
    CInformant() { m_Kind = 36; }
};
