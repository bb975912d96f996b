// The world loader of a scenario's world file, in its small form until the world files come:
// the file must exist, and the world is emptied for it.
#pragma once

/// Loads a scenario's world file into the world (g_pCity); 0 on failure.
int LoadWorldFile(const char* fileName);
