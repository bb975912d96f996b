// The half-time break: each human manager whose club plays gets a team talk in the dressing
// room, a motivation curve running over 199 steps that his threats and promises push up or
// down, and then the match-day menu. The reached motivation is stored for the second half.
#pragma once

#include <cstdint>

/// Fields of a manager record the half-time talk and the board vote keep.
namespace MH {
constexpr int Trainingsstufen = 111;      ///< 9 bytes: level 0-3 of the training areas 0-8
constexpr int Wahl_Ansehen = 3408;        ///< 32-bit: the standing value of the last board vote
constexpr int Wahl_Eintrag_A = 3412;      ///< 16-bit: the two entries the board vote tests together
constexpr int Wahl_Eintrag_B = 3414;
constexpr int Motivation = 3416;          ///< 16-bit: 1-399, 200 neutral
constexpr int Drohungen = 3418;           ///< threats used
constexpr int Appelle = 3419;             ///< important-match appeals
constexpr int Wahl_Finanzen = 3428;       ///< 32-bit: the finance value of the last board vote
constexpr int Spielerpraemie = 3432;      ///< 32-bit: the player bonus per match in DM
}  // namespace MH

constexpr int Kabine_Optionen_Anzahl = 13;
constexpr int Kabine_Schritte = 199;

/// The working data of one talk (m, d and t carry over from one manager to the next).
struct Kabine_Daten {
    int32_t m = 200, d = 0, t = 10;
    int32_t zustand[Kabine_Optionen_Anzahl] = {};
    int32_t zaehler[Kabine_Optionen_Anzahl] = {};
    int32_t praemie_start = 0;
    int32_t kurve[200] = {};
    int32_t gezeichnet = 1;  ///< the curve's last drawn step
    bool anzeige = true;
};
extern Kabine_Daten Kabine;
/// The drift change by option state 0-10.
extern const int8_t Kabine_Wirkung[11];
/// The step of the running talk, -1 outside a talk (scripted players wait on it).
extern int32_t Kabine_Schritt;

/// Runs the break for all human managers; nothing in game kind 2.
void Halbzeit_Pause();
/// Steps 4-5 of a talk: the start value of m from the score, the options' initial states.
void Kabine_Vorbereiten(int32_t manager, int32_t own_goals, int32_t other_goals);
/// One step's drift (steps 7a-c) and curve value k.
void Kabine_Drift(int32_t k);
/// Applies option o (0-8 threats, 9 victory appeal, 10 importance appeal, 11 bonus, 12 day off).
void Kabine_Option(int32_t manager, int32_t o);

void Kabine_Zeigen(const char* text);
void Get_Tabelle_Teamkabine(const char* text);
void Kabine_Optionen_Zeichnen();
void Motivation_Kurve(int32_t steps, int32_t whole);
/// The option under the pointer while a mouse button is down, else -1.
int32_t Kabine_Wahl();
/// Frees the curve picture and the option pictures of the talk.
void Kabine_Bilder_Freigeben();
