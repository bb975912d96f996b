// The pointer thread's start, apart from the pointer so that the tests can run its passes
// themselves on their own thread.
#include "ui/mouse_pointer.h"

void StartPointerLoop(std::thread& thread, void (*loop)()) { thread = std::thread(loop); }
