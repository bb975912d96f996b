// The first start on a machine: the wait dialog, the data checksum and the settings' defaults.
#include "net/first_run.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/registry.h"
#include "host/controls.h"
#include "host/files.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "shell/app_main.h"

namespace {

// On a first start this code shows a small wait dialog, sums the data files into one 32-bit number
// and stores that number with the default settings in the registry. RunFirstTimeSetup drives it
// all: the "FirstTime" value decides whether anything happens, and the dialog must be painted
// before the files are read, since no messages are handled until the work is done. The checksum
// functions never touch the registry, so they can be called on their own.
constexpr int32_t kFirstRunText = 1050;

const host::DialogDesc& FirstRunTemplate() {
    static const host::DialogDesc t = [] {
        host::DialogDesc d;
        d.caption = "Quellatro";
        d.width = 186;
        d.height = 95;
        // The rectangle is left, top, right, bottom: the text runs from 14 to 171 across and from
        // 17 to 81 down, inside the 186 by 95 dialog. It starts empty because RunFirstTimeSetup
        // fills it in.
        d.items = {{kFirstRunText, host::DialogItemKind::Static, "", {14, 17, 14 + 157, 17 + 64}}};
        return d;
    }();
    return t;
}

// One row of the defaults table. The text pointer picks the registry type; when it is set, the
// number beside it is ignored, so "DEFAULT_FIRSTNAME" is stored as "Louie" and its 0 is never
// written.
struct RegistryDefault {
    const char* name;
    uint32_t value;
    const char* text;  // a text value when set
};

// Written in this order: the left column of the settings sheet, then the right one.
constexpr RegistryDefault kRegistryDefaults[] = {
    {"RandomPlay", 0, nullptr},
    {"ContPlay", 1, nullptr},
    {"RepeatPlay", 0, nullptr},
    {"GameAmbient", 0, nullptr},
    {"InterfaceAmbient", 0, nullptr},
    {"RepeatTrack", 0, nullptr},
    {"DEFAULT_GENDER", 0, nullptr},
    {"DEFAULT_ETHNICGROUP", 0, nullptr},
    {"DEFAULT_HEAD", 0, nullptr},
    {"DEFAULT_HAIR", 0, nullptr},
    {"DEFAULT_EYES", 0, nullptr},
    {"DEFAULT_NOSE", 0, nullptr},
    {"DEFAULT_MOUTH", 0, nullptr},
    {"DEFAULT_COLOUR", 0, nullptr},
    {"DEFAULT_FIRSTNAME", 0, "Louie"},
    {"DEFAULT_SECONDNAME", 0, "Drake"},
    {"DEFAULT_NICKNAME", 0, "Pembrill"},
    {"DEFAULT_GAMETYPE", 0, nullptr},
    {"DEFAULT_SGPOWER", 20, nullptr},
    {"DEFAULT_SGWEALTH", 100000, nullptr},
    {"DEFAULT_SGTERRITORY", 100, nullptr},
    {"DEFAULT_SCREENRES", 640, nullptr},
    {"DEFAULT_ECONOMY", 1, nullptr},
    {"DEFAULT_OPPONENTS", 1, nullptr},
    {"DEFAULT_MONEY", 6000, nullptr},
    {"DEFAULT_HOODS", 6, nullptr},
    {"DEFAULT_TERRITORY", 1, nullptr},
    {"DEFAULT_MULTIPLAYER_GAMETYPE", 0, nullptr},
    {"DEFAULT_MULTIPLAYER_SGPOWER", 20, nullptr},
    {"DEFAULT_MULTIPLAYER_SGWEALTH", 100000, nullptr},
    {"DEFAULT_MULTIPLAYER_SGTERRITORY", 100, nullptr},
    {"DEFAULT_MULTIPLAYER_SCREENRES", 640, nullptr},
    {"DEFAULT_MULTIPLAYER_ECONOMY", 1, nullptr},
    {"DEFAULT_MULTIPLAYER_OPPONENTS", 3, nullptr},
    {"DEFAULT_MULTIPLAYER_MONEY", 6000, nullptr},
    {"DEFAULT_MULTIPLAYER_HOODS", 6, nullptr},
    {"DEFAULT_MULTIPLAYER_TERRITORY", 1, nullptr},
    {"SP_SOUND", 1, nullptr},
    {"SP_CD", 1, nullptr},
    {"SP_VSYNC", 1, nullptr},
    {"SP_MMX", 1, nullptr},
    {"SP_MOUSE", 0, nullptr},
    {"MIXER_SFX_VOLUME", 200, nullptr},
    {"MIXER_CD_VOLUME", 100, nullptr},
    {"MIXER_SFX_MUTE", 0, nullptr},
    {"MIXER_CD_MUTE", 0, nullptr},
};

bool EndsWithTxt(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 4) return false;
    const char* ext = name + n - 4;
    // Setting bit 0x20 folds capitals to small letters ('T' 0x54 becomes 0x74), so ".TXT" matches
    // too.
    return ext[0] == '.' && (ext[1] | 0x20) == 't' && (ext[2] | 0x20) == 'x' && (ext[3] | 0x20) == 't';
}

// The wait dialog is shown before the files are read and no messages are pumped meanwhile, so
// it and its text are painted here.
void PaintNow(host::Window* dialog) {
    if (!dialog) return;
    host::updateWindow(*dialog);
    if (host::Window* text = host::dialogItem(dialog, kFirstRunText)) host::updateWindow(*text);
}

}  // namespace

bool FirstRunDialogProc(host::Window& dialog, uint32_t message, uintptr_t, intptr_t) {
    if (message != host::msg::kInitDialog) return false;
    const host::Point screen = host::screenSize();
    const host::Rect r = host::windowRect(dialog);
    // Half of the space left over goes on each side: a 300 by 150 dialog on a 640 by 480 screen
    // lands at 170, 165.
    host::placeDialog(dialog, host::Point{(screen.x - r.width()) / 2, (screen.y - r.height()) / 2}, true);
    return true;
}

uint32_t SumFileWords(const char* name) {
    std::vector<uint8_t> bytes;
    if (!host::readWholeFile(name, bytes)) {
        if (!EndsWithTxt(name)) return 0;
        std::string scrambled(name);
        // Only the three letters after the dot change, so "names.txt" is tried as "names.xtx".
        scrambled.replace(scrambled.size() - 3, 3, "xtx");
        if (!host::readWholeFile(scrambled, bytes)) return 0;
    }
    uint32_t sum = 0;
    // Testing i + 4 against the size, rather than subtracting from it, keeps files shorter than
    // four bytes from wrapping the unsigned size. A 10-byte file adds the words at 0 and 4 and
    // ignores bytes 8 and 9. The sum wraps at 32 bits.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        sum += static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
               static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24;
    return sum;
}

uint32_t ComputeDataChecksum() {
    uint32_t sum = 0;
    // Plain addition makes the result independent of the order of the table; the null entry must
    // stay last, as it alone stops the loop.
    for (const char* const* f = kDataChecksumFiles; *f; ++f) sum += SumFileWords(*f);
    return sum;
}

void WriteRegistryDefaults() {
    for (const RegistryDefault& d : kRegistryDefaults) {
        if (d.text)
            RegistryWriteString(kQuellatroKey, d.name, d.text);
        else
            RegistryWriteDword(kQuellatroKey, d.name, d.value);
    }
}

int32_t ReadDataChecksum(uint32_t* value) {
    // This is the stored number, not a fresh sum, so it does not follow later changes to the
    // files.
    return RegistryReadDword(kQuellatroKey, "Checksum", value);
}

int32_t RunFirstTimeSetup(void*) {
    // 1.
    uint32_t firstTime = 0;
    // A missing value and a stored 0 both lead on to the setup.
    if (RegistryReadDword(kQuellatroKey, "FirstTime", &firstTime) && firstTime != 0) return 0;
    // 2.
    host::Window* dialog = host::createDialog(g_hMainWindow, FirstRunTemplate(), FirstRunDialogProc);
    host::setDialogItemText(dialog, kFirstRunText,
                            "Please wait....\n\n\n\n Quellatro is being run for the first time.");
    PaintNow(dialog);
    // 3. Without the key nothing below is kept, so the whole step runs again at the next start.
    const uint32_t sum = ComputeDataChecksum();
    // 4.
    RegistryWriteDword(kQuellatroKey, "Checksum", sum);
    // Written only after the files are summed, so a start broken off during the reading is
    // repeated in full.
    RegistryWriteDword(kQuellatroKey, "FirstTime", 1);
    // 5.
    WriteRegistryDefaults();
    // 6.
    if (dialog) host::destroyDialog(dialog);
    return 1;
}
