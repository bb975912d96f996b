// The default hover-help and help texts.
#include "datakit/quellatro/help_texts.h"

#include <map>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "screens/layouts/page_source.h"

namespace datakit::quellatro {
namespace {

// The screens' hover ids run up to about 600; the ids with a fixed place in the windows read
// as what they point at, the rest as the screen's element they belong to.
constexpr int kTooltipCount = 600;
constexpr int kHelpTopicCount = 530;

const std::map<int, const char*>& namedTooltips() {
    static const std::map<int, const char*> texts = {
        {81, "Show businesses by name"},
        {82, "Show businesses by income"},
        {83, "Show businesses by hood"},
        {143, "Take money from the clip"},
        {144, "Put money in the clip"},
        {313, "Report on this order's progress in the message log"},
        {420, "Open or close the business"},
        {421, "Run the back room"},
        {422, "Shut the business down"},
        {546, "Give the order"},
        {547, "Cancel the order"},
    };
    return texts;
}

// The topics of the window controls; the help pointer's own topic is the long one.
const std::map<int, const char*>& namedHelpTopics() {
    static const std::map<int, const char*> texts = {
        {2, "The help pointer~~Click this button and then any part of a window to read what it does. The pointer "
            "changes to a question mark until you click. Every page, list, field and button has a topic of its "
            "own. Close the help window with the box at the left of its title bar, or "
            "leave it open and click the help pointer again: the same window shows the next topic you ask for."},
        {503, "Name field~~Click the field and type. Enter ends the input."},
        {504, "Drop-down list~~Click the list to open it, then click an entry to pick it."},
        {508, "Businesses you hold~~Lists every business type your gang runs or owns."},
        {509, "Businesses you run~~Lists the business types your gang runs."},
        {510, "Businesses to take over~~Lists the business types your gang owns but does not run."},
        {521, "Lieutenants~~Pick a lieutenant from the list; his face shows above it."},
        {522, "List~~Click an entry to pick it. The arrows and the bar at the right scroll the list."},
        {523, "Business list~~Type the beginning of a name to find a business type."},
    };
    return texts;
}

const char* const kElements[] = {"Gang roster", "Lieutenant", "Business", "Weapons", "Vehicles",
                                 "Money",       "Territory",  "Orders",   "Police",  "Newspaper"};

// The management screens' ids read as the names of the elements that carry them (the first
// element of an id names it); hover ids when `hover`, else help topics.
std::map<int, std::string> elementNames(bool hover) {
    std::map<int, std::string> names;
    char buffer[64];
    for (int g = 0; g <= kLayoutGroupCount; ++g) {
        const PageSource& src = GetPageSource(g);
        for (int i = 0; i < src.count; ++i) {
            const PageSourceRecord& r = src.records[i];
            const int id = hover ? r.hover : r.help;
            if (id <= 0) continue;
            if (r.kind == LayoutKind::Row)
                for (int b = 0; b < r.count; ++b) names.emplace(id + b, RowButtonName(r, b, buffer, sizeof buffer));
            else
                names.emplace(id, ElementLabel(r));
        }
    }
    return names;
}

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
    const std::map<int, std::string> elements = elementNames(true);
    for (int id = 1; id <= kTooltipCount; ++id) {
        const auto named = namedTooltips().find(id);
        const auto element = elements.find(id);
        texts[id] = named != namedTooltips().end() ? std::string(named->second)
                    : element != elements.end()    ? element->second
                                                   : std::string(kElements[id % 10]) + " " + std::to_string(id / 10 + 1);
    }
    return texts;
}

std::vector<std::string> defaultHelpTopics() {
    std::vector<std::string> texts(kHelpTopicCount + 1);
    const std::map<int, std::string> elements = elementNames(false);
    for (int id = 1; id <= kHelpTopicCount; ++id) {
        const auto named = namedHelpTopics().find(id);
        const auto found = elements.find(id);
        const std::string element = found != elements.end() ? found->second : kElements[id % 10];
        texts[id] = named != namedHelpTopics().end()
                        ? named->second
                        : element + "~~Click an entry to pick it; the buttons below act on it.~Right-click to close.";
    }
    return texts;
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, help_texts) {
    namespace dq = datakit::quellatro;
    return dq::writeIndexedText(dir, "Help\\Tooltips", dq::defaultTooltips()) &&
           dq::writeIndexedText(dir, "Help\\Help", dq::defaultHelpTopics());
}
