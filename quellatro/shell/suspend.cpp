// Suspend and resume on task switching.
#include "shell/suspend.h"

int32_t SuspendedFlag = 0;
int32_t ResumedFlag = 1;

void PrepareTaskSwitch() {}
void StopSimulation() {}
void SuspendGame() {}
void ResumeGame(host::Window&) {}
void FadeOutForClose() {}
