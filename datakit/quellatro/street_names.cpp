// The street name lists.
#include "datakit/quellatro/street_names.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::quellatro {

namespace {
const char* const kStems[] = {"Elm",    "Oak",     "Maple",  "Cedar",   "Walnut", "Chestnut", "Pine",
                              "Spruce", "Hickory", "Willow", "Birch",   "Ash",    "Locust",   "Poplar",
                              "Grant",  "Lincoln", "Adams",  "Madison", "Monroe", "Jackson",  "Wabash",
                              "Canal",  "Market",  "Lake",   "Harbor",  "Mill",   "Church",   "Union"};
const char* const kVertical[] = {"Street", "Road", "Lane"};
const char* const kHorizontal[] = {"Avenue", "Boulevard", "Place"};

std::string Ordinal(size_t n) {
    const size_t tens = n % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}
}  // namespace

std::string streetNamesText(size_t count, bool horizontal) {
    const size_t stems = sizeof kStems / sizeof kStems[0];
    const char* const* kinds = horizontal ? kHorizontal : kVertical;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // Named streets first, then numbered ones: every name differs from the others.
        const size_t round = i / stems;
        std::string name = round < 3 ? std::string(kStems[i % stems]) + " " + kinds[round]
                                     : Ordinal(i - 3 * stems + 1) + " " + kinds[0];
        text += name + "\r\n";
    }
    return text;
}

bool writeStreetNames(const std::filesystem::path& installDir) {
    const auto data = installDir / "Data";
    return writeFile(data / "street.ver", streetNamesText(kVerticalStreetNames, false)) &&
           writeFile(data / "street.hor", streetNamesText(kHorizontalStreetNames, true));
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, street_names) { return datakit::quellatro::writeStreetNames(dir); }
