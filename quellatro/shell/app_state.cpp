// The application state machine and the simulation thread.
#include "shell/app_state.h"

#include "frontend/game_setup.h"

int32_t AppState = -1;
uint8_t FrontEndStartPage = 0;
GameSetup g_GameSetup;
int32_t ThreadedSimulation = 0;
int32_t ThreadPrioritySwitch = 0;
int32_t ThreadedPointerDrawing = 0;
std::atomic<int32_t> WorldActive{0};

void RunAppState() {}
int32_t GetAppState() { return AppState; }
int IsLobbyLaunched() { return 0; }
bool HasSimulationThread() { return false; }
bool SimulationRunFlagSet() { return false; }
void StartSimulationThread() {}
void StopSimulationThread(bool) {}
void SetSimulationThreadPriority(host::ThreadPriority) {}
