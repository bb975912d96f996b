// The city view window (window type 6): a small movable window that follows one person through
// the city, centred on him, in the isometric picture of the renderer or a top-down picture of
// 20 x 20 pixel tiles. Its caption names him; for a member of the player's gang it adds an
// activity line and, on the right button, a panel of his skills. Title icons centre the main
// map on him, switch the view and give his commander three order commands. The window keeps
// the person's id and finds him again under the world lock each time it reads him, closing
// itself when he has left the world.
#pragma once

#include <cstdint>
#include <string>

#include "ui/window.h"

class CMapObject;
class CPerson;
class CGangster;

/// The rating (0..10) shown for a skill value 0..15.
int32_t SkillRating(int32_t value);
/// The bar of a rating in glyphs 142 (full) and 141 (half).
std::string SkillBar(int32_t rating);

class CCityViewWindow : public CWindow {
public:
    CCityViewWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CCityViewWindow() override;

    /// Starts following the person (the open-window list, when it creates or reuses the window).
    void SetPerson(CMapObject* person);

    void OnCreate(host::Window* mainWindow) override { (void)mainWindow; }
    void Update() override;
    void OnClose() override;
    void Draw() override;
    int32_t GetCursorForHit(int32_t hit) override;
    /// The view origin becomes (x rounded down to a multiple of 4, y), inside the view bounds.
    void ScrollTo(int32_t x, int32_t y) override;
    void Relayout() override;
    int32_t HitTest() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    void GetScrollOffset(int32_t* x, int32_t* y) override;
    int32_t GetHelpTopic(int32_t hit) override;
    void ResetClip() override;
    void ExcludeRegion(const CRegion* region) override;
    const CRegion* GetClipRegion() override { return &m_DrawRegion; }

    // Steps the operations above are made of ------------------------------------------------
    /// The followed person found again by his id; null when he has left the world. The caller
    /// holds WorldLock.
    CMapObject* ResolvePerson();
    /// Commander and command buttons from the followed person. The caller holds WorldLock.
    void UpdateCommandButtons();
    /// The turned flag and the view origin from the followed person's place. The caller holds
    /// WorldLock.
    void FollowStep();
    /// Closes as the close box does: click sound, close request, redraw, listener told.
    void CloseSelf();
    /// The caption prefix for the followed person: 141 or a blank.
    int32_t CaptionPrefix(CMapObject* person) const;
    /// Caption "%c%c. %s" from the prefix, the first name's initial and the surname.
    void SetPersonCaption(CMapObject* person);
    /// Describes the person's activity and makes the line for it.
    void BuildActivityLine(CMapObject* person);
    /// Makes the line's surface for the text it keeps, at the client width.
    void RenderActivityLine();
    void ReleaseActivityLine();
    void LayOutSkillPanel(CMapObject* person);
    void RenderSkillPanel();
    /// The skill rows shown for the person: 0, 1 (intelligence only) or 11.
    int32_t SkillRows(CMapObject* person) const;
    void DrawTopDown(int32_t ox, int32_t oy, int32_t w, int32_t h);
    /// The command record of commands 14-16: number, commander's kind and id (the pointer
    /// stays local: the wire carries no pointer).
    void IssueCommand(int32_t number);
    /// Centres the main map on the followed person.
    void CentreMainMap();

    // Fields, in the window's own order -----------------------------------------------------
    int32_t m_nViewA = 0, m_nViewB = 0;
    int32_t m_nTileW = 20, m_nTileH = 20;
    int32_t m_nMinA = 0, m_nMinB = 0, m_nMaxA = 0, m_nMaxB = 0;
    int32_t m_bTurned = 0;
    CMapObject* m_pPerson = nullptr;
    int32_t m_nViewMode = 0;  ///< 0 isometric, 1 top-down
    int32_t m_nTilesWide = 200, m_nTilesHigh = 160;
    CGangster* m_pCommander = nullptr;
    uint8_t m_abButtons[3] = {2, 2, 2};  ///< icons 2, 3, 4: 0 available, 1 active, 2 unavailable
    int32_t m_bCommandPending = 0;
    int32_t m_nHalfAcross = 0, m_nHalfDown = 0;
    SurfacePtr m_pActivitySurface;
    int32_t m_nActivityWidth = 0, m_nActivityHeight = 0;
    std::string m_ActivityText;
    CRegion m_DrawRegion;
    uint8_t m_bSkillsShown = 0;
    int32_t m_nBarX = 0;
    SurfacePtr m_pSkillSurface;
    int32_t m_nSkillWidth = 0, m_nSkillHeight = 0;
    uint8_t m_CaptionPrefix = ' ';
    /// The followed person's id, by which he is found again; -1 for none.
    int32_t m_nPersonId = -1;
    /// The map size in view units (blocks x 15).
    int32_t m_nMapW = 600, m_nMapH = 480;
    /// The commander's kind code and id, for the command records.
    int32_t m_nCommanderKind = 0, m_nCommanderId = -1;

private:
    int32_t m_nLastHit = -1;
    int32_t m_nSkillRows = 0;
    uint8_t m_SkillValues[11] = {};  ///< the values the panel shows, read under the world lock
};
