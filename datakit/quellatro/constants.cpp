#include "datakit/quellatro/constants.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::quellatro {

std::vector<int32_t> defaultConstants() {
    std::vector<int32_t> v(139, 0);  // 1-based while filling
    v[1] = 240;  // citizens
    v[2] = 3;    // judges
    v[3] = 3;    // attorneys
    v[5] = 100;
    v[7] = 2;    // cars per gang
    v[9] = 30;   // policemen: enough for the weekly planning to field squads
    v[10] = 8;   // FBI agents: enough for an investigation and an arrest squad at once
    // Favour ranges and bases, 11..32: ranges 40, bases 10.
    for (int n = 11; n <= 32; n += 2) {
        v[n] = 40;
        v[n + 1] = 10;
    }
    v[25] = 30;
    v[26] = 0;
    // A passer-by's favour may fall short of his hostility: about one citizen in seven holds a
    // gang's crimes against it enough to stand witness (hostility above favour by 64).
    v[13] = 50;
    v[14] = -90;
    // Hostility ranges and bases, 37..58.
    for (int n = 37; n <= 58; n += 2) {
        v[n] = 50;
        v[n + 1] = 30;
    }
    v[49] = v[50] = 0;
    for (int n = 64; n <= 88; n += 2) v[n] = 5;  // attitude offsets
    v[89] = 100;
    v[90] = 20;
    for (int n = 91; n <= 120; n += 2) {
        v[n] = 20;      // witness weight bases
        v[n + 1] = 40;  // and factors
    }
    v[95] = 10;
    v[96] = 2;
    v[121] = 20;    // fewest territory blocks for an election campaign: what a growing gang reaches
    v[122] = 10;    // divisor of the territory's worth (a campaign's weekly cost); never 0
    v[123] = 4;
    v[124] = 20;
    v[125] = 3;
    v[126] = 2;
    v[127] = 200;   // contentment (0..255) above which a hood leaves at a succession
    v[128] = 64;    // hostility less favour above which a hood breaks away
    v[135] = 100;   // mayor rating divisor
    // A recruiting gangster's pull: a person for hire of common abilities (the best near 60,
    // the average near 40) joins a gang of a few men, a fine one only a larger gang.
    v[136] = 80;
    v[137] = 20;
    v[138] = 45;
    return std::vector<int32_t>(v.begin() + 1, v.end());
}

const std::vector<int>& constantsThatDivide() {
    static const std::vector<int> n = {11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 37, 39, 41,
                                       43, 45, 47, 51, 53, 55, 57, 89, 122, 135};
    return n;
}

std::string constantsText(const std::vector<int32_t>& values, size_t count) {
    std::string out = "# Game constants: one number each, in their fixed order\r\n";
    for (size_t i = 0; i < count && i < values.size(); ++i)
        out += std::to_string(values[i]) + "\t# " + std::to_string(i + 1) + "\r\n";
    return out;
}

DATAKIT_GENERATOR(quellatro, constants) {
    return writeFile(dir / "Data" / "Constants.txt", constantsText(defaultConstants()));
}

}  // namespace datakit::quellatro
