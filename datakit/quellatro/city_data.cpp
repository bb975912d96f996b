#include "datakit/quellatro/city_data.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::quellatro {

std::vector<uint8_t> defaultBusinessSuspicion() {
    std::vector<uint8_t> v(150 * 15);
    for (size_t r = 0; r < 150; ++r)
        for (size_t c = 0; c < 15; ++c) v[r * 15 + c] = static_cast<uint8_t>((r * 7 + c * 3) % 3);
    return v;
}

std::string businessSuspicionText(const std::vector<uint8_t>& values) {
    std::string out = "# Business suspicion: 150 rows of 15 values 0..2\r\n";
    for (size_t i = 0; i < values.size(); ++i) {
        out += std::to_string(values[i]);
        out += (i % 15 == 14) ? "\r\n" : " ";
    }
    return out;
}

std::vector<HoodLine> defaultHoods() {
    // Name indexes stay below the name table's smallest list, body fields inside the
    // portrait set's smallest counts.
    std::vector<HoodLine> hoods;
    for (uint8_t i = 0; i < 8; ++i) {
        HoodLine h{};
        h[0] = i % 2;                                        // sex
        h[1] = static_cast<uint8_t>(120 + i * 10);           // Intelligence
        for (int s = 0; s < 10; ++s) h[2 + s] = static_cast<uint8_t>(40 + (i * 13 + s * 17) % 180);
        h[12] = static_cast<uint8_t>(i % 4);                 // ethnic group
        h[13] = i;                                           // first name
        h[14] = static_cast<uint8_t>(i + 1);                 // surname
        h[15] = static_cast<uint8_t>(i % 5);                 // nickname
        h[16] = static_cast<uint8_t>(i % 2);                 // body
        h[17] = static_cast<uint8_t>(i % 4);
        h[18] = static_cast<uint8_t>(i % 8);
        h[19] = static_cast<uint8_t>(i % 2);
        h[20] = static_cast<uint8_t>(i % 8);
        hoods.push_back(h);
    }
    return hoods;
}

std::string hoodsText(const std::vector<HoodLine>& hoods, int count) {
    std::string out = "# Named hoods: count, then sex, Intelligence, ten skills, group, names, looks\r\n";
    out += std::to_string(count < 0 ? static_cast<int>(hoods.size()) : count) + "\r\n";
    for (const HoodLine& h : hoods) {
        for (size_t i = 0; i < h.size(); ++i) out += std::to_string(h[i]) + (i + 1 < h.size() ? " " : "\r\n");
    }
    return out;
}

DATAKIT_GENERATOR(quellatro, city_data) {
    return writeFile(dir / "Data" / "Business Suspicion.txt", businessSuspicionText(defaultBusinessSuspicion())) &&
           writeFile(dir / "Data" / "Hoods.txt", hoodsText(defaultHoods()));
}

}  // namespace datakit::quellatro
