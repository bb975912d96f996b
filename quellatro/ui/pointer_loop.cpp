// The pointer thread's start.
#include "ui/mouse_pointer.h"

void StartPointerLoop(std::thread& thread, void (*loop)()) { thread = std::thread(loop); }
