// The review pages of the lieutenants screen: five lists the player steps through one item at a
// time in the page's detail box (the organisation's orders, last week's order events, each
// gang's departures and events, and the gang's captives), with the cursors and counts behind
// them. The screen set owns one.
#pragma once

#include <cstdint>
#include <vector>

/// One entry of a captive's sub-list: a person (by id) or a place.
struct CReviewTargetEntry {
    int32_t m_PersonId = -1;
    int32_t m_X = -1, m_Y = -1;
};

struct CReviewPages {
    /// View 0: the orders of the eight roster slots' teams, the accountant's tasks, the lawyer's
    /// orders.
    int32_t m_anOrderCounts[10] = {};
    int32_t m_nOrderTotal = 0;
    int32_t m_nOrderGroup = 10;
    int32_t m_nOrderIndex = 0;
    /// View 1: last week's order events and the spots of the event on show.
    int32_t m_nEventCount = 0, m_nEventCursor = 0;
    int32_t m_nSpotCount = 0, m_nSpotIndex = 0;
    /// Views 2 and 3, per gang 0..3.
    int32_t m_anDepartureCounts[4] = {}, m_anDepartureCursors[4] = {};
    int32_t m_nDepartureTotal = 0;
    int32_t m_anGangEventCounts[4] = {}, m_anGangEventCursors[4] = {};
    int32_t m_nGangEventTotal = 0;
    int32_t m_nGang = 0;
    /// View 4: the gang's captives; their sub-lists are built on demand and kept.
    int32_t m_nTargetCount = 0, m_nTargetCursor = 0;
    std::vector<std::vector<CReviewTargetEntry>> m_TargetEntries;
    std::vector<uint8_t> m_TargetEntriesBuilt;
    std::vector<int32_t> m_TargetEntryCursors;
    /// The view on show (-1 none).
    int32_t m_nView = -1;
};
