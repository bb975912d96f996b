// graphics\actions.txt for the default installation and for the tests.
#include "datakit/quellatro/actions.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::quellatro {

ActionTable defaultActions() {
    ActionTable t{};
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 51; ++c) {
            int16_t v = static_cast<int16_t>((r * 7 + c * 3) % 40);
            if (c >= 40 && c <= 44) v = r == 7 ? static_cast<int16_t>(c - 20) : -1;  // only the pose of row 7
            else if (r > 0 && c % 9 == 4) v = -1;       // falls back to row 0
            // Walking and running move a person by the frame's step length, which only the
            // walk animations (number % 4 == 1) carry: every row walks with one (step 4) and
            // runs with one of the faster ones (number % 8 == 5, step 8).
            if (c == 0) v = static_cast<int16_t>(1 + 8 * (r % 5));
            else if (c == 1) v = static_cast<int16_t>(5 + 8 * (r % 5));
            t.entries[r][c] = v;
        }
    return t;
}

std::string actionsText(const ActionTable& table) {
    std::string s = "# Person animations: 13 poses (rows) x 51 activities (columns); -1 = none\n";
    for (int r = 0; r < 13; ++r) {
        s += "# row " + std::to_string(r) + "\n";
        for (int c = 0; c < 51; ++c) {
            s += std::to_string(table.entries[r][c]);
            s += (c % 17 == 16 || c == 50) ? "\n" : "\t";
        }
    }
    return s;
}

bool writeActions(const std::filesystem::path& installDir, const ActionTable& table) {
    return writeFile(installDir / "graphics" / "actions.txt", actionsText(table));
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, actions_txt) {
    return datakit::quellatro::writeActions(dir, datakit::quellatro::defaultActions());
}
