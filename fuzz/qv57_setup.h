// The football game's readers work inside its memory manager and folder table: the scratch
// folder is the installation and every folder of the table.
#pragma once

#include <cstdio>

#include "fuzz_input.h"
#include "host/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

namespace fuzz {

/// Sets the football game's state up once; the input's DOS path is "C:\name".
inline void qv57Setup() {
    static const bool done = [] {
        host::setInstallDir(scratch().dir().string());
        for (int n = 0; n < 21; ++n) std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "C:\\");
        M_Init(12000000, 12000000, 0);
        Screen_Depth = 16;
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
