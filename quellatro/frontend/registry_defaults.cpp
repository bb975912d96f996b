// The pre-game settings kept in the registry: the leader's names and looks, the single-player
// and multiplayer options and the start-up switches, each group with the fallbacks written
// together when its first value is missing. Numbers count only as REG_DWORD values and texts only
// as REG_SZ values (the registry access checks the type); byte fields take the low byte.
#include <algorithm>
#include <cstring>

#include "foundation/random.h"
#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "frontend/option_values.h"
#include "screens/face_set.h"
#include "shell/shell_globals.h"
#include "shell/system_startup.h"

namespace {

// The answer comes from the call's result and not from v, so a stored 0 counts as present.
bool Has(const char* name) {
    uint32_t v = 0;
    return RegistryReadDword(kQuellatroKey, name, &v) != 0;
}

// The call's result is dropped, so a stored 0 and a failed read that leaves v at its starting 0
// look the same here; Has tells them apart.
uint32_t Read(const char* name) {
    uint32_t v = 0;
    RegistryReadDword(kQuellatroKey, name, &v);
    return v;
}

void Write(const char* name, uint32_t value) { RegistryWriteDword(kQuellatroKey, name, value); }

// The ten option values, single-player names first, the multiplayer twins after.
constexpr const char* kOptionNames[2][kOptionValueCount] = {
    {"DEFAULT_GAMETYPE", "DEFAULT_SGPOWER", "DEFAULT_SGWEALTH", "DEFAULT_SGTERRITORY", "DEFAULT_SCREENRES",
     "DEFAULT_ECONOMY", "DEFAULT_OPPONENTS", "DEFAULT_MONEY", "DEFAULT_HOODS", "DEFAULT_TERRITORY"},
    {"DEFAULT_MULTIPLAYER_GAMETYPE", "DEFAULT_MULTIPLAYER_SGPOWER", "DEFAULT_MULTIPLAYER_SGWEALTH",
     "DEFAULT_MULTIPLAYER_SGTERRITORY", "DEFAULT_MULTIPLAYER_SCREENRES", "DEFAULT_MULTIPLAYER_ECONOMY",
     "DEFAULT_MULTIPLAYER_OPPONENTS", "DEFAULT_MULTIPLAYER_MONEY", "DEFAULT_MULTIPLAYER_HOODS",
     "DEFAULT_MULTIPLAYER_TERRITORY"}};
// The first-run values; the multiplayer game plays against random opponents.
constexpr uint32_t kOptionFallbacks[2][kOptionValueCount] = {{0, 20, 100000, 100, 640, 1, 1, 6000, 6, 1},
                                                              {0, 20, 100000, 100, 640, 1, 3, 6000, 6, 1}};

constexpr const char* kSwitchNames[5] = {"SP_SOUND", "SP_CD", "SP_VSYNC", "SP_MMX", "SP_MOUSE"};
constexpr uint32_t kSwitchFallbacks[5] = {1, 1, 1, 1, 0};

// Matched by position with kFirstRunNames; the first entry also serves as the probe that decides
// whether all three are written.
constexpr const char* kNameValues[3] = {"DEFAULT_FIRSTNAME", "DEFAULT_SECONDNAME", "DEFAULT_NICKNAME"};
constexpr const char* kFirstRunNames[3] = {"Louie", "Drake", "Pembrill"};

// Keeps at most 13 characters, so the 14-byte field always ends in a zero: "Bartholomew Smith"
// becomes "Bartholomew S". Clearing the field first removes the tail of a longer earlier name.
// When the value cannot be read, the field keeps what it had.
void ReadName(const char* value, char (&field)[14]) {
    char text[260] = {};
    if (!RegistryReadString(kQuellatroKey, value, text, sizeof text)) return;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, strnlen(text, sizeof field - 1));
}

// Here multiplayer is a direct row index and must be 0 or 1; OptionValueName, by contrast, folds
// every non-zero number to 1.
void ReadOptionValues(int multiplayer, GameOptions& o) {
    const char* const* names = kOptionNames[multiplayer];
    // Only the game type is probed. While it exists, no other missing value gets its fallback, so
    // an option added to the tables later is not filled in for a player whose registry already
    // holds a game type. When it is missing, all ten are overwritten, even those that were
    // present.
    if (!Has(names[kOptionGameType]))
        for (int i = 0; i < kOptionValueCount; ++i) Write(names[i], kOptionFallbacks[multiplayer][i]);
    // The cast drops all but the low byte, so a stored 260 gives 4. The 32-bit fields keep every
    // bit, and 0xFFFFFFFF comes back as -1.
    o.m_GameType = static_cast<uint8_t>(Read(names[kOptionGameType]));
    o.m_PowerGoal = static_cast<int32_t>(Read(names[kOptionPower]));
    o.m_WealthGoal = static_cast<int32_t>(Read(names[kOptionWealth]));
    o.m_TerritoryGoal = static_cast<int32_t>(Read(names[kOptionTerritoryGoal]));
    o.m_ScreenRes = static_cast<int32_t>(Read(names[kOptionScreenRes]));
    o.m_Economy = static_cast<uint8_t>(Read(names[kOptionEconomy]));
    o.m_Opponents = static_cast<uint8_t>(Read(names[kOptionOpponents]));
    o.m_StartingMoney = static_cast<int32_t>(Read(names[kOptionMoney]));
    o.m_StartingHoods = static_cast<int32_t>(Read(names[kOptionHoods]));
    o.m_StartingBusinesses = static_cast<int32_t>(Read(names[kOptionBusinesses]));
}

// An empty choice gives 0 instead of dividing by zero, which covers a missing face set or a layer
// without options.
int32_t RandomModulo(int32_t n) { return n > 0 ? SystemRandom() % n : 0; }

}  // namespace

void CFrontEnd::LoadLeaderNames() {
    char probe[260];
    // The probe text is thrown away; only the success of the read matters. A missing first name
    // replaces the second name and nickname as well.
    if (!RegistryReadString(kQuellatroKey, kNameValues[0], probe, sizeof probe))
        for (int i = 0; i < 3; ++i) RegistryWriteString(kQuellatroKey, kNameValues[i], kFirstRunNames[i]);
    ReadName(kNameValues[0], m_Leader.m_FirstName);
    ReadName(kNameValues[1], m_Leader.m_SecondName);
    ReadName(kNameValues[2], m_Leader.m_NickName);
}

void CFrontEnd::LoadLeaderLooks() {
    // The gender value marks the whole group as present. The random picks are written to the
    // registry and then read back below, so a first run passes through the same range limits as
    // every later start.
    if (!Has("DEFAULT_GENDER")) {
        // First-run looks from the program's own generator, never the game's.
        const int32_t group = RandomModulo(14);
        const CHeadGroup* heads = m_pFaceSet ? m_pFaceSet->GetHeadGroup(group) : nullptr;
        // The group has to be drawn before the head, because its list size bounds the draw, and
        // the head before the parts, because its entry supplies their option counts.
        const int32_t head = RandomModulo(heads ? static_cast<int32_t>(heads->m_Heads[0].size()) : 0);
        const CHeadEntry* entry = m_pFaceSet ? m_pFaceSet->GetHead(head) : nullptr;
        auto count = [&](int layer) { return entry ? entry->OptionCount(layer) : 0; };
        Write("DEFAULT_GENDER", 0);
        Write("DEFAULT_ETHNICGROUP", static_cast<uint32_t>(group));
        Write("DEFAULT_HEAD", static_cast<uint32_t>(head));
        Write("DEFAULT_HAIR", static_cast<uint32_t>(RandomModulo(count(kLayerHair))));
        Write("DEFAULT_EYES", static_cast<uint32_t>(RandomModulo(count(kLayerEyes))));
        Write("DEFAULT_NOSE", static_cast<uint32_t>(RandomModulo(count(kLayerNose))));
        Write("DEFAULT_MOUTH", static_cast<uint32_t>(RandomModulo(count(kLayerMouth))));
    }
    // Values from the registry are kept inside their ranges before the face tables see them.
    const uint32_t gender = std::min<uint32_t>(Read("DEFAULT_GENDER") & 0x7F, 1);
    // The low byte is taken before the limit: 256 gives group 0, while 300 gives 44 and is then
    // cut to 13, the highest group a first run can draw.
    const uint32_t group = std::min<uint32_t>(Read("DEFAULT_ETHNICGROUP") & 0xFF, 13);
    const uint32_t head = std::min<uint32_t>(Read("DEFAULT_HEAD"), 50);
    const CHeadEntry* entry = m_pFaceSet ? m_pFaceSet->GetHead(static_cast<int>(head)) : nullptr;
    // Applies two limits: top is the largest number the part's bits in m_Face can hold, and the
    // head's option count may lower it further. A stored hair of 9 becomes 3, then 1 if the head
    // has two hair options. With no entry or no options, only top applies.
    auto part = [&](const char* name, uint32_t top, int layer) {
        uint32_t v = std::min(Read(name), top);
        const int32_t n = entry ? entry->OptionCount(layer) : 0;
        if (n > 0) v = std::min(v, static_cast<uint32_t>(n - 1));
        return v;
    };
    const uint32_t hair = part("DEFAULT_HAIR", 3, kLayerHair);
    const uint32_t eyes = part("DEFAULT_EYES", 7, kLayerEyes);
    const uint32_t nose = part("DEFAULT_NOSE", 1, kLayerNose);
    const uint32_t mouth = part("DEFAULT_MOUTH", 7, kLayerMouth);
    CPersonDetails& d = m_Leader.m_Details;
    d.m_Flags = static_cast<uint8_t>(0x80 | gender);
    d.m_EthnicGroup = static_cast<uint8_t>(group);
    std::memset(d.m_Spare, 0, sizeof d.m_Spare);
    // Packs head in bits 0-5, hair in 6-7, eyes in 8-10, nose in 11 and mouth in 12-14, with bit
    // 15 always set. Head 5, hair 2, eyes 3, nose 1 and mouth 4 give 0xCB85. The limits above keep
    // each part from spilling into its neighbour, so raising one means moving the shifts.
    d.m_Face = 0x8000u | head | (hair << 6) | (eyes << 8) | (nose << 11) | (mouth << 12);
    d.m_Kind = 30;
    d.m_Id = 0;
}

const char* OptionValueName(int multiplayer, OptionValue value) {
    return kOptionNames[multiplayer ? 1 : 0][value];
}

void WriteOptionValue(int multiplayer, OptionValue value, uint32_t number) {
    Write(OptionValueName(multiplayer, value), number);
}

void WriteOptionValues(int multiplayer, const GameOptions& o) {
    // The order must follow OptionValue and kOptionNames, since the loop turns each position into
    // a name. Negative numbers survive the round trip, because ReadOptionValues casts them back to
    // signed.
    const uint32_t values[kOptionValueCount] = {
        o.m_GameType, static_cast<uint32_t>(o.m_PowerGoal), static_cast<uint32_t>(o.m_WealthGoal),
        static_cast<uint32_t>(o.m_TerritoryGoal), static_cast<uint32_t>(o.m_ScreenRes), o.m_Economy, o.m_Opponents,
        static_cast<uint32_t>(o.m_StartingMoney), static_cast<uint32_t>(o.m_StartingHoods),
        static_cast<uint32_t>(o.m_StartingBusinesses)};
    for (int i = 0; i < kOptionValueCount; ++i) WriteOptionValue(multiplayer, static_cast<OptionValue>(i), values[i]);
}

void CFrontEnd::LoadOptions() { ReadOptionValues(0, m_Options); }
void CFrontEnd::LoadMultiplayerOptions() { ReadOptionValues(1, m_MultiplayerOptions); }

void LoadStartupSwitches() {
    // SP_SOUND stands for all five switches. MouseReversal is cleared only when the fallbacks are
    // written; otherwise this function leaves it alone.
    if (!Has(kSwitchNames[0])) {
        for (int i = 0; i < 5; ++i) Write(kSwitchNames[i], kSwitchFallbacks[i]);
        MouseReversal = 0;
    }
    // Each switch keeps its position from kSwitchNames, so SP_MOUSE lands at index 4. Only the low
    // byte survives, and a stored 256 reads as 0.
    for (int i = 0; i < 5; ++i) StartupSwitches[i] = static_cast<uint8_t>(Read(kSwitchNames[i]));
}
