// The session start: turns the player's choice into a running game. It plays the city video
// while the world is built for the kind of game chosen, creates the in-game windows and starts
// the simulation thread.
#pragma once

#include <cstdint>
#include <string>

class city;

/// How the session began: the game kind, the file it began from and whether that file is a
/// world file. The front end's set-up is rewritten by every saved game that is loaded, so the
/// start keeps its own record; a failed load and a restart rebuild the game from it.
struct SessionStartRecord {
    int32_t m_Kind = 0;
    std::string m_FileName;
    bool m_bWorldFile = false;
};
extern SessionStartRecord g_SessionStart;

/// Builds the world for the session's starting point as the session start does (a new city,
/// a saved game, a scenario's world file or a tutorial, with their street names and leaders);
/// 1 when it succeeded. Any other kind builds nothing and counts as success.
int BuildStartWorld(city& world);

/// 1 when the game is ready to run (AppState is then 10), 0 after a failure.
int StartSession();
/// Prepares the pools of a game: reserves the pool registry and registers the free-list heads
/// of the pooled record kinds. Anything that takes pooled records outside a started game (a
/// test) runs it first and ends with PoolFreeAll.
void PreparePools();
/// Shows the next frame of the current video player, when one exists; the frame result or 0.
int PumpLoadingVideo();
/// The city video for a screen width: "Video\City640.smk", "Video\City800.smk", else
/// "Video\City1024.smk".
const char* CityVideoName(int width);
/// Creates the video player over the display and sound devices and opens the city video of
/// the current width (the player exists even when the video does not open).
void OpenCityVideo();
/// Closes, destroys and forgets the video player.
void CloseCityVideo();

/// Read from "BOMB_ANYONE" at every session start; the orders read it.
extern uint8_t BombAnyone;
/// Switch of the crime and AI logs; the session start clears it.
extern uint8_t DiagnosticSwitch;
/// The table index of the full-screen interface window (type 13) made by the session start.
extern int32_t InterfaceWindow;
