// The press's tables as shipped: questions, the first question's answers and their profiles and
// effects, the people's profiles and the standing's weights.
#include <gtest/gtest.h>

#include <cstring>

#include "match/interviews.h"

namespace {

// The eight 2-bit fields of a profile word, field 0 first.
uint16_t profile(const int (&fields)[8]) {
    // Field k takes bits 2k and 2k + 1, so values must stay within 0 to 3 or they spill into the
    // next field. The first person's {1, 2, 3, 3, 2, 2, 2, 2} packs to 0xAAF9.
    uint16_t w = 0;
    for (int k = 0; k < 8; ++k) w = uint16_t(w | fields[k] << (2 * k));
    return w;
}

TEST(PressTables, EveryKindHasItsQuestionAndSixAnswers) {
    // Kinds count from 1 in the messages and from 0 in the table. Slot 0 is the question and slots
    // 1 to 6 are its answers.
    for (int kind = 0; kind < 70; ++kind)
        for (int slot = 0; slot < 7; ++slot) {
            // A null text has to end the test here, because strlen on the next line would read
            // through it.
            ASSERT_NE(Interview_Texte[kind][slot], nullptr) << kind + 1 << " " << slot;
            EXPECT_GT(std::strlen(Interview_Texte[kind][slot]), 5u) << kind + 1 << " " << slot;
        }
    // Samples from the start, middle and end of the table, so a shifted row is noticed. The last
    // literal is split after \xE1 because the b and a that follow would be read as further hex
    // digits.
    const struct {
        int kind;
        const char* question;
    } questions[] = {
        {1, "%is ist nicht ganz fit. Werden Sie Ihn einwechseln ?"},
        {24, "%is hat durch seine %i2 Treffer das Spiel alleine entschieden."},
        {36, "Konnte %is die von Ihnen gew\x81nschte Leistung bringen ?"},
        {62, "Wissen Sie noch, wer 1962 Weltmeister war ?"},
        {70,
         "Wie sehen Sie die Rolle Deutschlands im internationalen Fu\xE1"
         "ball ?"},
    };
    for (const auto& q : questions) EXPECT_STREQ(Interview_Texte[q.kind - 1][0], q.question);
    // Umlauts and the sharp s are single bytes of the DOS code page: \x84, \x81 and \xE1. Saving
    // these texts as UTF-8 characters would break the comparison.
    const char* const first[6] = {"Ich wei\xE1 es noch nicht.",
                                  "Das h\x84ngt von der Spielsituation ab.",
                                  "Nat\x81rlich, die Mannschaft braucht ihn.",
                                  "W\x81rden Sie ihn denn einwechseln ?",
                                  "Ich werde nocheinmal mit ihm reden.",
                                  "Die Mannschaft schafft es auch ohne ihn."};
    for (int a = 0; a < 6; ++a) EXPECT_STREQ(Interview_Texte[0][a + 1], first[a]);
}

TEST(PressTables, TheProfilesEffectsAndWeights) {
    const int people[10][8] = {{1, 2, 3, 3, 2, 2, 2, 2}, {0, 3, 1, 1, 1, 3, 0, 1}, {2, 1, 0, 3, 1, 2, 1, 1},
                               {2, 2, 3, 2, 1, 1, 2, 3}, {3, 2, 2, 1, 3, 0, 3, 0}, {2, 3, 3, 1, 2, 1, 2, 1},
                               {0, 2, 2, 0, 1, 2, 1, 1}, {2, 2, 1, 3, 2, 2, 2, 1}, {1, 3, 3, 2, 3, 1, 2, 2},
                               {0, 1, 3, 0, 0, 3, 0, 3}};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Sprecher_Profil[i], profile(people[i])) << "person " << i;
    const uint16_t answers[6] = {0x5461, 0x2569, 0x5259, 0xa401, 0x5599, 0x5999};
    // Effects are signed and pull against each other: the third answer, that the team needs the
    // player, gives him 4 and costs the team 2, while the sixth costs him 2 and gives the team 4.
    // The other four change nothing.
    const int8_t player[6] = {0, 0, 4, 0, 0, -2}, team[6] = {0, 0, -2, 0, 0, 4};
    for (int a = 0; a < 6; ++a) {
        EXPECT_EQ(Antwort_Profil[0][a], answers[a]);
        EXPECT_EQ(Antwort_Spieler[0][a], player[a]);
        EXPECT_EQ(Antwort_Team[0][a], team[a]);
    }
    // The rows add up to 35, 44, 38 and 35, so they share no common total and each weight is
    // compared on its own.
    const int8_t weights[4][10] = {{10, 4, 4, 2, 6, 7, 0, 0, 2, 0},
                                   {0, 8, 6, 2, 0, 3, 8, 10, 5, 2},
                                   {2, 1, 0, 10, 5, 7, 3, 2, 7, 1},
                                   {4, 0, 0, 7, 9, 3, 3, 0, 8, 1}};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Ansehen_Gewichte[row][i], weights[row][i]) << row << " " << i;
    for (const char* name : Interview_Sprecher) EXPECT_GT(std::strlen(name), 3u);
}

}  // namespace
