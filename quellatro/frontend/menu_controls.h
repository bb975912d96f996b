// The elements of a front-end page: the real controls laid over the background and the drawn
// items (portraits and sprites) that are not windows, with the colours each was made with.
#pragma once

#include <cstdint>
#include <memory>

#include "host/gdi.h"
#include "host/geometry.h"

namespace host {
class Window;
}
class CPortrait;
class CSpriteSet;

enum MenuControlKind : uint8_t {
    kMenuButton = 1,
    kMenuEdit = 2,
    kMenuListBox = 3,
    kMenuLabel = 4,
    kMenuScrollBar = 5,
    kMenuUpDown = 6,
    kMenuCheckBox = 7,
    kMenuComboBox = 8,
    kMenuPortrait = 9,
    kMenuSprite = 10,
};

/// A colour that is none (for the background: transparent).
inline constexpr host::ColorRef kNoColour = 0xFFFFFFFF;
/// The colours of the menus' buttons and of their white texts.
inline constexpr host::ColorRef kMenuButtonText = host::rgb(0, 0, 0);
inline constexpr host::ColorRef kMenuButtonHighlight = host::rgb(230, 230, 230);
inline constexpr host::ColorRef kMenuButtonShadow = host::rgb(220, 220, 220);
inline constexpr host::ColorRef kMenuButtonFrame = host::rgb(10, 10, 10);
inline constexpr host::ColorRef kMenuWhite = host::rgb(255, 255, 255);
inline constexpr host::ColorRef kMenuBlack = host::rgb(0, 0, 0);
/// Enables or disables a control; nothing for none.
void EnableControl(host::Window* control, bool enable);
/// The child identifier of every control: the front end tells them apart by handle only.
inline constexpr int32_t kMenuControlId = 5000;

/// One element of the page's element list.
struct MenuControl {
    MenuControl();
    ~MenuControl();
    MenuControl(const MenuControl&) = delete;
    MenuControl& operator=(const MenuControl&) = delete;

    uint8_t m_Kind = 0;
    /// The control's window (kinds 1 to 8) or the item id (kinds 9 and 10).
    uintptr_t m_Handle = 0;
    uint8_t m_TextIndex = 0;
    host::ColorRef m_TextColour = kNoColour;
    uint8_t m_BackgroundIndex = 0;
    host::ColorRef m_BackgroundColour = kNoColour;
    uint8_t m_HighlightIndex = 0;
    host::ColorRef m_HighlightColour = kNoColour;
    uint8_t m_ShadowIndex = 0;
    host::ColorRef m_ShadowColour = kNoColour;
    uint8_t m_FrameIndex = 0;
    host::ColorRef m_FrameColour = kNoColour;
    host::Font* m_pFont = nullptr;  // the front end's
    std::unique_ptr<host::Brush> m_pBrush;
    char* m_pAllowedChars = nullptr;  // heap text, owned; null accepts all
    int32_t m_PressedFrame = -1;
    int32_t m_NormalFrame = -1;  // a sprite item's sprite number
    int32_t m_DisabledFrame = -1;
    CPortrait* m_pPortrait = nullptr;  // one reference held
    host::Rect m_Rect;
    CSpriteSet* m_pSpriteSet = nullptr;  // not owned

    host::Window* Window() const { return reinterpret_cast<host::Window*>(m_Handle); }
};
