// Key tables: USB HID keyboard usages (SDL's scancodes) to DirectInput scan codes, and
// DirectInput scan codes to Windows virtual keys of a US keyboard.
#include <array>

#include "host/input.h"
#include "host/window.h"

namespace host {

namespace {

struct UsageCode {
    uint16_t usage;
    uint8_t scanCode;
};

// Every key of a PC keyboard with a set-1 scan code, extended keys as code + 128.
constexpr UsageCode kUsageTable[] = {
    {4, dik::kA},
    {5, dik::kB},
    {6, dik::kC},
    {7, dik::kD},
    {8, dik::kE},
    {9, dik::kF},
    {10, dik::kG},
    {11, dik::kH},
    {12, dik::kI},
    {13, dik::kJ},
    {14, dik::kK},
    {15, dik::kL},
    {16, dik::kM},
    {17, dik::kN},
    {18, dik::kO},
    {19, dik::kP},
    {20, dik::kQ},
    {21, dik::kR},
    {22, dik::kS},
    {23, dik::kT},
    {24, dik::kU},
    {25, dik::kV},
    {26, dik::kW},
    {27, dik::kX},
    {28, dik::kY},
    {29, dik::kZ},
    {30, 0x02},
    {31, 0x03},
    {32, 0x04},
    {33, 0x05},
    {34, 0x06},
    {35, 0x07},
    {36, 0x08},
    {37, 0x09},
    {38, 0x0A},
    {39, dik::k0},
    {40, dik::kReturn},
    {41, dik::kEscape},
    {42, dik::kBack},
    {43, dik::kTab},
    {44, dik::kSpace},
    {45, dik::kMinus},
    {46, dik::kEquals},
    {47, dik::kLBracket},
    {48, dik::kRBracket},
    {49, dik::kBackslash},
    {50, dik::kBackslash},  // the ISO key beside Enter shares the backslash position
    {51, dik::kSemicolon},
    {52, dik::kApostrophe},
    {53, dik::kGrave},
    {54, dik::kComma},
    {55, dik::kPeriod},
    {56, dik::kSlash},
    {57, dik::kCapital},
    {58, 0x3B},
    {59, 0x3C},
    {60, 0x3D},
    {61, 0x3E},
    {62, 0x3F},
    {63, 0x40},
    {64, 0x41},
    {65, 0x42},
    {66, 0x43},
    {67, dik::kF10},
    {68, dik::kF11},
    {69, dik::kF12},
    {70, dik::kSysRq},
    {71, dik::kScroll},
    {72, dik::kPause},
    {73, dik::kInsert},
    {74, dik::kHome},
    {75, dik::kPrior},
    {76, dik::kDelete},
    {77, dik::kEnd},
    {78, dik::kNext},
    {79, dik::kRight},
    {80, dik::kLeft},
    {81, dik::kDown},
    {82, dik::kUp},
    {83, dik::kNumLock},
    {84, dik::kDivide},
    {85, dik::kMultiply},
    {86, dik::kSubtract},
    {87, dik::kAdd},
    {88, dik::kNumpadEnter},
    {89, dik::kNumpad1},
    {90, dik::kNumpad2},
    {91, dik::kNumpad3},
    {92, dik::kNumpad4},
    {93, dik::kNumpad5},
    {94, dik::kNumpad6},
    {95, dik::kNumpad7},
    {96, dik::kNumpad8},
    {97, dik::kNumpad9},
    {98, dik::kNumpad0},
    {99, dik::kDecimal},
    {100, dik::kOem102},
    {101, dik::kApps},
    {102, 0xDE /* power */},
    {103, 0x8D /* keypad = */},
    {104, dik::kF13},
    {105, dik::kF14},
    {106, dik::kF15},
    {107, 0x67},
    {108, 0x68},
    {109, 0x69},
    {110, 0x6A},
    {111, 0x6B},
    {112, 0x6C},
    {113, 0x6D},
    {114, 0x6E},
    {115, 0x76},  // F16-F24
    {127, dik::kMute},
    {128, dik::kVolumeUp},
    {129, dik::kVolumeDown},
    {133, 0xB3 /* keypad , */},
    {135, 0x73 /* Ro (ABNT C1) */},
    {136, 0x70 /* Kana */},
    {137, 0x7D /* Yen */},
    {138, 0x79 /* Convert */},
    {139, 0x7B /* NoConvert */},
    {224, dik::kLControl},
    {225, dik::kLShift},
    {226, dik::kLMenu},
    {227, dik::kLWin},
    {228, dik::kRControl},
    {229, dik::kRShift},
    {230, dik::kRMenu},
    {231, dik::kRWin},
    // Consumer keys (SDL numbers them above the keyboard page).
    {258, 0x99 /* next track */},
    {259, 0x90 /* previous track */},
    {260, 0xA4 /* media stop */},
    {261, 0xA2 /* play/pause */},
    {262, dik::kMute},
    {263, 0xED /* media select */},
    {264, 0xB2 /* web home */},
    {265, 0xEC /* mail */},
    {266, 0xA1 /* calculator */},
    {267, 0xEB /* my computer */},
    {268, 0xE5 /* web search */},
    {269, 0xB2 /* web home */},
    {270, 0xEA /* web back */},
    {271, 0xE9 /* web forward */},
    {272, 0xE8 /* web stop */},
    {273, 0xE7 /* web refresh */},
    {274, 0xE6 /* web favourites */},
    {282, 0xDF /* sleep */},
};

constexpr std::array<uint8_t, 512> buildUsageMap() {
    std::array<uint8_t, 512> map{};
    for (const UsageCode& e : kUsageTable) map[e.usage] = e.scanCode;
    return map;
}
constexpr std::array<uint8_t, 512> kUsageMap = buildUsageMap();

constexpr std::array<uint8_t, 256> buildVirtualKeys() {
    std::array<uint8_t, 256> v{};
    v[dik::kEscape] = vk::kEscape;
    for (int i = 0; i < 9; ++i) v[0x02 + i] = static_cast<uint8_t>('1' + i);
    v[dik::k0] = '0';
    v[dik::kMinus] = vk::kOemMinus;
    v[dik::kEquals] = vk::kOemPlus;
    v[dik::kBack] = vk::kBack;
    v[dik::kTab] = vk::kTab;
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const uint8_t starts[] = {dik::kQ, dik::kA, dik::kZ};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) v[starts[r] + i] = static_cast<uint8_t>(rows[r][i]);
    v[dik::kLBracket] = vk::kOem4;
    v[dik::kRBracket] = vk::kOem6;
    v[dik::kReturn] = vk::kReturn;
    v[dik::kLControl] = vk::kControl;
    v[dik::kSemicolon] = vk::kOem1;
    v[dik::kApostrophe] = vk::kOem7;
    v[dik::kGrave] = vk::kOem3;
    v[dik::kLShift] = vk::kShift;
    v[dik::kBackslash] = vk::kOem5;
    v[dik::kComma] = vk::kOemComma;
    v[dik::kPeriod] = vk::kOemPeriod;
    v[dik::kSlash] = vk::kOem2;
    v[dik::kRShift] = vk::kShift;
    v[dik::kMultiply] = vk::kMultiply;
    v[dik::kLMenu] = vk::kMenu;
    v[dik::kSpace] = vk::kSpace;
    v[dik::kCapital] = vk::kCapital;
    for (int i = 0; i < 10; ++i) v[dik::kF1 + i] = static_cast<uint8_t>(vk::kF1 + i);
    v[dik::kNumLock] = vk::kNumLock;
    v[dik::kScroll] = vk::kScroll;
    v[dik::kSubtract] = vk::kSubtract;
    v[dik::kAdd] = vk::kAdd;
    v[dik::kOem102] = vk::kOem102;
    v[dik::kF11] = vk::kF1 + 10;
    v[dik::kF12] = vk::kF1 + 11;
    v[dik::kF13] = vk::kF1 + 12;
    v[dik::kF14] = vk::kF1 + 13;
    v[dik::kF15] = vk::kF1 + 14;
    for (int i = 0; i < 8; ++i) v[0x67 + i] = static_cast<uint8_t>(vk::kF1 + 15 + i);  // F16-F23
    v[0x76] = vk::kF1 + 23;                                                            // F24
    v[dik::kNumpadEnter] = vk::kReturn;
    v[dik::kRControl] = vk::kControl;
    v[dik::kMute] = 0xAD;
    v[dik::kVolumeDown] = 0xAE;
    v[dik::kVolumeUp] = 0xAF;
    v[dik::kDivide] = vk::kDivide;
    v[dik::kSysRq] = vk::kSnapshot;
    v[dik::kRMenu] = vk::kMenu;
    v[dik::kPause] = vk::kPause;
    v[dik::kHome] = vk::kHome;
    v[dik::kUp] = vk::kUp;
    v[dik::kPrior] = vk::kPrior;
    v[dik::kLeft] = vk::kLeft;
    v[dik::kRight] = vk::kRight;
    v[dik::kEnd] = vk::kEnd;
    v[dik::kDown] = vk::kDown;
    v[dik::kNext] = vk::kNext;
    v[dik::kInsert] = vk::kInsert;
    v[dik::kDelete] = vk::kDelete;
    v[dik::kLWin] = vk::kLWin;
    v[dik::kRWin] = vk::kRWin;
    v[dik::kApps] = vk::kApps;
    return v;
}
constexpr std::array<uint8_t, 256> kVirtualKeys = buildVirtualKeys();

struct KeypadKey {
    uint8_t scanCode;
    uint8_t withNumLock;
    uint8_t withoutNumLock;
};
constexpr KeypadKey kKeypad[] = {
    {dik::kNumpad7, vk::kNumpad0 + 7, vk::kHome},  {dik::kNumpad8, vk::kNumpad0 + 8, vk::kUp},
    {dik::kNumpad9, vk::kNumpad0 + 9, vk::kPrior}, {dik::kNumpad4, vk::kNumpad0 + 4, vk::kLeft},
    {dik::kNumpad5, vk::kNumpad0 + 5, vk::kClear}, {dik::kNumpad6, vk::kNumpad0 + 6, vk::kRight},
    {dik::kNumpad1, vk::kNumpad0 + 1, vk::kEnd},   {dik::kNumpad2, vk::kNumpad0 + 2, vk::kDown},
    {dik::kNumpad3, vk::kNumpad0 + 3, vk::kNext},  {dik::kNumpad0, vk::kNumpad0, vk::kInsert},
    {dik::kDecimal, vk::kDecimal, vk::kDelete},
};

}  // namespace

uint8_t scanCodeFromUsbUsage(uint32_t usage) {
    return usage < kUsageMap.size() ? kUsageMap[usage] : 0;
}

uint8_t virtualKeyFromScanCode(uint8_t scanCode, bool numLock) {
    for (const KeypadKey& k : kKeypad)
        if (k.scanCode == scanCode) return numLock ? k.withNumLock : k.withoutNumLock;
    return kVirtualKeys[scanCode];
}

}  // namespace host
