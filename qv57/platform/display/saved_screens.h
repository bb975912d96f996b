// The screen parked in a file of the temporary folder while a full-screen notice covers it.
#pragma once

/// Writes the 640 x 480 screen's pixels to the named file of the temporary folder; nothing
/// when there is no screen or the file cannot be created.
void Save_Screen(const char* name);
/// Copies the named file back to the screen; a file that does not open, or is short, leaves
/// the screen unchanged.
void Restore_Screen(const char* name);
