// Small stand-ins for the overview and small map windows (types 0 and 1): a
// framed window with the view centre, the view flags and the clip region the window manager
// cuts the windows above out of. The map views replace them.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framed_window.h"

class CMapWindowBase : public CFramedWindow {
public:
    CMapWindowBase(int32_t x, int32_t y, int32_t width, int32_t height);
    void Draw() override;
    void CentreOn(int32_t x, int32_t y, int32_t flag) override;
    void GetScrollOffset(int32_t* x, int32_t* y) override;
    void ResetClip() override;
    void ExcludeRegion(const CRegion* region) override;
    const CRegion* GetClipRegion() override { return &m_ClipRegion; }
    /// A view message: word 0 the operation, word 1 the bits. Bit 23 clears the given bits
    /// (all bits: every flag); bit 0 sets them. Bit 14 asks for the view flags (answered in
    /// word 1), bit 27 whether fit mode is on (answered as bit 25 of word 0).
    void SetViewFlags(uint32_t* message);
    /// Switches one view flag (the window's own toggle of that view).
    void ToggleViewFlag(uint32_t bit) { m_ViewFlags ^= bit; }

    uint32_t m_ViewFlags = 0;
    uint8_t m_bFitMode = 0;
    int32_t m_CentreX = 0, m_CentreY = 0;
    CRegion m_ClipRegion;
};

class COverviewMapWindow : public CMapWindowBase {
public:
    using CMapWindowBase::CMapWindowBase;
};
class CSmallMapWindow : public CMapWindowBase {
public:
    using CMapWindowBase::CMapWindowBase;
};

