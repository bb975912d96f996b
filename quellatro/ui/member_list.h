// The member list window (type 3): the face of one of the player's lieutenants above a list box
// of all of them (at most eight). The map views open it and ask it which lieutenant is chosen.
#pragma once

#include <cstdint>

#include "ui/window.h"

class CGangster;
class CListBox;
class CPortrait;

class CMemberListWindow : public CWindow {
public:
    CMemberListWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CMemberListWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void Update() override;
    void Draw() override;
    void DragMove(int32_t mx, int32_t my) override;
    void ResetSurfaces(host::Window* mainWindow) override;
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    int32_t GetHelpTopic(int32_t hit) override { return hit == kHitClient || hit == kHitTitleBar ? 521 : 0; }

    /// The chosen lieutenant (its face drawn when the choice changed); null without any.
    CGangster* GetSelectedMember();
    void RefreshPortrait();
    void SelectMember(const CGangster* member);
    void ClearPortrait();
    void CheckCloseBox();

    int32_t ListIndex() const { return m_nListIndex; }
    int32_t MemberCount() const { return m_nMemberCount; }
    int32_t Empty() const { return m_bEmpty; }
    CListBox* List() const { return m_pList; }
    CPortrait* Portrait() const { return m_pPortrait; }

private:
    void ShowChoice();
    /// The listed lieutenant i is still one of the player's gang.
    bool StillMember(int32_t i) const;
    void CloseByBox();

    int32_t m_nListIndex = -1;
    int32_t m_nMemberCount = 0;
    CListBox* m_pList = nullptr;
    CGangster* m_apMembers[8] = {};
    SurfacePtr m_pPortraitSurface;
    CPortrait* m_pPortrait = nullptr;  ///< held from the game's face set
    int32_t m_bEmpty = 0;
    int32_t m_nLastShown = -1;
};
