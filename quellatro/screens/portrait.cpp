// Composing, drawing and rebuilding portraits.
#include "screens/portrait.h"

#include <algorithm>
#include <vector>

#include "city/city.h"
#include "city/economy.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "screens/face_set.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

// The result is an index into the head set's costume lists. The kind picks it directly except for
// kinds 15, 28, 29 and 36, which look at the home tile, the member flags and id, or the newspaper
// flag. Kinds not listed give -1, which Choose replaces with the default category.
int32_t PortraitCategory(const CEntity* person, bool newspaper) {
    if (!person) return -1;
    switch (person->m_Kind) {
        case 15: {
            // An owner dresses for the business on his home tile.
            CMapTile* tile = g_pCity ? g_pCity->GetTile(person->m_HomeX, person->m_HomeY) : nullptr;
            // A missing tile, a tile of another kind, no plot or no legal record all fall through
            // to category 6. The byte from the record is returned unchecked, so Choose has to test
            // it against the number of lists.
            if (tile && tile->GetKind() == kTileBusiness)
                if (auto* plot = PlotOf(tile))
                    if (const EconomicsRef r = plot->GetEconomicsRecord(); r.legal) return r.legal->m_bPortraitGroup;
            return 6;
        }
        case 16:
            return 6;
        case 17:
        case 18:
        case 33:
            return 4;
        case 19:
        case 20:
        case 34:
            return 9;
        case 21:
        case 22:
        case 26:
        case 27:
        case 30:
        case 32:
            return 3;
        case 24:
            return 8;
        case 25:
        case 35:
            return 10;
        case 28:
        case 29: {
            const auto* member = dynamic_cast<const CGangMember*>(person);
            if (member && member->m_dwMemberFlags.m_bPresetCharacter) return 3;
            // The low bit of the id splits these people between two lists: id 7 gives 2, id 8
            // gives 1.
            return (person->m_Id & 1) ? 2 : 1;
        }
        case 31:
            return 0;
        case 36:
            return newspaper ? -1 : 6;
        default:
            return -1;
    }
}

CPortrait::~CPortrait() { Free(); }

// The surface goes back through the device before the pointer is dropped. Both pointers end up
// null, so a second call does nothing, and the stored choices stay, so Rebuild can make the
// picture again.
void CPortrait::Free() {
    if (m_pSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pSurface);
    m_pSurface.reset();
    delete m_pSprite;
    m_pSprite = nullptr;
}

// Settles what the portrait looks like without drawing anything. The reference count is set back
// to 0 here, so references have to be counted after composing, not before.
void CPortrait::Choose(CEntity* person, CFaceSet* set, uint32_t seed, bool newspaper) {
    m_pPerson = person;
    m_nPersonId = person ? person->m_Id : 0;
    m_nReferences = 0;
    m_pFaceSet = set;
    // The costume takes the first draw and its parts the following ones, in order. An extra draw
    // or a changed order would give everybody other clothes for the same seed.
    CPortraitRandom random(seed);
    const uint32_t face = person ? person->m_Status : 0;
    // The features are packed in the low 15 bits of the status. For 0x1A45 the head is 5, the hair
    // 1, the eyes 2, the nose 1 and the mouth 1.
    m_nHead = static_cast<uint8_t>(face & 63);
    m_nHair = static_cast<uint8_t>((face >> 6) & 3);
    m_nEyes = static_cast<uint8_t>((face >> 8) & 7);
    m_nNose = static_cast<uint8_t>((face >> 11) & 1);
    m_nMouth = static_cast<uint8_t>((face >> 12) & 7);
    std::fill(std::begin(m_anRandomChoices), std::end(m_anRandomChoices), 0);
    std::fill(std::begin(m_anFixedChoices), std::end(m_anFixedChoices), 0);
    // Set before the early returns below, so a failed lookup leaves a bare head: Layer skips the
    // costume when this is -1.
    m_nCostume = -1;
    const CHeadEntry* head = set ? set->GetHead(m_nHead) : nullptr;
    if (!head) return;
    const CHeadTables& t = set->m_HeadTables;
    if (head->m_nHeadSet < 0 || head->m_nHeadSet >= t.m_nHeadSetCount) return;
    const CHeadSet& lists = t.m_HeadSets[static_cast<size_t>(head->m_nHeadSet)];
    // A person of no category, or of one the lists do not reach (an owner's business record
    // names any byte), still needs clothes: it wears the plain ones.
    int32_t category = PortraitCategory(person, newspaper);
    if (category < 0 || category >= lists.m_nCount) category = kDefaultPortraitCategory;
    if (category >= lists.m_nCount) return;
    const CIndexList& list = lists.m_Lists[static_cast<size_t>(category)];
    if (list.m_nCount <= 0) return;
    // The draw is not negative and the count is above 0, so the remainder is a valid index: a draw
    // of 100 from 7 entries takes entry 2. The entry is a layout number and is range-checked next.
    m_nCostume = list.m_Values[static_cast<size_t>(random.Next() % list.m_nCount)];
    if (m_nCostume < 0 || m_nCostume >= t.m_nLayoutCount) {
        m_nCostume = -1;
        return;
    }
    const CFaceLayout& costume = t.m_Layouts[static_cast<size_t>(m_nCostume)];
    // A part with a choice count of 0 is divided by 1 instead and gets option 0. It still uses up
    // its draw, so the parts after it keep theirs.
    for (int32_t i = 0; i < costume.m_nPartCount && i < kMaxCostumeParts; ++i)
        m_anRandomChoices[i] = random.Next() % std::max(1, costume.m_ChoiceCounts[static_cast<size_t>(i)]);
}

// Paints from back to front using only the stored choices, which is why Rebuild gets the same
// picture without drawing random numbers again. The face set must not be null, and the canvas must
// hold width times height bytes.
void CPortrait::Layer(uint8_t* canvas, bool backLayer) const {
    CFaceSet* set = m_pFaceSet;
    std::fill(canvas, canvas + static_cast<size_t>(set->Width()) * set->Height(), 0);
    const CHeadEntry* head = set->GetHead(m_nHead);
    if (!head) return;
    const CHeadTables& t = set->m_HeadTables;
    const CFaceLayout* costume =
        m_nCostume >= 0 && m_nCostume < t.m_nLayoutCount ? &t.m_Layouts[static_cast<size_t>(m_nCostume)] : nullptr;
    // One option indexes two parallel lists: the image list gives a position in the image names,
    // the frame list the frame within that image. An option or image number out of range leaves
    // the part out.
    const auto part = [&](const std::vector<std::vector<int32_t>>& frames,
                          const std::vector<std::vector<int32_t>>& images, int32_t i, int32_t option) {
        const auto& f = frames[static_cast<size_t>(i)];
        const auto& n = images[static_cast<size_t>(i)];
        if (option < 0 || static_cast<size_t>(option) >= f.size() || static_cast<size_t>(option) >= n.size()) return;
        const int32_t name = n[static_cast<size_t>(option)];
        if (name < 0 || name >= t.m_nImageCount) return;
        set->DrawPartToMemory(canvas, 0, 0, t.m_ImageNames[static_cast<size_t>(name)], f[static_cast<size_t>(option)]);
    };
    // A head's features share one image; the frame is the layer's base plus the option, so base 12
    // with option 3 draws frame 15.
    const auto feature = [&](int layer, int32_t option) {
        if (static_cast<size_t>(layer) >= head->m_FrameBases.size()) return;
        set->DrawPartToMemory(canvas, 0, 0, head->m_szName, head->m_FrameBases[static_cast<size_t>(layer)] + option);
    };
    if (backLayer) feature(kLayerBack, 0);
    if (costume)
        for (int32_t i = 0; i < costume->m_nPartCount && i < kMaxCostumeParts; ++i)
            part(costume->m_Frames, costume->m_Images, i, m_anRandomChoices[i]);
    feature(kLayerHead, 0);
    feature(kLayerHair, m_nHair);
    feature(kLayerEyes, m_nEyes);
    feature(kLayerNose, m_nNose);
    feature(kLayerMouth, m_nMouth);
    if (costume)
        for (int32_t i = 0; i < costume->m_nTopPartCount && i < kMaxCostumeParts; ++i)
            part(costume->m_TopFrames, costume->m_TopImages, i, m_anFixedChoices[i]);
}

// Changes the canvas in place for a menu portrait, so the canvas can't be presented a second time.
void CPortrait::Present(uint8_t* canvas, const uint8_t* colourTable) {
    const int32_t w = m_pFaceSet->Width(), h = m_pFaceSet->Height();
    const size_t n = static_cast<size_t>(w) * h;
    if ((m_bFlags & kMenu) && colourTable)
        for (size_t i = 0; i < n; ++i) canvas[i] = colourTable[canvas[i]];
    if (!g_pDisplayDevice || w <= 0 || h <= 0) return;
    // A surface that can be restored is used again; otherwise it is released and a new one of the
    // same size is created.
    if (!m_pSurface || m_pSurface->restore() != host::DisplayResult::Ok) {
        if (m_pSurface) g_pDisplayDevice->ReleaseSurface(m_pSurface);
        m_pSurface.reset();
        if (!g_pDisplayDevice->CreateSurface(w, h, m_pSurface) || !m_pSurface) {
            m_pSurface.reset();
            return;
        }
    }
    {
        // A reused surface may still hold the earlier picture, so it is cleared first. The lock
        // covers the fill alone and is given up before the copy.
        host::CriticalSectionLock hold(g_pDisplayDevice->lock);
        m_pSurface->colourFill(nullptr, 0);
    }
    if (m_bFlags & kMenu) {
        g_pDisplayDevice->CopyToSurfaceTransparent(m_pSurface.get(), canvas, 0, 0, w, h);
    } else {
        g_pDisplayDevice->CopyToSurface(m_pSurface.get(), canvas, 0, 0, w, h);
        // Layer leaves untouched pixels at 0, so keying on 0 makes the area around the figure
        // transparent.
        g_pDisplayDevice->SetColourKey(m_pSurface.get(), 0);
    }
    // The sprite is built on the surface, which may just have been replaced, so it is made anew
    // each time.
    delete m_pSprite;
    m_pSprite = new CSpriteSet();
    m_pSprite->InitSingle(m_pSurface.get(), w, h);
    if (m_bFlags & kNewspaper) g_pDisplayDevice->RemapSurface(m_pSurface.get());
}

// The flags must be set before this call, because they choose the category, the back layer and the
// way of presenting. With no face set the choices are recorded but no picture is made.
void CPortrait::ComposeWith(CEntity* person, CFaceSet* set, uint32_t seed, const uint8_t* colourTable) {
    const bool newspaper = (m_bFlags & kNewspaper) != 0;
    Choose(person, set, seed, newspaper);
    if (!set) return;
    std::vector<uint8_t> canvas(static_cast<size_t>(std::max(0, set->Width() * set->Height())));
    Layer(canvas.data(), !newspaper);
    Present(canvas.data(), colourTable);
}

namespace {

// Unsigned addition, so a large sum wraps harmlessly. Id 40 with a city seed of 1000 gives 1040;
// without a city the id alone is the seed.
uint32_t CitySeed(const CEntity* person) {
    return static_cast<uint32_t>(person ? person->m_Id : 0) + (g_pCity ? static_cast<uint32_t>(g_pCity->m_FaceSeed) : 0u);
}

}  // namespace

void CPortrait::Compose(host::Window*, CEntity* person, CFaceSet* set) {
    m_bFlags = 0;
    ComposeWith(person, set, CitySeed(person), nullptr);
}

void CPortrait::ComposeNewspaper(host::Window*, CEntity* person, CFaceSet* set) {
    m_bFlags = kNewspaper;
    ComposeWith(person, set, CitySeed(person), nullptr);
}

// Seeded from the id alone, unlike the other two variants, so the city's face seed has no
// influence on a menu portrait.
void CPortrait::ComposeBitmap(CEntity* person, CFaceSet* set, const uint8_t* colourTable) {
    m_bFlags = kMenu;
    ComposeWith(person, set, static_cast<uint32_t>(person ? person->m_Id : 0), colourTable);
}

int32_t CPortrait::Rebuild(host::Window*, const uint8_t* colourTable) {
    if (!m_pFaceSet) return 0;
    // A surface that is still good is left alone; a lost one, or none at all, leads to a full
    // redraw.
    if (m_pSurface && m_pSurface->isLost() == host::DisplayResult::Ok) return 0;
    // The stored choices give the same picture again; the newspaper's has no back layer
    // here either, or a lost surface would come back changed.
    std::vector<uint8_t> canvas(static_cast<size_t>(std::max(0, m_pFaceSet->Width() * m_pFaceSet->Height())));
    Layer(canvas.data(), !(m_bFlags & kNewspaper));
    Present(canvas.data(), colourTable);
    return 0;
}

int32_t CPortrait::Draw(host::Surface* surface, int32_t x, int32_t y, const host::Rect& clip) {
    if (!m_pSprite || !g_pDisplayDevice || !m_pFaceSet) return 0;
    if (m_bFlags & kMenu) {
        g_pDisplayDevice->BltRect(m_pSurface.get(), x, y, 0, 0, m_pFaceSet->Width(), m_pFaceSet->Height());
        return 0;
    }
    return m_pSprite->DrawTo(surface ? surface : g_pDisplayDevice->GetBackBuffer(), x, y, 0, clip);
}
