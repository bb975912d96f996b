// The default hover-help and help texts.
#include "datakit/quellatro/help_texts.h"

#include <cctype>
#include <map>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "screens/layouts/page_source.h"

namespace datakit::quellatro {
namespace {

// The screens' hover ids run up to about 600; the ids with a fixed place in the windows read
// as what they point at, the rest as the screen's element they belong to.
constexpr int kTooltipCount = 600;
// Ids start at 1, so the lists built from these counts have one entry more, with entry 0 left
// empty.
constexpr int kHelpTopicCount = 530;

const std::map<int, const char*>& namedTooltips() {
    // Built on the first call and kept, so the reference stays valid for the whole run.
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
    // Two tildes part a topic's title from its body; the topics made from elements are joined the
    // same way.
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

// Filler for ids that neither a named text nor an element covers. The last digit of the id picks
// the word, so the list must keep ten entries.
const char* const kElements[] = {"Gang roster", "Lieutenant", "Business", "Weapons", "Vehicles",
                                 "Money",       "Territory",  "Orders",   "Police",  "Newspaper"};

// What the buttons with a part of their own in play do, by the element's name.
const std::map<std::string, const char*>& namedElementHelp() {
    // The keys must match the element's name letter for letter, capitals included. A name changed
    // in the page sources no longer finds its entry here and gets the general wording of
    // elementHelp instead, without an error.
    static const std::map<std::string, const char*> texts = {
        {"Begin the working week",
         "Ends the planning once you say Yes and starts the week on the city map, "
         "where your people carry out the orders you gave."},
        {"Objectives", "Shows what wins this game and how the gangs stand. OK or Return closes the box."},
        {"Save", "Opens the save panel: pick a line, type a name and press OK to save the game there."},
        {"Load", "Opens the load panel: pick a saved game and press OK to play it; the game in play ends."},
        {"Game", "Opens the game panel: quit, restart this city or start on a new one."},
        {"Sound", "Opens the sound panel: sound and music volumes, and the test sound."},
        {"Music", "Opens the music panel: which CD tracks play and in what order."},
        {"Restart", "Builds this city again from its start; the game in play is lost."},
        {"New city", "Builds a new city and starts a new game in it."},
        {"Quit game", "Ends the game after you say Yes."},
        {"Test sound", "Plays a short sound at the volume set; click again to stop it."},
        {"Confirm slot", "Saves into or loads from the line you picked."},
        {"Clear slot", "Gives up the line you picked."},
        {"Report",
         "When lit, the people on this order tell the message log as they start it and as they "
         "finish it. Its outcome is in last week's events either way."},
        {"Order target",
         "Switches the order's extra choice, offered for Smash up, Torch and Bomb, and for "
         "Collect protection, Guard business and Patrol."},
        {"Order area", "Switches the order's extra choice for an area order."},
        {"Order options", "Switches the order's second extra choice."},
        {"Order risk", "How many people go on the order. Click to add one, right-click to take one away."},
        {"OK",
         "Gives the order as it stands on the card. It lights once the order has all it needs: "
         "the prompt line says what is missing."},
        {"Cancel", "Drops the order on the card and shows the orders given before."},
        {"Edit", "Takes the order shown off the queue and puts it back on the card to change."},
        {"Next", "Shows the next order in the queue."},
        {"Previous", "Shows the order before in the queue."},
        {"Help pointer", "Click it, then any part of the screen, to read what that part does."},
        {"Peace", "Sets your stance towards the chosen gang to peace."},
        {"War", "Sets your stance towards the chosen gang to war."},
        {"Alliance", "Sets your stance towards the chosen gang to alliance."},
        {"Cease fire", "Sets your stance towards the chosen gang to cease fire."},
        {"Hire", "Hires the person shown for the wage offered."},
        {"Sack", "Sends the person shown away from the gang."},
        {"Promote", "Raises the person shown a rank."},
        {"Demote", "Takes the person shown down a rank."},
        {"Buy", "Buys what is shown at the price shown."},
        {"Sell", "Sells what is shown at the price shown."},
        {"Equipment", "Opens the equipment page: weapons and vehicles to give and take."},
        {"Page back", "Turns back a page."},
        {"Page on", "Turns on a page."},
    };
    return texts;
}

// The text of an element's topic: its own where it has one, else what its kind and name say.
std::string elementHelp(const PageSourceRecord& r, const std::string& name) {
    // The tests run from the most special to the most general: the element's own text, then words
    // in its name, then its kind, then its look. The first match wins, so a new rule must stand
    // before the broader ones that would also catch its elements.
    const auto own = namedElementHelp().find(name);
    if (own != namedElementHelp().end()) return own->second;
    // Finds the word anywhere in the name and minds capitals, which is why close and done are
    // tested in both spellings below.
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    std::string lower = name;
    // Only the first letter is lowered, so the name can stand in the middle of a sentence while
    // later capitals survive. The cast to unsigned char is needed because tolower is undefined for
    // negative values.
    if (!lower.empty()) lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    // Cuts the 5 characters of " down" from the end, and the next line the 3 of " up", so "Hood
    // wage down" reads "Lowers the hood wage offered." This relies on the direction being the last
    // word of the name.
    if (has("wage down")) return "Lowers the " + lower.substr(0, lower.size() - 5) + " offered.";
    if (has("wage up")) return "Raises the " + lower.substr(0, lower.size() - 3) + " offered.";
    if (has("scroll up")) return "Scrolls the list up.";
    if (has("scroll down")) return "Scrolls the list down.";
    if (has("graph")) return "Shows the week report's " + lower + " over the last eight weeks.";
    if (has("back")) return "Goes back to the page before.";
    if (has("close") || has("Close") || has("done") || has("Done")) return "Closes this panel.";
    // From here the wording depends on the kind of record. A row reaches this with the name of one
    // of its buttons, not with the name of the row.
    if (r.kind == LayoutKind::Row)
        return r.look == ArtLook::Tab ? "Opens the " + name + " page."
                                      : "Chooses " + name + "; the button stays lit.";
    if (r.kind == LayoutKind::Text) return "Shows the " + lower + ".";
    if (r.kind == LayoutKind::List) return "Lists the " + lower + ": click one to pick it.";
    if (r.kind == LayoutKind::Field) return "Click it and type the " + lower + "; Return takes it.";
    // Look is asked only after the kinds above have returned, so these two lines serve the
    // remaining single elements.
    if (r.look == ArtLook::Arrow) return "Steps the " + lower + " by one.";
    if (r.look == ArtLook::Gauge) return "The fuller the bar, the higher the " + lower + ".";
    return "Click it for the " + lower + ". A grey button cannot be used at the moment.";
}

// The management screens' ids read as the names of the elements that carry them (the first
// element of an id names it); hover ids when `hover`, else help topics, each the element's name
// and what it does.
std::map<int, std::string> elementNames(bool hover) {
    std::map<int, std::string> names;
    char buffer[64];
    // The upper bound is included: there is one group more than kLayoutGroupCount says, and the
    // art generator walks the same range.
    for (int g = 0; g <= kLayoutGroupCount; ++g) {
        const PageSource& src = GetPageSource(g);
        for (int i = 0; i < src.count; ++i) {
            const PageSourceRecord& r = src.records[i];
            const int id = hover ? r.hover : r.help;
            // Zero or less means that the element has no id of this sort.
            if (id <= 0) continue;
            const auto add = [&](int at, const std::string& name) {
                // emplace leaves an id that is already present alone, which is what makes the
                // first element name it. The order of groups and records therefore decides the
                // text of a shared id.
                names.emplace(at, hover ? name : name + "~~" + elementHelp(r, name));
            };
            // The buttons of a row take consecutive ids: a row of 3 with id 200 fills 200, 201 and
            // 202. The buffer is used again for each button, which works because the name is a
            // string of its own by the time it is stored.
            if (r.kind == LayoutKind::Row)
                for (int b = 0; b < r.count; ++b) add(id + b, RowButtonName(r, b, buffer, sizeof buffer));
            else
                add(id, ElementLabel(r));
        }
    }
    return names;
}

}  // namespace

// Packs the texts end to end in the data and describes them in an index of 16-bit numbers: the
// highest id, then an offset and a size for each text, entry 0 included. For an empty entry 0,
// "ab" and "cde" the index holds 2, then 0 0, 0 2 and 2 3, and the data is "abcde". The texts have
// no terminator, so the size is the only mark of where one ends.
IndexedText buildIndexedText(const std::vector<std::string>& texts) {
    IndexedText out;
    ByteWriter index;
    // Entry 0 is not counted, as ids start at 1; an empty list gives 0 instead of wrapping round.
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
    // Offsets and sizes in the index are 16 bits wide and would wrap without notice beyond this.
    // The test comes before either file is written, so a refused set of texts leaves the pair on
    // disk as it was.
    if (t.data.size() > 0xFFFF) return false;
    return writeFile(installPath(installDir, dosBaseName + ".idx"), t.index) &&
           writeFile(installPath(installDir, dosBaseName + ".dat"), t.data);
}

std::vector<std::string> defaultTooltips() {
    // Entry 0 stays empty so that a text's place in the list is its id.
    std::vector<std::string> texts(kTooltipCount + 1);
    const std::map<int, std::string> elements = elementNames(true);
    for (int id = 1; id <= kTooltipCount; ++id) {
        const auto named = namedTooltips().find(id);
        const auto element = elements.find(id);
        // A named text beats the element's name, and the filler takes what is left. Filler for id
        // 237 is "Orders 24": 237 % 10 picks the word and 237 / 10 + 1 gives the number, so no two
        // fillers are alike.
        texts[id] = named != namedTooltips().end() ? std::string(named->second)
                    : element != elements.end()    ? element->second
                                                   : std::string(kElements[id % 10]) + " " + std::to_string(id / 10 + 1);
    }
    return texts;
}

// Works as defaultTooltips does, with topics for names. The filler has no number here, so ids that
// share a last digit get the same text.
std::vector<std::string> defaultHelpTopics() {
    std::vector<std::string> texts(kHelpTopicCount + 1);
    const std::map<int, std::string> elements = elementNames(false);
    for (int id = 1; id <= kHelpTopicCount; ++id) {
        const auto named = namedHelpTopics().find(id);
        const auto found = elements.find(id);
        texts[id] = named != namedHelpTopics().end() ? named->second
                    : found != elements.end()
                        ? found->second
                        : std::string(kElements[id % 10]) +
                              "~~Click an entry to pick it; the buttons below act on it.";
    }
    return texts;
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, help_texts) {
    namespace dq = datakit::quellatro;
    // The help pair is written only after the tooltip pair has succeeded.
    return dq::writeIndexedText(dir, "Help\\Tooltips", dq::defaultTooltips()) &&
           dq::writeIndexedText(dir, "Help\\Help", dq::defaultHelpTopics());
}
