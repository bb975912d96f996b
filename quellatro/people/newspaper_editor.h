// CNewspaperEditor (kind 35): a reporter who runs one of the city's papers. It covers a beat
// of city blocks from its office, keeps the crime events of its beat that make news as
// stories, most urgent first, sends its eight reporters to them and renews its staff each
// week; it also pulls the owners around its office towards its own hostility.
#pragma once

#include <cstdint>

#include "foundation/bit_grid.h"
#include "foundation/list.h"
#include "foundation/map_pos.h"
#include "people/city_officials.h"

class CCrimeEvent;
class CMapObject;

class CNewspaperEditor : public CReporter {
public:
    static constexpr int kStaff = 8;

    CNewspaperEditor();
    ~CNewspaperEditor() override;

    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Tick() override;
    void NewWeek() override;
    void ResolveReferences() override;

    /// Takes the event as a story when it lies in the beat, is not covered yet and its kind
    /// and state make news.
    void ConsiderCrimeEvent(CCrimeEvent* event);
    /// The editor or one of his reporters by id; null when none has it.
    CMapObject* FindById(int32_t id);
    /// -1 when a's story priority is below b's, 1 above, 0 equal.
    static int32_t CompareStories(CCrimeEvent* a, CCrimeEvent* b, void* context);
    /// The beat becomes quarter q of the block grid: 0 north-west, 1 north-east, 2 south-east,
    /// 3 south-west.
    void CoverQuarter(int q);
    /// The story priority of a crime kind; lower goes first.
    static int StoryPriority(int crimeKind);

    CList<CReporter> m_Reporters;  // owned
    CList<CCrimeEvent> m_Stories;  // not owned
    CBitGrid m_Beat{40, 32};
    CMapPos m_Office;
    uint8_t m_GangCounters[4] = {};

protected:
    CMapPos OfficePos() const override { return m_Office; }

private:
    /// Hires reporters at the office until the staff is full.
    void Hire();
    /// Sends the free reporters to the waiting stories.
    void Dispatch();
};
