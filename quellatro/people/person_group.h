// A person group: persons who move and act together, found by its id. The city owns the
// groups in one list; their members, steps and kinds come with the people code.
#pragma once

#include <cstdint>

class CPersonGroup {
public:
    virtual ~CPersonGroup() = default;
    int32_t m_Id = 0;
};

/// The id counter of person groups, reset when a city is constructed.
extern int32_t g_PersonGroupIdCounter;
