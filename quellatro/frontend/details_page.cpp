// Page 5, the leader's details: gender, head and face, the three names and the gang colour.
// Every change goes to the registry at once, and the portrait is read back from there, so the
// page shows what the next game will use. The multiplayer page shares the leader controls.
#include <cstring>

#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "screens/face_set.h"
#include "shell/shell_globals.h"

namespace {

constexpr host::ColorRef kSwatches[4] = {host::rgb(255, 0, 0), host::rgb(0, 255, 0), host::rgb(0, 0, 255),
                                         host::rgb(215, 150, 1)};
constexpr host::ColorRef kChosenSwatch = host::rgb(200, 200, 200);
constexpr int32_t kSwatchX[4] = {256, 288, 320, 352};
constexpr int32_t kSwatchY = 365;
constexpr int32_t kDetailsPortraitY = 28;

// Letters, and the accented letters of the code page; the second and third names also take a space.
std::string NameLetters(bool space) {
    std::string s = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int c = 192; c <= 255; ++c) s.push_back(static_cast<char>(c));
    if (space) s.push_back(' ');
    return s;
}

void Write(const char* name, uint32_t value) { RegistryWriteDword(kQuellatroKey, name, value); }

uint32_t ReadOr(const char* name, uint32_t fallback) {
    uint32_t v = fallback;
    return RegistryReadDword(kQuellatroKey, name, &v) ? v : fallback;
}

void CopyName(char (&field)[14], const char* text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, strnlen(text, sizeof field - 1));
}

}  // namespace

void CFrontEnd::ShowChangeDetails() {
    BeginPage("Graphics\\Menu\\Change Details.bmp");
    m_DetailsPage.fill(nullptr);
    m_ColourButtons.fill(nullptr);
    host::Font* font = m_pLargeFont.get();
    const struct {
        const char* text;
        int32_t y;
    } labels[] = {{"Gang Leader", 6}, {"First Name", 212}, {"Nickname", 252}, {"Last Name", 294}, {"Gang Color", 344}};
    for (const auto& l : labels) CreateCentredLabel(l.text, 124, l.y, 392, 16, kMenuWhite, kNoColour, font);

    auto frame = [&](int32_t x, int32_t y, int32_t w, int32_t sprite) {
        return CreateFrameButton("", x, y, w, 32, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                                 kMenuButtonFrame, font, sprite);
    };
    const bool female = m_Leader.m_Details.m_Flags & 1;
    m_DetailsPage[kGenderButton] = frame(272, 100, 96, female ? 4 : 3);
    m_DetailsPage[kHeadBack] = frame(272, 132, 32, 5);
    m_DetailsPage[kHeadForward] = frame(336, 132, 32, 6);
    m_DetailsPage[kFaceBack] = frame(272, 164, 32, 5);
    m_DetailsPage[kFaceForward] = frame(336, 164, 32, 6);
    m_DetailsPage[kDetailsOk] = CreateButton("OK", 64, 416, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                             kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    m_DetailsPage[kDetailsCancel] = CreateButton("Cancel", 448, 416, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                                 kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    AddSprite(m_pMenuButtons.get(), 8, 304, 132);
    AddSprite(m_pMenuButtons.get(), 7, 304, 164);
    const std::string first = NameLetters(false), others = NameLetters(true);
    m_DetailsPage[kFirstNameField] =
        CreateEdit(272, 228, 96, 16, 13, m_Leader.m_FirstName, kMenuWhite, kMenuBlack, font, first.c_str());
    m_DetailsPage[kNickNameField] =
        CreateEdit(272, 270, 96, 16, 13, m_Leader.m_NickName, kMenuWhite, kMenuBlack, font, others.c_str());
    m_DetailsPage[kLastNameField] =
        CreateEdit(272, 312, 96, 16, 13, m_Leader.m_SecondName, kMenuWhite, kMenuBlack, font, others.c_str());
    ShowColourButtons(-1);
    DrawLeaderPortrait(288, kDetailsPortraitY);
    DrawGangFlags(240, kDetailsPortraitY, 0);
    EndPage(5);
}

void CFrontEnd::ShowColourButtons(int32_t previous) {
    auto make = [&](int c) {
        host::Window*& button = m_ColourButtons[static_cast<size_t>(c)];
        if (button) DestroyElement(reinterpret_cast<uintptr_t>(button));
        const host::ColorRef fill = c == m_Leader.m_Colour ? kChosenSwatch : kSwatches[c];
        button = CreateSwatchButton("", kSwatchX[c], kSwatchY, 32, 32, kMenuButtonText, fill, kMenuButtonHighlight,
                                    kMenuButtonShadow, kMenuButtonFrame, m_pLargeFont.get());
    };
    if (previous < 0) {
        for (int c = 0; c < 4; ++c) make(c);
        return;
    }
    if (previous <= 3) make(previous);
    if (m_Leader.m_Colour != previous) make(m_Leader.m_Colour);
}

void CFrontEnd::StoreFaceVariation() {
    const bool female = m_Leader.m_Details.m_Flags & 1;
    uint32_t c = m_FaceVariations[static_cast<size_t>(female ? m_FemaleVariation : m_MaleVariation)];
    // The head the head or gender button has just written, else the one the leader has.
    const uint32_t head = ReadOr("DEFAULT_HEAD", m_Leader.m_Details.m_Face & 0x3F);
    const CHeadEntry* entry = m_pFaceSet ? m_pFaceSet->GetHead(static_cast<int>(head)) : nullptr;
    auto take = [&](int layer) {
        const uint32_t n = entry ? static_cast<uint32_t>(entry->OptionCount(layer)) : 0;
        if (n == 0) return 0u;
        const uint32_t v = c % n;
        c /= n;
        return v;
    };
    const uint32_t hair = take(kLayerHair), eyes = take(kLayerEyes), nose = take(kLayerNose);
    const uint32_t mouth = take(kLayerMouth);
    Write("DEFAULT_HAIR", hair);
    Write("DEFAULT_EYES", eyes);
    Write("DEFAULT_NOSE", nose);
    Write("DEFAULT_MOUTH", mouth);
}

void CFrontEnd::RestoreLeader() {
    m_Leader = m_LeaderBackup;
    const CPersonDetails& d = m_Leader.m_Details;
    Write("DEFAULT_GENDER", d.m_Flags & 0x7F);
    Write("DEFAULT_HEAD", d.m_Face & 0x3F);
    Write("DEFAULT_HAIR", (d.m_Face >> 6) & 3);
    Write("DEFAULT_EYES", (d.m_Face >> 8) & 7);
    Write("DEFAULT_NOSE", (d.m_Face >> 11) & 1);
    Write("DEFAULT_MOUTH", (d.m_Face >> 12) & 7);
    RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", m_Leader.m_FirstName);
    RegistryWriteString(kQuellatroKey, "DEFAULT_NICKNAME", m_Leader.m_NickName);
    RegistryWriteString(kQuellatroKey, "DEFAULT_SECONDNAME", m_Leader.m_SecondName);
}

host::Window* CFrontEnd::DetailsControlWindow(int index) const {
    if (m_Page != 5 || index < 0 || index >= kDetailsControlCount) return nullptr;
    return m_DetailsPage[static_cast<size_t>(index)];
}

host::Window* CFrontEnd::ColourButton(int colour) const {
    if (m_Page != 5 || colour < 0 || colour > 3) return nullptr;
    return m_ColourButtons[static_cast<size_t>(colour)];
}

int32_t CFrontEnd::OnLeaderCommand(host::Window* control, int notification, int32_t portraitY) {
    int which = -1;
    for (int i = 0; i < kDetailsControlCount; ++i)
        if (control == m_DetailsPage[static_cast<size_t>(i)]) which = i;
    int colour = -1;
    for (int i = 0; i < 4; ++i)
        if (control == m_ColourButtons[static_cast<size_t>(i)]) colour = i;
    if (which < 0 && colour < 0) return 0;

    const bool female = m_Leader.m_Details.m_Flags & 1;
    auto redraw = [&] {
        StoreFaceVariation();
        DrawLeaderPortrait(288, portraitY);
    };
    if (colour >= 0) {
        if (notification != 0) return 1;
        const int32_t before = m_Leader.m_Colour;
        Write("DEFAULT_COLOUR", static_cast<uint32_t>(colour));
        DrawGangFlags(240, portraitY, 0);
        ShowColourButtons(before);
        return 1;
    }
    if (which >= kFirstNameField) {
        // Only a change of the text counts; the focus notifications do nothing.
        if (notification != static_cast<int>(host::msg::kEnChange)) return 1;
        char text[14] = {};
        std::strncpy(text, host::windowTitle(*control).c_str(), 13);
        static constexpr const char* kValues[3] = {"DEFAULT_FIRSTNAME", "DEFAULT_NICKNAME", "DEFAULT_SECONDNAME"};
        char(&field)[14] = which == kFirstNameField  ? m_Leader.m_FirstName
                           : which == kNickNameField ? m_Leader.m_NickName
                                                     : m_Leader.m_SecondName;
        CopyName(field, text);
        RegistryWriteString(kQuellatroKey, kValues[which - kFirstNameField], field);
        return 1;
    }
    if (notification != 0) return 1;
    switch (which) {
        case kGenderButton: {
            const int32_t head = female ? m_Leader.m_LastMaleHead : m_Leader.m_LastFemaleHead;
            m_Leader.m_Details.m_Flags = static_cast<uint8_t>((m_Leader.m_Details.m_Flags & 0x80) | (female ? 0 : 1));
            Write("DEFAULT_GENDER", female ? 0 : 1);
            Write("DEFAULT_HEAD", static_cast<uint32_t>(head));
            redraw();
            if (MenuControl* e = FindElement(control)) e->m_NormalFrame = female ? 3 : 4;
            host::invalidateRect(*control, nullptr, false);
            return 1;
        }
        case kHeadBack:
        case kHeadForward: {
            const bool back = which == kHeadBack;
            int32_t head;
            if (female) {
                head = m_Leader.m_LastFemaleHead + (back ? -1 : 1);
                if (back && head < m_FirstFemaleHead) head = 49;
                if (!back && head > 50) head = m_FirstFemaleHead;
            } else {
                head = m_Leader.m_LastMaleHead + (back ? -1 : 1);
                if (back && head < 0) head = 24;
                if (!back && head >= 24) head = 0;
                head = back ? PreviousMaleHead(head) : NextMaleHead(head);
            }
            Write("DEFAULT_HEAD", static_cast<uint32_t>(head));
            redraw();
            return 1;
        }
        case kFaceBack:
        case kFaceForward: {
            int32_t& index = female ? m_FemaleVariation : m_MaleVariation;
            if (which == kFaceBack && index > 0) --index;
            if (which == kFaceForward && index < 999) ++index;
            redraw();
            return 1;
        }
        default:
            return 0;
    }
}

void CFrontEnd::OnDetailsCommand(host::Window* control, int notification) {
    if (OnLeaderCommand(control, notification, kDetailsPortraitY)) return;
    const bool ok = control == m_DetailsPage[kDetailsOk];
    if (!ok && control != m_DetailsPage[kDetailsCancel]) return;
    ClearElements();
    m_ColourButtons.fill(nullptr);
    m_DetailsPage.fill(nullptr);
    m_PortraitItem = 0;
    m_FlagItems = {0, 0};
    if (!ok) RestoreLeader();
    ShowNewGame();
}
