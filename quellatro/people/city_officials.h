// The city's officials who are persons of their own: the judges, the district attorneys and
// the mayor, as far as the city holds them (its lists, the mayor's pointer and the lookups by
// id). Their behaviour comes with the people code.
#pragma once

#include "map/people.h"

/// A judge (kind 21).
class CJudge : public CPerson {
public:
    CJudge() { m_Kind = 21; }
};

/// A district attorney (kind 22).
class CAttorney : public CPerson {
public:
    CAttorney() { m_Kind = 22; }
};

/// The mayor (kind 32); a lookup by id answers with his person part.
class CMayor : public CPerson {
public:
    CMayor() { m_Kind = 32; }
};
