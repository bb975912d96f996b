// The session start.
#include "shell/session.h"

int StartSession() { return 0; }
int PumpLoadingVideo() { return 0; }
