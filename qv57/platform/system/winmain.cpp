// The program's entry: the game's main routine runs between the window and the end of the
// background thread.
#include "platform/system/shell.h"

int WinMain(void* instance, void*, char* command_line, int) {
    const int count = Split_Command_Line(command_line);
    // Both ways back here are failures (no window; a start-up that stopped early), so the
    // process says so: the normal end leaves through the program's exit with code 0.
    if (!Open_Main_Window(instance, count, Arg_Table)) return 1;
    Start_Timer_Thread();
    Program_Main(count, Arg_Table);
    Stop_Program();
    Join_Timer_Thread();
    return 1;
}
