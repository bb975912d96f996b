// The application state machine and the simulation thread: the state word, the switches the
// start-up sets and the thread the session start and the resume start.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/sysinfo.h"

struct GameSetup;

/// The state of the machine, 0..13; -1 until the main window exists.
extern int32_t AppState;
/// The page the front end is built with when it is next created.
extern uint8_t FrontEndStartPage;
/// The application's copy of the player's choice; owns its two heap texts.
extern GameSetup g_GameSetup;
/// Set when the main window is created and never cleared.
extern int32_t ThreadedSimulation;
/// Set by the start-up: the simulation thread runs at the highest thread priority.
extern int32_t ThreadPrioritySwitch;
/// Set by the start-up: the window framework draws the pointer on its own thread.
extern int32_t ThreadedPointerDrawing;
/// 1 while a started game is not suspended.
extern std::atomic<int32_t> WorldActive;

/// Set when the player left the front end for the online game service.
extern int32_t OnlineServiceFlag;
/// Set once the introduction was tried; never cleared.
extern int32_t IntroPlayedFlag;
/// The second cut-scene of an ending (a 100-byte name), or null.
extern char* QueuedCutScene;

/// One step of the machine, run on every idle pass of the main loop.
void RunAppState();
int32_t GetAppState();
int IsLobbyLaunched();
/// One pass of the simulation thread: a network and a world tick every 30 ms, or steps back to
/// back for 400 ms at the top speed.
void SimulationStep();
/// The same two ticks every 30 ms on the main thread, for a game without a thread.
void MainThreadSimulationStep();
/// The main thread's work of one pass of the game state.
void RunGameFrame();
/// State 11: takes the world down and chooses the cut-scenes.
void EndGame();
/// State 12: plays the cut-scenes.
void PlayEndVideos();

/// True while a simulation thread handle is kept (also while a suspended game keeps it).
bool HasSimulationThread();
/// True while the run flag is set.
bool SimulationRunFlagSet();
/// Sets the run flag and starts a new simulation thread; its handle replaces the old one. The
/// thread is raised to the highest priority when ThreadPrioritySwitch is set.
void StartSimulationThread();
/// Clears the run flag and waits until the thread has left its loop. Never called while the
/// caller holds WorldLock. forgetHandle drops the handle (end of game, shut-down); the
/// suspend keeps it so the resume can start a new thread.
void StopSimulationThread(bool forgetHandle);
/// Sets the priority of the simulation thread when one exists.
void SetSimulationThreadPriority(host::ThreadPriority priority);
