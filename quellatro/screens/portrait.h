// A composed portrait: a person's face features, a costume drawn from the lists of the
// person's portrait category and random choices among the costume's parts, layered from the
// face set's part files onto a surface of the set's portrait size. The draws come from a
// generator of the portrait's own, reseeded from the person's id (and the city's portrait
// seed), so the same person always looks the same. Three variants: standard, the newspaper's
// (no back layer, in newspaper tones) and the menu's (translated through a colour table and
// drawn by a plain copy). Interface thread only.
#pragma once

#include <cstdint>

#include "host/geometry.h"
#include "shell/display_device.h"

class CEntity;
class CFaceSet;
class CSpriteSet;
namespace host {
class Window;
}

inline constexpr int kMaxCostumeParts = 20;

/// The composition's own linear congruential generator.
class CPortraitRandom {
public:
    explicit CPortraitRandom(uint32_t seed) : m_State(seed) {}
    /// 0..32767.
    int32_t Next() {
        m_State = m_State * 214013u + 2531011u;
        return static_cast<int32_t>((m_State >> 16) & 0x7FFF);
    }

private:
    uint32_t m_State;
};

/// The palette index each index becomes in the newspaper's tones: the display device's fixed
/// remap table, which CDisplayDevice::RemapSurface applies.
inline constexpr const uint8_t (&NewspaperToneTable)[256] = DisplayRemapTable;

/// The portrait category of a person (which costume list dresses it); -1 for none.
int32_t PortraitCategory(const CEntity* person, bool newspaper);
/// The category a person without one is dressed by: plain clothes.
inline constexpr int32_t kDefaultPortraitCategory = 6;

class CPortrait {
public:
    enum : uint8_t { kNewspaper = 1, kMenu = 2 };

    CPortrait() = default;
    ~CPortrait();
    CPortrait(const CPortrait&) = delete;
    CPortrait& operator=(const CPortrait&) = delete;

    void Compose(host::Window* mainWindow, CEntity* person, CFaceSet* set);
    void ComposeNewspaper(host::Window* mainWindow, CEntity* person, CFaceSet* set);
    void ComposeBitmap(CEntity* person, CFaceSet* set, const uint8_t* colourTable);
    /// Draws at (x, y) of the surface (null: the back buffer), clipped; a menu portrait is
    /// copied whole to the visible surface.
    int32_t Draw(host::Surface* surface, int32_t x, int32_t y, const host::Rect& clip);
    CSpriteSet* GetSprite() const { return m_pSprite; }
    /// After a display change: the same picture again from the stored choices; returns 0.
    int32_t Rebuild(host::Window* mainWindow, const uint8_t* colourTable);
    void Free();

    /// Who it shows, the newest requester; never followed here (the person may be gone):
    /// requests are matched by the id kept at composition.
    CEntity* m_pPerson = nullptr;
    int32_t m_nPersonId = 0;
    uint8_t m_nReferences = 0;
    uint8_t m_bFlags = 0;
    CSpriteSet* m_pSprite = nullptr;  // owned
    uint8_t m_nHead = 0, m_nHair = 0, m_nEyes = 0, m_nNose = 0, m_nMouth = 0;
    int32_t m_nCostume = -1;
    int32_t m_anRandomChoices[kMaxCostumeParts] = {};
    int32_t m_anFixedChoices[kMaxCostumeParts] = {};
    CFaceSet* m_pFaceSet = nullptr;
    SurfacePtr m_pSurface;

private:
    void Choose(CEntity* person, CFaceSet* set, uint32_t seed, bool newspaper);
    /// Choose, layer and present, by the variant in the flags.
    void ComposeWith(CEntity* person, CFaceSet* set, uint32_t seed, const uint8_t* colourTable);
    /// The layers into a canvas of the portrait's size, cleared to 0 first.
    void Layer(uint8_t* canvas, bool backLayer) const;
    /// Makes the surface and the sprite from the canvas.
    void Present(uint8_t* canvas, const uint8_t* colourTable);
};
