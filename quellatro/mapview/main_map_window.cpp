// The main map window: construction, the view and its clamp, the window operations, drawing,
// the info box, the name labels and the switch to the other map windows. The per-frame input
// is in main_map_input.cpp, the selection and the orders in main_map_orders.cpp.
#include "mapview/main_map_window.h"
#include "mapview/map_window_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "weekly/message_log.h"
#include "map/plot.h"
#include "mapview/location_description.h"
#include "mapview/map_renderer.h"
#include "mapview/map_windows.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/action.h"
#include "people/gang_member.h"
#include "people/person.h"
#include "screens/orders_window.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

// Outlives the single window: OnClose stores the order panel's place and tool here and OnCreate of
// the next main map takes them back. The selection itself needs no copy, as it is kept in the gang
// leader.
CMainMapWindow::Shared CMainMapWindow::s_Shared;

// Null until there is a city with a player gang, so callers test the result.
CGangLeader* PlayerGangLeader() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }

// Maps a hit on the map to the person meant by it. For a vehicle, kinds 8, 12 and 13, that is the
// first passenger of kind 16 to 36, or null if none is aboard. Any other object comes back
// unchanged, so the result need not be a person and callers still check its kind.
CMapObject* PersonFor(CMapObject* o) {
    if (!o) return nullptr;
    if (o->m_Kind != 8 && o->m_Kind != 12 && o->m_Kind != 13) return o;
    auto* v = dynamic_cast<CVehicle*>(o);
    if (!v) return nullptr;
    for (CPerson* p : v->m_Passengers)
        if (p && p->m_Kind >= 16 && p->m_Kind <= 36) return p;
    return nullptr;
}

// Sets the window up and shows the leader's base, or the middle of the city if there is no player
// gang. The centre limits come before CentreOn, which clamps to them, and the layout comes before
// the uses of the client area.
CMainMapWindow::CMainMapWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bRightDragEnabled = 1;
    m_bMovable = m_bResizable = 0;
    m_bClickable = 1;
    m_nIconStrip = 1;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    if (g_pCity) {
        // A block is 5 tiles of 96 map units, so 480: a city 20 blocks wide lets the centre go up
        // to 9600.
        m_nCentreMaxX = g_pCity->GetBlocksWide() * 480;
        m_nCentreMaxY = g_pCity->GetBlocksHigh() * 480;
    }
    CWindow::Relayout();
    m_DrawRegion.Set(m_rcClient);
    if (CSpriteSet* icons = GetIconSheet()) {
        // Sprite 4 is the panel's background in DrawFrame, so the size ShowOrderPanel clamps with
        // is the size drawn.
        m_nPanelWidth = icons->GetWidth(4);
        m_nPanelHeight = icons->GetHeight(4);
    }
    if (const CGangLeader* g = PlayerGangLeader())
        CentreOn(g->m_BasePos.m_X * 96 + g->m_BasePos.m_SubX, g->m_BasePos.m_Y * 96 + g->m_BasePos.m_SubY, 1);
    else
        CentreOn(m_nCentreMaxX / 2, m_nCentreMaxY / 2, 1);
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    if (g_pSoundManager) g_pSoundManager->SetViewSize(w, h);
}

CMainMapWindow::~CMainMapWindow() {
    FreeNameLabels();
    // OnClose resets this pointer after its own release, so the surface is not released twice.
    if (m_pInfoSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pInfoSurface);
}

// View geometry --------------------------------------------------------------------------------

void CMainMapWindow::MapToClient(int32_t X, int32_t Y, int32_t* cx, int32_t* cy) const {
    MapToScreen(m_nScrollX, m_nScrollY, X, Y, m_bTurned, cx, cy);
}

void CMainMapWindow::ClientToMap(int32_t cx, int32_t cy, int32_t* X, int32_t* Y) const {
    const CMapPoint p = ScreenToMap(m_nScrollX, m_nScrollY, cx, cy, m_bTurned);
    *X = p.x;
    *Y = p.y;
}

void CMainMapWindow::ViewCentre(int32_t* X, int32_t* Y) { ViewToMap(m_nScrollX, m_nScrollY, X, Y, m_bTurned); }

// Limits the centre of the view, not its corner, which lets the same map limits serve the normal
// and the turned view. The scroll offset is converted back only if the centre had to move.
void CMainMapWindow::ClampView() {
    int32_t X = 0, Y = 0;
    ViewCentre(&X, &Y);
    const int32_t cx = std::clamp(X, m_nCentreMinX, m_nCentreMaxX), cy = std::clamp(Y, m_nCentreMinY, m_nCentreMaxY);
    if (cx != X || cy != Y) MapToView(cx, cy, &m_nScrollX, &m_nScrollY, m_bTurned);
    // Rounds down to a multiple of 4, also when nothing was clamped: 1003 becomes 1000 and -5
    // becomes -8.
    m_nScrollX &= ~3;
}

// Takes view coordinates, where CentreOn takes map units.
void CMainMapWindow::ScrollTo(int32_t x, int32_t y) {
    m_nScrollX = x;
    m_nScrollY = y;
    ClampView();
}

// Clamps before converting, so a place outside the city ends at the nearest allowed centre. The
// last argument is ignored here.
void CMainMapWindow::CentreOn(int32_t x, int32_t y, int32_t) {
    x = std::clamp(x, m_nCentreMinX, m_nCentreMaxX);
    y = std::clamp(y, m_nCentreMinY, m_nCentreMaxY);
    MapToView(x, y, &m_nScrollX, &m_nScrollY, m_bTurned);
    m_nScrollX &= ~3;
}

void CMainMapWindow::GetScrollOffset(int32_t* x, int32_t* y) {
    *x = m_nScrollX;
    *y = m_nScrollY;
}

// The message works both ways. kViewSet replaces all the flags at once; kViewReportAll fills in
// the current ones and turns the message into a kViewSet, ready to be passed to another window. If
// both bits are present, setting wins.
void CMainMapWindow::SetViewFlags(CViewFlagMessage* message) {
    if (!message) return;
    if (message->m_Op & kViewSet) {
        m_dwViewFlags = message->m_Bits;
    } else if (message->m_Op & kViewReportAll) {
        message->m_Op = kViewSet;
        message->m_Bits = m_dwViewFlags;
    }
}

// Window operations --------------------------------------------------------------------------

int32_t CMainMapWindow::Notify(int32_t event, void* object, int32_t) {
    // Only event 5 with a null object closes the window of type 8. The result is 1 either way.
    if (event == 5 && object == nullptr && IsWindowTypeOpen(8)) {
        const int orders = FindWindowOfType(8, 0);
        if (orders >= 0) DestroyWindowAt(orders);
    }
    return 1;
}

void CMainMapWindow::OnCreate(host::Window*) {
    if (KeyStateTable[host::dik::kSpace]) m_bSpaceArmed = 0;
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    // DrawFrame uses the same offset for the message log's buttons, 24 pixels above the client
    // area: a client 792 wide puts them at 660.
    m_nStripOffset = w - 132;
    int32_t ox = 0, oy = 0;
    GetClientOrigin(&ox, &oy);
    HOST_LOG("weekly", Debug, "log strip of the city map at %d %d", ox + m_nStripOffset, oy - 24);
    const CGangLeader* g = PlayerGangLeader();
    if (g && g->m_nSelected > 0) {
        // ShowOrderPanel places the panel at the pointer, so the stored values must be written
        // after it. A stored x of -1 keeps a hidden panel hidden.
        ShowOrderPanel(1);
        m_nPanelX = s_Shared.panelX;
        m_nPanelY = s_Shared.panelY;
        m_nTool = s_Shared.tool;
    }
}

// Lets go of the info box and, while members are selected, saves the panel state for the next
// window. With nothing selected the saved state is left alone, since OnCreate reads it only for a
// live selection.
void CMainMapWindow::OnClose() {
    if (g_pSoundManager) g_pSoundManager->RefreshObjects(m_nScrollX, m_nScrollY, m_bTurned);
    if (m_pInfoSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pInfoSurface);
    m_pInfoSurface.reset();
    const CGangLeader* g = PlayerGangLeader();
    if (g && g->m_nSelected > 0) {
        s_Shared.panelX = m_nPanelX;
        s_Shared.panelY = m_nPanelY;
        s_Shared.tool = m_nTool;
    }
}

// An active order tool, 0 to 3, overrides the base window's cursor, but only over the client area:
// tool 2 shows cursor 23. The borders and title keep theirs.
int32_t CMainMapWindow::GetCursorForHit(int32_t hit) {
    int32_t cursor = CWindow::GetCursorForHit(hit);
    if (cursor == 10 && m_bTurnMode) cursor = 19;
    if (hit == kHitClient && m_nTool >= 0 && m_nTool <= 3) cursor = 21 + m_nTool;
    return cursor;
}

void CMainMapWindow::Relayout() {
    CWindow::Relayout();
    m_DrawRegion.Set(m_rcClient);
}

// Starts a new clip from the whole client area. It has to come before the ExcludeRegion calls,
// which can only cut pieces away; DrawFrame hands what remains to the city's drawing.
void CMainMapWindow::ResetClip() { m_DrawRegion.Set(m_rcClient); }

void CMainMapWindow::ExcludeRegion(const CRegion* region) {
    if (region) m_DrawRegion.Subtract(*region);
}

// Rebuilds the window's own surfaces after the base class has done its part. The info box is drawn
// anew from its stored text, the labels from the ids of their people.
void CMainMapWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    if (m_pInfoSurface && m_nInfoTileX >= 0) RenderInfoBox();
    for (CNameLabel* label : m_Labels) CNameLabel::Restore(label);
}

int32_t CMainMapWindow::GetHelpTopic(int32_t hit) {
    switch (hit) {
        case kHitClient: return 502;
        case 100: return 1;
        case 101: return 2;
        case 102: return 3;
        case 103: return 4;
        case 105: return 6;
        case 106: return 7;
        case 107: return 8;
        case 108: return 47;
        case 109: return 48;
        default: break;
    }
    // The two ranges map in sequence: 408 to 412 give topics 84 to 88, and 413 to 418 give 50 to
    // 55. Zero means that the spot has no topic.
    if (hit >= 408 && hit <= 412) return 84 + hit - 408;
    if (hit >= 413 && hit <= 418) return 50 + hit - 413;
    return 0;
}

// Name labels --------------------------------------------------------------------------------

namespace {

// The two lines of a person's label, rendered into the label's surface.
int RenderLabel(CNameLabel* label, const char* first, const char* second, bool create) {
    // Returns 0 without a font, a device or a surface. With create false it draws on the surface
    // the label already has.
    CText* font = InterfaceFont;
    if (!font || !g_pDisplayDevice) return 0;
    const int32_t w1 = font->GetStringWidth(first), w2 = font->GetStringWidth(second);
    const int32_t widest = std::max(w1, w2), line = font->GetLineHeight();
    // Three pixels of margin on each side; 255 is the limit because the label stores its size in
    // single bytes. A widest line of 80 and a line height of 12 give 86 by 30.
    const int32_t width = std::min(widest + 6, 255), height = std::min(2 * line + 6, 255);
    label->m_Width = static_cast<uint8_t>(width);
    label->m_Height = static_cast<uint8_t>(height);
    if (create && !g_pDisplayDevice->CreateSurface(width, height, label->m_pSurface)) return 0;
    host::Surface* s = label->m_pSurface.get();
    if (!s) return 0;
    CWindow::FillSurfaceColour(s, width, height, 253);
    CWindow::FillSurfaceBorder(s, width, height, 2, 213);
    // The shorter line is centred under or over the longer: 60 pixels against 80 start at 10 + 3 =
    // 13.
    font->DrawString(s, first, w1 == widest ? 3 : (widest - w1) / 2 + 3, 3, 0, 134, 0);
    font->DrawString(s, second, w2 == widest ? 3 : (widest - w2) / 2 + 3, line + 3, 0, 134, 0);
    return 1;
}

// The lines of the labelled person.
bool LabelLines(CMapObject* person, char* first, char* second, size_t size) {
    // The cast also fails for null, which is how Build and Restore learn that there is nobody to
    // label.
    auto* e = dynamic_cast<CEntity*>(person);
    if (!e) return false;
    const char* f = e->GetFirstName();
    const char* s = e->GetSurname();
    std::snprintf(first, size, "%s", f ? f : "");
    std::snprintf(second, size, "%s", s ? s : "");
    const CGangMember* m = AsGangMember(person);
    const CGangLeader* g = PlayerGangLeader();
    // Only the player's own members of kinds 28, 29 and 31 show an order icon behind the surname;
    // a blank glyph adds nothing.
    if (m && g && (m->m_Kind == 28 || m->m_Kind == 29 || m->m_Kind == 31) && m->GetGang() == g->m_GangNumber) {
        const int glyph = COrdersWindow::GetOrderIcon(person);
        if (glyph != ' ') std::snprintf(second, size, "%s %c", s ? s : "", static_cast<char>(glyph));
    }
    return true;
}

}  // namespace

// Keeps the person's id and not his pointer, so a label may outlast him and later look-ups simply
// find nobody. On 0 the label still belongs to the caller, who has to delete it.
int CNameLabel::Build(CNameLabel* label, CMapObject* person) {
    if (!label) return 0;
    char first[64], second[72];
    if (!LabelLines(person, first, second, sizeof first)) return 0;
    label->m_nPersonId = MapObjectId(person);
    return RenderLabel(label, first, second, true);
}

int CNameLabel::Restore(CNameLabel* label) {
    if (!label || !label->m_pSurface || !g_pCity) return 0;
    // Ok from isLost means that the surface is intact and its picture can stay.
    if (label->m_pSurface->isLost() == host::DisplayResult::Ok) return 1;
    host::CriticalSectionLock hold(WorldLock);
    CMapObject* person = g_pCity->FindObjectById(label->m_nPersonId);
    char first[64], second[72];
    if (!LabelLines(person, first, second, sizeof first)) return 0;
    // Restoring brings back the memory but not the picture, so the text is drawn again in either
    // case; if restoring fails, a new surface is created first.
    const bool restored = label->m_pSurface->restore() == host::DisplayResult::Ok;
    return RenderLabel(label, first, second, !restored);
}

CMapObject* CMainMapWindow::LabelPerson(const CNameLabel& label) const {
    return g_pCity && label.m_nPersonId >= 0 ? g_pCity->FindObjectById(label.m_nPersonId) : nullptr;
}

// Builds a label for the person and gives it to the window. The expiry is shared, so each label
// added restarts the four seconds for all of them; a label that can't be built leaves it
// unchanged.
void CMainMapWindow::AddNameLabel(CMapObject* person) {
    auto* label = new CNameLabel;
    if (!CNameLabel::Build(label, person)) {
        delete label;
        return;
    }
    m_Labels.push_back(label);
    m_dwExpiry = host::tickCount() + 4000;
}

// The window owns its labels. Each surface is handed back to the device before its label is
// deleted, as the label holds the only reference used here.
void CMainMapWindow::FreeNameLabels() {
    for (CNameLabel* label : m_Labels) {
        if (label->m_pSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(label->m_pSurface);
        delete label;
    }
    m_Labels.clear();
}

// Works in two passes: under WorldLock it looks up the people and notes screen positions, then it
// draws without the lock, using only what was noted.
void CMainMapWindow::DrawNameLabels() {
    if (m_Labels.empty() || !g_pCity) return;
    struct Placed {
        CNameLabel* label;
        int32_t x, y;
    };
    std::vector<Placed> placed;
    {
        host::CriticalSectionLock hold(WorldLock);
        for (auto it = m_Labels.begin(); it != m_Labels.end();) {
            CMapObject* person = LabelPerson(**it);
            if (!person) {
                // The person has left the world: his label goes with him.
                if ((*it)->m_pSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface((*it)->m_pSurface);
                delete *it;
                it = m_Labels.erase(it);
                continue;
            }
            int32_t cx = 0, cy = 0, sx = 0, sy = 0;
            MapToClient(person->m_Pos.m_X * 96 + person->m_Pos.m_SubX, person->m_Pos.m_Y * 96 + person->m_Pos.m_SubY,
                        &cx, &cy);
            ClientToScreen(cx, cy, &sx, &sy);
            // Centres the label over the person with its lower edge 40 pixels above his point: a
            // label 86 by 30 for a person at 400, 300 is drawn at 357, 230.
            placed.push_back({*it, sx - (*it)->m_Width / 2, sy - (*it)->m_Height - 40});
            ++it;
        }
    }
    // Sorted by y, labels lower on the screen are drawn later and cover those above them.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (placed[j].y < placed[i].y) std::swap(placed[i], placed[j]);
    int32_t ox = 0, oy = 0;
    GetClientOrigin(&ox, &oy);
    for (const Placed& p : placed) {
        if (g_pDisplayDevice && p.label->m_pSurface)
            g_pDisplayDevice->BltFastToBack(p.label->m_pSurface.get(), p.x, p.y, 0, 0, p.label->m_Width,
                                            p.label->m_Height, m_rcClient);
        // Drawing needs screen coordinates, but the label stores its place relative to the client
        // origin.
        p.label->m_X = static_cast<int16_t>(p.x - ox);
        p.label->m_Y = static_cast<int16_t>(p.y - oy);
    }
    // The labels keep the drawing order, topmost first, for the click test.
    m_Labels.clear();
    for (const Placed& p : placed) m_Labels.push_back(p.label);
}

// Info box -----------------------------------------------------------------------------------

CMapTile* CMainMapWindow::InfoBoxSubject() const {
    // Looks the tile up by its coordinates on each call. A negative x means that no box has been
    // set.
    return g_pCity && m_nInfoTileX >= 0 ? g_pCity->GetTile(m_nInfoTileX, m_nInfoTileY) : nullptr;
}

// Needs a valid tile. The result is either a literal or points into an economics record, so
// ShowInfoBox copies it at once.
const char* InfoBoxText(CMapTile* tile) {
    const CGangLeader* g = PlayerGangLeader();
    const int gang = g ? g->m_GangNumber : -1;
    auto* plot = PlotOf(tile);
    const bool known = plot && plot->HasGangFlag(gang);
    const char* text = "Unknown";
    switch (tile->GetKind()) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10: {
            // The middle tile of a block has remainder 2 both ways: tile 7, 12 qualifies, tile 7,
            // 13 does not.
            const bool centre = static_cast<uint8_t>(tile->m_X) % 5 == 2 && static_cast<uint8_t>(tile->m_Y) % 5 == 2;
            // What the player's gang has not discovered stays "Unknown": for kind 1 that concerns
            // only the middle tile of a block, for kind 2 every tile. The other kinds in this
            // group are named without the test.
            if ((tile->GetKind() == 1 && centre && !known) || (tile->GetKind() == 2 && !known)) break;
            if (plot) {
                // A legal business gives its name before an illegal one; with neither, the text
                // stays "Unknown".
                const EconomicsRef r = plot->GetEconomicsRecord();
                if (r.legal) text = r.legal->m_szName.c_str();
                else if (r.illegal) text = r.illegal->m_szName.c_str();
            }
            break;
        }
        case 12: text = "Alley"; break;
        default: break;
    }
    return text;
}

// Fills the box for a tile and fixes it to a point of the map, so that it moves with the map when
// the view scrolls. DrawFrame turns that point back into client coordinates for each drawing.
void CMainMapWindow::ShowInfoBox(CMapTile* tile) {
    if (!tile) return;
    const char* text = InfoBoxText(tile);
    // The name comes from the economics data: cut to the box's 31 characters.
    std::snprintf(m_szInfoText, sizeof m_szInfoText, "%s", text);
    m_nInfoTileX = tile->m_X;
    m_nInfoTileY = tile->m_Y;
    CText* font = InterfaceFont;
    m_nInfoWidth = (font ? font->GetStringWidth(m_szInfoText) : 0) + 6;
    m_nInfoHeight = (font ? font->GetLineHeight() : 0) + 6;
    int32_t mx = 0, my = 0;
    GetMouseInClient(&mx, &my);
    // Shifts the anchor so that the box stands centred above the pointer with a gap of 5. For a
    // box 86 by 18 the offsets are -43 and -23; the turned view needs the opposite signs.
    const int32_t dx = m_bTurned ? m_nInfoWidth / 2 : -m_nInfoWidth / 2;
    const int32_t dy = m_bTurned ? m_nInfoHeight + 5 : -(m_nInfoHeight + 5);
    const CMapPoint anchor = ScreenToMap(m_nScrollX + dx, m_nScrollY + dy, mx, my, m_bTurned);
    m_nInfoAnchorX = anchor.x;
    m_nInfoAnchorY = anchor.y;
    RenderInfoBox();
}

// Replaces the box's surface, since a new text may need another size. If creation fails the
// pointer stays null and DrawFrame leaves the box out.
void CMainMapWindow::RenderInfoBox() {
    if (!g_pDisplayDevice) return;
    if (m_pInfoSurface) g_pDisplayDevice->ReleaseSurface(m_pInfoSurface);
    m_pInfoSurface.reset();
    if (!g_pDisplayDevice->CreateSurface(m_nInfoWidth, m_nInfoHeight, m_pInfoSurface)) {
        m_pInfoSurface.reset();
        return;
    }
    FillSurfaceColour(m_pInfoSurface.get(), m_nInfoWidth, m_nInfoHeight, 253);
    FillSurfaceBorder(m_pInfoSurface.get(), m_nInfoWidth, m_nInfoHeight, 2, 247);
    if (InterfaceFont) InterfaceFont->DrawString(m_pInfoSurface.get(), m_szInfoText, 3, 3, 0, 134, 0);
}

// Drawing ------------------------------------------------------------------------------------

void CMainMapWindow::DrawFrame() {
    // The order of drawing is the order of layers: frame and title first, then the map, and over
    // it labels, info box, order panel and rubber band.
    CWindow::DrawFrame();
    if (m_bTurnMode) DrawTitleIcon(108);
    if (GetHelpPointerMode()) DrawTitleIcon(101);
    if (g_pCity && !g_pCity->m_PanelToggle) DrawTitleIcon(109);
    int32_t ox = 0, oy = 0, w = 0, h = 0;
    GetClientOrigin(&ox, &oy);
    GetClientSize(&w, &h);
    if (CMessageLog* log = PlayerMessageLog()) log->DrawButtons(ox + m_nStripOffset, oy - 24);
    if (g_pCity)
        g_pCity->RedrawMapRegion(m_nScrollX, m_nScrollY, ox, oy, m_nWidth, m_nHeight, &m_DrawRegion, 1, m_bTurned);
    CSpriteSet* icons = GetIconSheet();
    if (m_bTurned && icons) icons->Draw(ox + m_nWidth - icons->GetWidth(79) - 10, oy + 5, 79, m_rcClient);

    // The caption names the place under the pointer, described again only on a new tile.
    int32_t X = 0, Y = 0;
    MouseToMap(m_nScrollX, m_nScrollY, &X, &Y, m_bTurned);
    const int32_t tx = X / 96, ty = Y / 96;
    if (tx != m_nCaptionTileX || ty != m_nCaptionTileY) {
        char text[200];
        if (DescribeLocation(tx, ty, text, sizeof text)) SetCaption(text, 255, 0);
        // The tile is remembered even if no description was found, so the search is not repeated
        // until the pointer reaches another tile.
        m_nCaptionTileX = tx;
        m_nCaptionTileY = ty;
    }

    DrawNameLabels();
    if (m_pInfoSurface && InfoBoxSubject() && g_pDisplayDevice) {
        int32_t cx = 0, cy = 0;
        MapToClient(m_nInfoAnchorX, m_nInfoAnchorY, &cx, &cy);
        // This rectangle is in client coordinates, while the drawing below adds the client origin.
        m_nInfoLeft = cx;
        m_nInfoTop = cy;
        m_nInfoRight = cx + m_nInfoWidth;
        m_nInfoBottom = cy + m_nInfoHeight;
        g_pDisplayDevice->BltFastToBack(m_pInfoSurface.get(), ox + cx, oy + cy, 0, 0, m_nInfoWidth, m_nInfoHeight,
                                        m_rcClient);
    }
    if (m_nPanelX >= 0 && icons) {
        icons->Draw(m_nPanelX, m_nPanelY, 4, m_rcClient);
        // Items stand 22 pixels apart and have consecutive sprites: item 2 is drawn 48 pixels
        // below the panel's top with sprite 40.
        for (int i = 0; i < 5; ++i)
            if (m_abPanelItems[i]) icons->Draw(m_nPanelX + 4, m_nPanelY + 4 + 22 * i, 38 + i, m_rcClient);
    }
    if (g_pNetSession && g_pNetSession->IsPaused()) DrawTitleIcon(100);
    const CGangLeader* g = PlayerGangLeader();
    // Marker 106 appears only while the leader has no lieutenant, no accountant and no lawyer.
    if (g && g->m_Lieutenants.m_Count == 0 && !g->m_pAccountant && !g->m_pLawyer) DrawIconMarker(106);
    if (m_nBandStartX >= 0 && m_bBandActive && g_pDisplayDevice) {
        // Start and end can lie either way round, so the corners are sorted; the extra 1 puts the
        // end point itself inside the rectangle.
        const host::Rect band{std::min(m_nBandStartX, m_nBandEndX), std::min(m_nBandStartY, m_nBandEndY),
                              std::max(m_nBandStartX, m_nBandEndX) + 1, std::max(m_nBandStartY, m_nBandEndY) + 1};
        g_pDisplayDevice->DrawFrameClipped(band, 255, 1, m_rcClient);
    }
}

// Switching to the other map windows ---------------------------------------------------------

void CMainMapWindow::SwitchMapWindow(int32_t hit, int32_t click) {
    // Hit 102 opens the window of type 0 and hit 103 that of type 1; other hits do nothing.
    if (hit != 102 && hit != 103) return;
    m_bCloseRequest = 1;
    int32_t X = 0, Y = 0;
    // The centre is passed on in map units, which don't depend on this window's scroll offset or
    // on whether it is turned.
    ViewCentre(&X, &Y);
    if (click) PlayClickSound();
    const int type = hit == 102 ? 0 : 1;
    const int index = CreateGameWindow(GetMainWindowHandle(), type, 0, 0, ScreenWidth - 8, ScreenHeight - 25, -1);
    // Without a new window there is nothing to set up or to hand the view to.
    if (index < 0) return;
    SendWindowToBack(index);
    SetWindowIconStrip(index, type == 0 ? 3 : 2);
    SetWindowClickable(index, 0);
    auto* map = dynamic_cast<CMapWindowBase*>(GetWindowAt(index));
    if (!map) return;
    map->CentreOn(X, Y, 1);
    MouseCaptured = 0;
    SetLeftButtonState(0);
    CViewFlagMessage message;
    message.m_Op = kViewSet;
    // Three flags are held back from the set and switched on through ToggleViewFlag below. They
    // must be off first, or the toggle would turn them off: flags 0x29 are set as 0x01, then 0x8
    // and 0x20 are toggled on.
    message.m_Bits = m_dwViewFlags & ~(0x8u | 0x20u | 0x100u);
    map->SetViewFlags(&message);
    for (uint32_t bit : {0x8u, 0x20u, 0x100u})
        if (m_dwViewFlags & bit) map->ToggleViewFlag(bit);
}
