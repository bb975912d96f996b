// The page's elements: creating the controls and drawn items, the element list, the scroll-bar
// steps and the colours the main window answers for each control.
#include <cstdlib>
#include <cstring>

#include "frontend/front_end.h"
#include "frontend/menu_procs.h"
#include "host/controls.h"
#include "screens/face_set.h"
#include "screens/portrait.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

// Keeps the elements of the current page in one list, m_Elements, which holds child windows and
// windowless drawn items side by side. The Create functions go through AddControl and then fill in
// colours, font, brush or frames; AddPortrait and AddSprite add items whose handle is a number
// instead of a window. DestroyElement and ClearElements take elements out of the list before
// Release gives up what they hold. While the page is up, the draw functions pick items by kind,
// and the OnCtlColor functions look up the element behind a window to answer with its colours and
// brush.
constexpr host::Rect kScreen{0, 0, 640, 480};

// The copy comes from malloc and belongs to the caller, here the element, which gives it back with
// free. A null text stays null, and so does the result when memory runs out.
char* CopyChars(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

// The item's rectangle meets the given one (both edges included, as the paint asks).
bool Meets(const host::Rect& item, const host::Rect& given) {
    // Touching edges count: an item whose right edge is 64 meets a rectangle whose left edge is
    // 64.
    return given.right >= item.left && item.right >= given.left && item.bottom >= given.top &&
           given.bottom >= item.top;
}

}  // namespace

MenuControl::MenuControl() = default;
// Release sets the pointer to null after freeing it, so this frees something only for an element
// that goes without having been released.
MenuControl::~MenuControl() {
    std::free(m_pAllowedChars);
}

// No colour is stored as index 0, which may also be the index of a real colour. Code that must
// tell the two apart has to test the colour field against kNoColour, not the index.
void CFrontEnd::TakeColour(host::ColorRef colour, host::ColorRef& field, uint8_t& index) const {
    field = colour;
    index = colour == kNoColour ? 0 : NearestColour(colour);
}

// An element is added even when no window could be made; its handle is then 0 and the callers must
// be ready for a null window. The returned pointer stays valid while the list grows, because the
// list holds unique_ptrs and moves only those.
MenuControl* CFrontEnd::AddControl(uint8_t kind, MenuClass cls, host::ControlClass hostClass, uint32_t style,
                                   uint32_t exStyle, const char* text, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
    host::ControlDesc desc;
    desc.cls = hostClass;
    desc.text = text ? text : "";
    desc.style = host::style::kChild | host::style::kVisible | style;
    desc.exStyle = exStyle;
    // The rectangle takes edges, not sizes: x 224, y 87, width 192 and height 24 become 224, 87,
    // 416, 111.
    desc.rect = host::Rect{x, y, x + width, y + height};
    // The controls share one id, so a command handler can tell them apart only by their window
    // pointer, as the page handlers do.
    desc.id = kMenuControlId;
    host::Window* window = m_pMainWindow ? host::createControl(*m_pMainWindow, desc) : nullptr;
    // The replaced procedure is kept per menu class, not per control, and each new control
    // overwrites its class's slot. This relies on the controls of a class starting out with the
    // same procedure. Passing kMenuClassCount leaves the control with its own procedure.
    if (window && cls != kMenuClassCount)
        m_SavedClassProcs[cls] = host::setWindowProc(*window, MenuProcedure(cls));
    auto element = std::make_unique<MenuControl>();
    element->m_Kind = kind;
    // The window pointer itself serves as the key by which FindElement and DestroyElement find the
    // element again.
    element->m_Handle = reinterpret_cast<uintptr_t>(window);
    m_Elements.push_back(std::move(element));
    return m_Elements.back().get();
}

// Owner-drawn buttons do not paint themselves: the parent is asked to, and the colours, font and
// frames stored here are what it has to go by. The pressed frame keeps its default.
host::Window* CFrontEnd::CreateButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                      host::ColorRef textColour, host::ColorRef highlight, host::ColorRef shadow,
                                      host::ColorRef frameColour, host::Font* font, int32_t normalFrame,
                                      int32_t disabledFrame) {
    MenuControl* e = AddControl(kMenuButton, kClassButton, host::ControlClass::Button, host::style::kBsOwnerDraw, 0,
                                text, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(highlight, e->m_HighlightColour, e->m_HighlightIndex);
    TakeColour(shadow, e->m_ShadowColour, e->m_ShadowIndex);
    TakeColour(frameColour, e->m_FrameColour, e->m_FrameIndex);
    e->m_pFont = font;
    e->m_NormalFrame = normalFrame;
    e->m_DisabledFrame = disabledFrame;
    return e->Window();
}

// The one button variant here that takes a background colour, and it sets no frames. The clipping
// styles keep its painting out of sibling and child windows.
host::Window* CFrontEnd::CreateSwatchButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                            host::ColorRef textColour, host::ColorRef background,
                                            host::ColorRef highlight, host::ColorRef shadow,
                                            host::ColorRef frameColour, host::Font* font) {
    MenuControl* e = AddControl(kMenuButton, kClassButton, host::ControlClass::Button,
                                host::style::kBsOwnerDraw | host::style::kClipSiblings | host::style::kClipChildren, 0,
                                text, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    TakeColour(highlight, e->m_HighlightColour, e->m_HighlightIndex);
    TakeColour(shadow, e->m_ShadowColour, e->m_ShadowIndex);
    TakeColour(frameColour, e->m_FrameColour, e->m_FrameIndex);
    e->m_pFont = font;
    return e->Window();
}

// Takes no disabled frame, which therefore keeps its default; otherwise it is set up like
// CreateButton.
host::Window* CFrontEnd::CreateFrameButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                           host::ColorRef textColour, host::ColorRef highlight, host::ColorRef shadow,
                                           host::ColorRef frameColour, host::Font* font, int32_t normalFrame) {
    MenuControl* e = AddControl(kMenuButton, kClassButton, host::ControlClass::Button, host::style::kBsOwnerDraw, 0,
                                text, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(highlight, e->m_HighlightColour, e->m_HighlightIndex);
    TakeColour(shadow, e->m_ShadowColour, e->m_ShadowIndex);
    TakeColour(frameColour, e->m_FrameColour, e->m_FrameIndex);
    e->m_pFont = font;
    e->m_NormalFrame = normalFrame;
    return e->Window();
}

// Takes separate frames for the normal, pressed and disabled states, and leaves the highlight,
// shadow and frame colours at their defaults.
host::Window* CFrontEnd::CreateSpriteButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                            host::ColorRef textColour, host::Font* font, int32_t normalFrame,
                                            int32_t pressedFrame, int32_t disabledFrame) {
    MenuControl* e = AddControl(kMenuButton, kClassButton, host::ControlClass::Button, host::style::kBsOwnerDraw, 0,
                                text, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    e->m_pFont = font;
    e->m_NormalFrame = normalFrame;
    e->m_PressedFrame = pressedFrame;
    e->m_DisabledFrame = disabledFrame;
    return e->Window();
}

host::Window* CFrontEnd::CreateEdit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lengthLimit,
                                    const char* initialText, host::ColorRef textColour, host::ColorRef background,
                                    host::Font* font, const char* allowedChars) {
    // No border, one line, no horizontal scrolling: the text never grows past the field.
    MenuControl* e =
        AddControl(kMenuEdit, kClassEdit, host::ControlClass::Edit, 0, 0, initialText, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pFont = font;
    // OnCtlColorEdit hands this brush out without giving it away, so the element has to keep it
    // for as long as the field can be painted.
    e->m_pBrush = CreateColourBrush(background);
    // Copied, so the caller's text need not outlive the call.
    e->m_pAllowedChars = CopyChars(allowedChars);
    if (host::Window* w = e->Window())
        host::sendMessage(*w, host::msg::kEmLimitText, static_cast<uintptr_t>(lengthLimit), 0);
    return e->Window();
}

// The notify style makes the list report selections and double clicks to its parent. The load
// pages depend on that: there notification 1 shows a game's description and 2 loads it.
host::Window* CFrontEnd::CreateListBox(int32_t x, int32_t y, int32_t width, int32_t height,
                                       host::ColorRef textColour, host::ColorRef background, host::Font* font) {
    MenuControl* e = AddControl(kMenuListBox, kClassListBox, host::ControlClass::ListBox,
                                host::style::kLbsNotify | host::style::kVScroll, 0, "", x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pFont = font;
    e->m_pBrush = CreateColourBrush(background);
    return e->Window();
}

// With kNoColour as background the window gets the transparent style and OnCtlColorStatic sets the
// transparent text mode, so the page picture shows through. Both are needed for that.
host::Window* CFrontEnd::CreateLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                     host::ColorRef textColour, host::ColorRef background, host::Font* font) {
    MenuControl* e = AddControl(kMenuLabel, kClassStatic, host::ControlClass::Static, host::style::kSsLeft,
                                background == kNoColour ? host::style::kExTransparent : 0, text, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pFont = font;
    return e->Window();
}

// Differs from CreateLabel only in the alignment. The text is centred within the width, so x 200
// with width 240 centres it on 320.
host::Window* CFrontEnd::CreateCentredLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                            host::ColorRef textColour, host::ColorRef background, host::Font* font) {
    MenuControl* e = AddControl(kMenuLabel, kClassStatic, host::ControlClass::Static, host::style::kSsCenter,
                                background == kNoColour ? host::style::kExTransparent : 0, text, x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pFont = font;
    return e->Window();
}

// No range or position is set here. The caller has to send them, because OnScroll reads its upper
// limit back from the control.
host::Window* CFrontEnd::CreateScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t vertical,
                                         host::ColorRef background) {
    MenuControl* e = AddControl(kMenuScrollBar, kClassScrollBar, host::ControlClass::ScrollBar,
                                vertical ? host::style::kSbsVert : host::style::kSbsHorz, 0, "", x, y, width, height);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pBrush = CreateColourBrush(background);
    return e->Window();
}

host::Window* CFrontEnd::CreateUpDown(int32_t x, int32_t y, int32_t width, int32_t height, int32_t vertical,
                                      int32_t lower, int32_t upper, int32_t position, host::Window* buddy) {
    uint32_t style = vertical ? 0 : host::style::kUdsHorz;
    // With this style the control writes its position as text into the buddy window.
    if (buddy) style |= host::style::kUdsSetBuddyInt;
    MenuControl* e =
        AddControl(kMenuUpDown, kMenuClassCount, host::ControlClass::UpDown, style, 0, "", x, y, width, height);
    if (host::Window* w = e->Window()) {
        // Both limits travel in one value, the upper in the low 16 bits and the lower in the high
        // 16 bits: 1 to 4 is sent as 0x00010004. Limits must therefore fit in 16 bits.
        host::sendMessage(*w, host::msg::kUdmSetRange, 0,
                          static_cast<intptr_t>((upper & 0xFFFF) | (static_cast<uint32_t>(lower & 0xFFFF) << 16)));
        host::sendMessage(*w, host::msg::kUdmSetPos, 0, position & 0xFFFF);
        if (buddy) host::sendMessage(*w, host::msg::kUdmSetBuddy, reinterpret_cast<uintptr_t>(buddy), 0);
    }
    return e->Window();
}

// This check box style only reports a click and does not change its own mark, so whoever handles
// the command has to set or clear it.
host::Window* CFrontEnd::CreateCheckBox(int32_t x, int32_t y, int32_t width, int32_t height,
                                        host::ColorRef background) {
    MenuControl* e = AddControl(kMenuCheckBox, kClassCheckBox, host::ControlClass::Button, host::style::kBsCheckBox,
                                0, "", x, y, width, height);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pBrush = CreateColourBrush(background);
    return e->Window();
}

host::Window* CFrontEnd::CreateComboBox(int32_t x, int32_t y, int32_t width, int32_t height,
                                        host::ColorRef textColour, host::ColorRef background, host::Font* font) {
    MenuControl* e = AddControl(kMenuComboBox, kClassComboBox, host::ControlClass::ComboBox,
                                host::style::kCbsDropDownList | host::style::kVScroll, 0, "", x, y, width, height);
    TakeColour(textColour, e->m_TextColour, e->m_TextIndex);
    TakeColour(background, e->m_BackgroundColour, e->m_BackgroundIndex);
    e->m_pFont = font;
    e->m_pBrush = CreateColourBrush(background);
    // The other Create functions only store the font in the element. Here the control is told as
    // well, so that the parts it draws by itself use it.
    if (host::Window* w = e->Window()) host::sendMessage(*w, host::msg::kSetFont, reinterpret_cast<uintptr_t>(font), 0);
    return e->Window();
}

// ---- drawn items ----

int32_t CFrontEnd::AddPortrait(CEntity* person, int32_t x, int32_t y) {
    // Without a face set the element is still added, with a null portrait, so that the caller gets
    // an id it can remove later; DrawPortraits and Release both allow for the null.
    CPortrait* portrait = m_pFaceSet ? m_pFaceSet->AcquireBitmapPortrait(person, m_RemapTable.data()) : nullptr;
    // Portraits and sprites draw their ids from the same counter, so an id names one item whatever
    // its kind.
    const int32_t id = ++m_NextItemId;
    auto element = std::make_unique<MenuControl>();
    element->m_Kind = kMenuPortrait;
    element->m_Handle = static_cast<uintptr_t>(id);
    element->m_pPortrait = portrait;
    element->m_Rect = host::Rect{x, y, x + 64, y + 64};
    const host::Rect rect = element->m_Rect;
    m_Elements.push_back(std::move(element));
    // Nothing is drawn yet: marking the area leaves the drawing to the next paint.
    if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, &rect, false);
    return id;
}

int32_t CFrontEnd::AddSprite(CSpriteSet* spriteSet, int32_t spriteNumber, int32_t x, int32_t y) {
    const int32_t id = ++m_NextItemId;
    auto element = std::make_unique<MenuControl>();
    element->m_Kind = kMenuSprite;
    element->m_Handle = static_cast<uintptr_t>(id);
    // The sprite set is only borrowed. Release does not free it, so it must outlive the element.
    element->m_pSpriteSet = spriteSet;
    element->m_NormalFrame = spriteNumber;
    // A null set gives width and height 0; DrawSprites then passes over the item.
    const int16_t w = static_cast<int16_t>(spriteSet ? spriteSet->GetWidth(spriteNumber) : 0);
    const int16_t h = static_cast<int16_t>(spriteSet ? spriteSet->GetHeight(spriteNumber) : 0);
    element->m_Rect = host::Rect{x, y, x + w, y + h};
    const host::Rect rect = element->m_Rect;
    m_Elements.push_back(std::move(element));
    if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, &rect, false);
    return id;
}

// The kind is not checked, here or in RemoveSprite: the id alone decides, and one that is no
// longer in the list does nothing.
void CFrontEnd::RemovePortrait(int32_t itemId) {
    DestroyElement(static_cast<uintptr_t>(itemId));
}

void CFrontEnd::RemoveSprite(int32_t itemId) {
    DestroyElement(static_cast<uintptr_t>(itemId));
}

// The given rectangle only selects the portraits. Each one that it touches is drawn whole, clipped
// to the 640 by 480 screen and not to the rectangle.
void CFrontEnd::DrawPortraits(const host::Rect& rect) {
    for (const auto& e : m_Elements) {
        if (e->m_Kind != kMenuPortrait || !Meets(e->m_Rect, rect) || !e->m_pPortrait) continue;
        // Waiting for the blank before each portrait keeps the change from showing half drawn, at
        // the price of up to one screen refresh per portrait.
        if (g_pDisplayDevice) g_pDisplayDevice->WaitVerticalBlank();
        e->m_pPortrait->Draw(nullptr, e->m_Rect.left, e->m_Rect.top, kScreen);
    }
}

// Sprites are drawn in list order, so where two overlap the one added later lies on top.
void CFrontEnd::DrawSprites(const host::Rect& rect) {
    for (const auto& e : m_Elements)
        if (e->m_Kind == kMenuSprite && Meets(e->m_Rect, rect) && e->m_pSpriteSet)
            e->m_pSpriteSet->DrawClipped(e->m_Rect.left, e->m_Rect.top, e->m_NormalFrame, kScreen);
}

// ---- the element list ----

MenuControl* CFrontEnd::FindElement(uintptr_t value) {
    for (const auto& e : m_Elements)
        if (e->m_Handle == value) return e.get();
    return nullptr;
}

// Returns the first combo box in the list. With several on one page, they need the same colours
// for their drop-down lists to look right.
MenuControl* CFrontEnd::FindComboBox() {
    for (const auto& e : m_Elements)
        if (e->m_Kind == kMenuComboBox) return e.get();
    return nullptr;
}

// Expects an element that is already out of m_Elements. Destroying a window can send messages back
// into this class, and a lookup must not find an element that is half released.
void CFrontEnd::Release(MenuControl& e) {
    switch (e.m_Kind) {
        case kMenuPortrait:
            // A portrait goes back to the face set it was acquired from, so the elements must be
            // released while the face set still exists.
            if (e.m_pPortrait && m_pFaceSet) m_pFaceSet->ReleasePortrait(e.m_pPortrait);
            e.m_pPortrait = nullptr;
            // True asks for the background to be erased, which removes the picture of the item
            // from the page.
            if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, &e.m_Rect, true);
            break;
        case kMenuSprite:
            if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, &e.m_Rect, true);
            break;
        default:
            e.m_pBrush.reset();
            std::free(e.m_pAllowedChars);
            e.m_pAllowedChars = nullptr;
            if (host::Window* w = e.Window()) host::destroyWindow(w);
            break;
    }
}

void CFrontEnd::DestroyElement(uintptr_t value) {
    for (auto it = m_Elements.begin(); it != m_Elements.end(); ++it) {
        if ((*it)->m_Handle != value) continue;
        // The element is moved out and its place erased before Release runs. Erasing ends the use
        // of the iterator, hence the return straight afterwards.
        std::unique_ptr<MenuControl> element = std::move(*it);
        m_Elements.erase(it);
        Release(*element);
        return;
    }
}

void CFrontEnd::ClearElements() {
    // Swapping empties m_Elements at once, so messages sent while windows are destroyed find no
    // elements. Should one of them add an element, it goes into the fresh list and not into the
    // one being walked.
    std::vector<std::unique_ptr<MenuControl>> old;
    old.swap(m_Elements);
    for (auto& e : old) Release(*e);
}

void CFrontEnd::InvalidateElements() {
    for (const auto& e : m_Elements) {
        // Drawn items have no window, so their area of the main window is marked instead, with
        // erasing. Controls are marked whole without erasing, and windows that no longer exist are
        // passed over.
        if (e->m_Kind == kMenuPortrait || e->m_Kind == kMenuSprite) {
            if (m_pMainWindow) host::invalidateRect(*m_pMainWindow, &e->m_Rect, true);
        } else if (host::Window* w = e->Window(); w && host::isWindow(w)) {
            host::invalidateRect(*w, nullptr, false);
        }
    }
}

// ---- the main window's messages for the controls ----

intptr_t CFrontEnd::OnScroll(int request, int16_t thumb, host::Window* scrollBar) {
    // The answer is 1 on every path, also when the scroll bar is gone.
    if (!scrollBar || !host::isWindow(scrollBar)) return 1;
    int32_t minimum = 0, maximum = 0;
    host::sendMessage(*scrollBar, host::msg::kSbmGetRange, reinterpret_cast<uintptr_t>(&minimum),
                      reinterpret_cast<intptr_t>(&maximum));
    int32_t position = static_cast<int32_t>(host::sendMessage(*scrollBar, host::msg::kSbmGetPos, 0, 0));
    switch (request) {
        case 0:  // line up
        case 2:  // page up: the same single step, and never below 0 whatever the range says
            if (position > 0) --position;
            break;
        case 1:  // line down
        case 3:
            // A bar that stands at its maximum stays there: with maximum 10, position 9 moves to
            // 10 and 10 remains 10.
            if (position < maximum) ++position;
            break;
        case 4:  // thumb position
        case 5:  // thumb track
            // The thumb's place comes with the message as a signed 16-bit number, so a drag can
            // report at most 32767.
            position = thumb;
            break;
        default:
            break;
    }
    // The last argument asks the bar to redraw itself at the new position.
    host::sendMessage(*scrollBar, host::msg::kSbmSetPos, static_cast<uintptr_t>(position), 1);
    // The scroll is passed on as an ordinary command with notification 0 and the bar as its
    // control. The position has been set by then, so a handler can read the new value from the
    // bar.
    if (host::Window* parent = host::parentWindow(*scrollBar))
        host::sendMessage(*parent, host::msg::kCommand, 0, reinterpret_cast<intptr_t>(scrollBar));
    return 1;
}

namespace {

host::DeviceContext& Context(uintptr_t dc) {
    return *reinterpret_cast<host::DeviceContext*>(dc);
}

// The answer for controls that are unknown here or meant to be see-through: a hollow brush paints
// nothing and leaves what lies behind.
intptr_t Hollow() {
    return reinterpret_cast<intptr_t>(host::hollowBrush());
}

// The element keeps the brush; the window only borrows it for painting and must not delete it.
intptr_t BrushOf(const MenuControl& e) {
    return reinterpret_cast<intptr_t>(e.m_pBrush.get());
}

// Leaves the background mode alone, so each caller has to choose opaque or transparent itself.
void SetColours(host::DeviceContext& dc, const MenuControl& e) {
    host::setBkColor(dc, e.m_BackgroundColour);
    host::setTextColor(dc, e.m_TextColour);
}

}  // namespace

// The background colour fills behind the letters and the returned brush fills the rest of the
// field, so both must come from the same element to match.
intptr_t CFrontEnd::OnCtlColorEdit(uintptr_t deviceContext, host::Window* control) {
    MenuControl* e = FindElement(control);
    // A combo box's own edit belongs to no element: its combo's colours serve.
    if (!e && control) e = FindElement(host::parentWindow(*control));
    // The lookup through the parent can end at an element of another kind, so the kind is tested
    // after both attempts.
    if (!e || (e->m_Kind != kMenuEdit && e->m_Kind != kMenuComboBox)) return Hollow();
    host::DeviceContext& dc = Context(deviceContext);
    SetColours(dc, *e);
    if (e->m_BackgroundColour != kNoColour) {
        host::setBkMode(dc, host::BkMode::Opaque);
        return BrushOf(*e);
    }
    host::setBkMode(dc, host::BkMode::Transparent);
    return Hollow();
}

intptr_t CFrontEnd::OnCtlColorListBox(uintptr_t deviceContext, host::Window* control) {
    MenuControl* e = FindElement(control);
    // A drop-down list belongs to no element: the first combo box's colours serve.
    if (!e) e = FindComboBox();
    if (!e || (e->m_Kind != kMenuListBox && e->m_Kind != kMenuComboBox)) return Hollow();
    host::DeviceContext& dc = Context(deviceContext);
    SetColours(dc, *e);
    host::setBkMode(dc, host::BkMode::Opaque);
    return BrushOf(*e);
}

// Labels get the hollow brush even when they have a background colour, so that colour appears only
// behind the letters. A check box gets its own brush, which fills the whole control.
intptr_t CFrontEnd::OnCtlColorStatic(uintptr_t deviceContext, host::Window* control) {
    MenuControl* e = FindElement(control);
    if (!e || (e->m_Kind != kMenuLabel && e->m_Kind != kMenuCheckBox)) return Hollow();
    host::DeviceContext& dc = Context(deviceContext);
    SetColours(dc, *e);
    host::setBkMode(dc, e->m_BackgroundColour == kNoColour ? host::BkMode::Transparent : host::BkMode::Opaque);
    return e->m_Kind == kMenuCheckBox ? BrushOf(*e) : Hollow();
}

intptr_t CFrontEnd::OnCtlColorScrollBar(uintptr_t deviceContext, host::Window* control) {
    MenuControl* e = FindElement(control);
    if (!e || e->m_Kind != kMenuScrollBar) return Hollow();
    host::DeviceContext& dc = Context(deviceContext);
    SetColours(dc, *e);
    host::setBkMode(dc, host::BkMode::Opaque);
    return BrushOf(*e);
}

// Accepts null, so a control that was never created can be passed without a test at the call.
void EnableControl(host::Window* control, bool enable) {
    if (control) host::enableWindow(*control, enable);
}
