// The football game's shell: the argument table, the one full-screen window, the background
// thread that moves the pointer while the game is busy, and the message pump that the game's
// polls, file reads and screen copies call.
#pragma once

#include <atomic>
#include <cstdint>

namespace host {
class Window;
}

constexpr int Arg_Table_Size = 256;
/// Entry 0 is the product word; entries 1..n point into the command line's own buffer.
extern char* Arg_Table[Arg_Table_Size];

/// Shell flags, shared between the main thread and the background thread.
extern std::atomic<int32_t> App_Active;
extern std::atomic<int32_t> Stop_Flag;
extern std::atomic<int32_t> Pending_Key;
extern std::atomic<int32_t> Pending_Shift;
extern std::atomic<int32_t> Keypad_Digits;
/// The last key pressed, kept past its release until the game takes it: a key tapped between
/// two polls of a loop that polls seldom (the live match's minutes) still reaches it.
/// 0 when none waits; taking the pending key clears it too.
extern std::atomic<int32_t> Key_Event;
/// A close request of the window (its close button, the window manager) that the turn screen
/// answers with the quit questions, as it answers its quit corner.
extern std::atomic<int32_t> Close_Requested;

extern host::Window* Main_Window;
/// The window title, "%s: %s" of entries 0 and 1 or "QV57 (V2.00)".
extern char Window_Title[256];

/// The sound-tick state: set by video playback's sound set-up.
using Sound_Callback_Fn = void (*)(uint32_t due_time);
extern std::atomic<Sound_Callback_Fn> Sound_Callback;
extern std::atomic<int32_t> Sound_Callback_Enabled;
extern std::atomic<uint32_t> Sound_Tick_Count;

/// Video playback's frame pump, run by the thread while Video_Playing is set.
using Video_Pump_Fn = void (*)(uint32_t now);
extern std::atomic<Video_Pump_Fn> Video_Pump;
extern std::atomic<int32_t> Video_Playing;

/// Calls of Pump_Messages so far (tests count the pumps of a file read).
extern std::atomic<uint32_t> Pump_Messages_Calls;

/// Splits the command line in place into Arg_Table; returns the argument count.
int Split_Command_Line(char* command_line);
/// The program's entry: split, open the window, start the thread, run Program_Main.
int WinMain(void* instance, void* previous, char* command_line, int show);
int Open_Main_Window(void* instance, int count, char** args);
intptr_t Window_Proc(host::Window& window, uint32_t message, uintptr_t wparam, intptr_t lparam);
int Timer_Thread(host::Window* window);
/// Handles waiting window messages on the game's thread; on the background thread (whose video
/// reading passes through the file wrappers) it does nothing, so Window_Proc runs on the
/// game's thread only.
int Pump_Messages();
/// Typed characters that arrived while a key was still pending wait their turn: this moves
/// the next of them into the pending key (false when none waits, or a key is still pending).
bool Next_Typed_Key();
/// Forgets the typed characters still waiting.
void Forget_Typed_Keys();
/// The key kept by Key_Event (0 when none), which is then forgotten.
int32_t Take_Key_Event();
void Message_Box(const char* text);
void Stop_Program();
void Sleep_Ms(uint32_t ms);
void Sound_Tick(uint32_t due_time);

/// Starts and joins the background thread (WinMain does both; tests use them directly).
void Start_Timer_Thread();
void Join_Timer_Thread();
/// Closes the window again (the end of a test; the program ends through its process exit).
void Close_Main_Window();

/// The football game's main routine, called by WinMain on the main thread.
int Program_Main(int count, char** args);
