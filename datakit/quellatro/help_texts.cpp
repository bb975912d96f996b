// The default hover-help and help texts.
#include "datakit/quellatro/help_texts.h"

#include <map>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"

namespace datakit::quellatro {
namespace {

// The screens' hover ids run up to about 600; the ids with a fixed place in the windows read
// as what they point at, the rest as the screen's element they belong to.
constexpr int kTooltipCount = 600;
constexpr int kHelpTopicCount = 400;

const std::map<int, const char*>& namedTooltips() {
    static const std::map<int, const char*> texts = {
        {81, "Show businesses by name"},
        {82, "Show businesses by income"},
        {83, "Show businesses by hood"},
        {143, "Take money from the clip"},
        {144, "Put money in the clip"},
        {420, "Open or close the business"},
        {421, "Run the back room"},
        {422, "Shut the business down"},
        {546, "Give the order"},
        {547, "Cancel the order"},
    };
    return texts;
}

const char* const kElements[] = {"Gang roster", "Lieutenant", "Business", "Weapons", "Vehicles",
                                 "Money",       "Territory",  "Orders",   "Police",  "Newspaper"};

}  // namespace

IndexedText buildIndexedText(const std::vector<std::string>& texts) {
    IndexedText out;
    ByteWriter index;
    const size_t count = texts.empty() ? 0 : texts.size() - 1;
    index.u16(static_cast<uint16_t>(count));
    for (const std::string& t : texts) {
        index.u16(static_cast<uint16_t>(out.data.size()));
        index.u16(static_cast<uint16_t>(t.size()));
        out.data.insert(out.data.end(), t.begin(), t.end());
    }
    out.index = index.data();
    return out;
}

bool writeIndexedText(const std::filesystem::path& installDir, const std::string& dosBaseName,
                      const std::vector<std::string>& texts) {
    const IndexedText t = buildIndexedText(texts);
    if (t.data.size() > 0xFFFF) return false;
    return writeFile(installPath(installDir, dosBaseName + ".idx"), t.index) &&
           writeFile(installPath(installDir, dosBaseName + ".dat"), t.data);
}

std::vector<std::string> defaultTooltips() {
    std::vector<std::string> texts(kTooltipCount + 1);
    for (int id = 1; id <= kTooltipCount; ++id) {
        const auto named = namedTooltips().find(id);
        texts[id] = named != namedTooltips().end()
                        ? named->second
                        : std::string(kElements[id % 10]) + " " + std::to_string(id / 10 + 1);
    }
    return texts;
}

std::vector<std::string> defaultHelpTopics() {
    std::vector<std::string> texts(kHelpTopicCount + 1);
    for (int id = 1; id <= kHelpTopicCount; ++id) {
        const std::string element = kElements[id % 10];
        texts[id] = element + "~~Click an entry to pick it; the buttons below act on it.~Right-click to close.";
    }
    return texts;
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, help_texts) {
    namespace dq = datakit::quellatro;
    return dq::writeIndexedText(dir, "Help\\Tooltips", dq::defaultTooltips()) &&
           dq::writeIndexedText(dir, "Help\\Help", dq::defaultHelpTopics());
}
