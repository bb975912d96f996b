// The picture archives of the default installation: every source .all file of the gfx.bin
// builder, drawn by code at the sizes the game expects, then gfx.bin made by the game's own
// builder from them.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/kit_art.h"
#include "datakit/qv57/platform_session.h"
#include "platform/system/files.h"
#include "platform/display/gfxbin.h"

namespace datakit::qv57 {

namespace {

// Sources that other screens cut from directly need room beyond the builder's rectangles.
const std::map<std::string, std::pair<int, int>> kMinimumSize = {
    {"buttons.all", {640, 416}},
};

}  // namespace

std::map<std::string, Picture565> drawGfxSources() {
    std::map<std::string, std::pair<int, int>> size;
    const auto& list = Gfx_Build_List();
    for (const auto& e : list) {
        auto& s = size[e.name];
        s.first = std::max(s.first, e.x + e.w);
        s.second = std::max(s.second, e.y + e.h);
    }
    for (const auto& [name, wh] : kMinimumSize) {
        auto& s = size[name];
        s.first = std::max(s.first, wh.first);
        s.second = std::max(s.second, wh.second);
    }
    std::map<std::string, Picture565> sheets;
    for (const auto& [name, wh] : size) {
        Picture565 sheet(wh.first, wh.second);
        drawSheetBackground(sheet, name);
        sheets.emplace(name, std::move(sheet));
    }
    for (size_t n = 0; n < list.size(); ++n) {
        const auto& e = list[n];
        drawGfxPicture(sheets[e.name], int(n), e.x, e.y, e.w, e.h);
    }
    // The text-button shadow plate is read from buttons.all itself.
    drawTextButtonShadow(sheets["buttons.all"], 0, 400);
    return sheets;
}

// Large pictures go packed (with their checksum), small ones raw.
bool packedSource(const Picture565& p) {
    return size_t(p.w) * p.h >= 64000;
}

bool writeAllSource(const std::filesystem::path& path, const Picture565& p) {
    auto px = p.bytes();
    bool packed = packedSource(p);
    return writeFile(path, allFile(p.w, p.h, {{16, px, packed, true}, {15, to555(px), packed, true}}));
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, grafik_gfx_bin) {
    using namespace datakit::qv57;
    PlatformSession session(dir);
    if (!session.ok()) return false;
    const auto sheets = drawGfxSources();
    uint64_t toPack = 0;
    for (const auto& [name, sheet] : sheets)
        if (packedSource(sheet)) toPack += 2 * 2 * uint64_t(sheet.w) * uint64_t(sheet.h);  // 16 and 15 bits
    {
        PackingProgress progress(toPack);
        for (const auto& [name, sheet] : sheets)
            if (!writeAllSource(session.native(2, name), sheet)) return false;
    }
    // The cut-picture cache writes cut files while the builder runs: keep them out of the set.
    std::snprintf(Dir_Table[13], sizeof Dir_Table[13], "C:\\gfxbuild");
    std::filesystem::create_directories(dir / "gfxbuild");
    Build_Gfx();
    std::error_code ec;
    std::filesystem::remove_all(dir / "gfxbuild", ec);
    return std::filesystem::exists(session.native(2, "gfx.bin"));
}
