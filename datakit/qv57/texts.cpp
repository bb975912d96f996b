// textd.blk of the default installation (see texts.h).
#include "datakit/qv57/texts.h"

#include <cstdio>

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::qv57 {

std::vector<uint8_t> textdBlk(const std::vector<std::string>& texts, uint8_t version) {
    ByteWriter block;
    for (const auto& t : texts) block.cstring(t);
    ByteWriter out;
    out.u8(version);
    out.u16(uint16_t(block.size()));
    out.zeros(4);
    out.bytes(block.data());
    return out.data();
}

std::vector<std::string> defaultTexts() {
    std::vector<std::string> texts(kTextCount);
    for (int n = 0; n < kTextCount; ++n) {
        char placeholder[16];
        std::snprintf(placeholder, sizeof placeholder, "T%d", n);
        texts[size_t(n)] = placeholder;
    }
    // Weekdays, Monday first.
    const char* const days[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int d = 0; d < 7; ++d) texts[size_t(383 + d)] = days[d];
    // First and second dialog buttons.
    const char* const first[7] = {"OK", "Ja", "Weiter", "Speichern", "Laden", "Annehmen", "Start"};
    const char* const second[7] = {"Abbruch", "Nein", "Zur\x81" "ck", "Verwerfen", "Ende", "Ablehnen", "Stop"};
    for (int i = 0; i < 7; ++i) {
        texts[size_t(327 + i)] = first[i];
        texts[size_t(334 + i)] = second[i];
    }
    // The program-error notice; characters 14 to 18 of the first line take the number.
    texts[605] = "Fehler Nummer 00000 ist aufgetreten.";
    texts[606] = "Bitte notieren Sie die Nummer und melden Sie";
    texts[607] = "den Fehler unserer Kundenbetreuung.";
    texts[608] = "Das Spiel l\x84uft danach weiter.";
    texts[609] = "Weiter mit der linken Maustaste";
    texts[649] = "Mitteilung";
    texts[1102] = "Abbruch";
    return texts;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, text_base_data) {
    return datakit::writeFile(dir / "text" / "textd.blk", datakit::qv57::textdBlk(datakit::qv57::defaultTexts()));
}
