#include "datakit/qv57/platform_session.h"

#include <cstdio>

#include "host/files.h"
#include "match/szene3d.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/shapes.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

namespace datakit::qv57 {

const char* const kFolderNames[21] = {"font",   "ptr",  "grafik",  "",       "sounds", "",       "save",
                                      "tmp",    "",     "daten",   "text",   "wappen", "CD\\QV57\\movie",
                                      "fastgfx", "CD\\QV57\\cdsound", "", "spbilder", "CD\\QV57\\komment",
                                      "sounds", "manager", "CD\\QV57\\spbilder"};

PlatformSession::PlatformSession(const std::filesystem::path& installDir) : m_dir(installDir) {
    std::filesystem::create_directories(installDir);
    host::setInstallDir(installDir.string());
    for (int n = 0; n < 21; ++n) {
        if (n == 15) std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "C:");
        else std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "C:\\%s", kFolderNames[n]);
        if (kFolderNames[n][0]) {
            std::string sub = kFolderNames[n];
            for (auto& c : sub)
                if (c == '\\') c = '/';
            std::filesystem::create_directories(installDir / sub);
        }
    }
    Screen_Depth = 16;
    Cache_Off = 1;
    m_ok = M_Init(12000000, 12000000, 0) == 1;
}

PlatformSession::~PlatformSession() {
    if (!m_ok) return;
    // As the program's end does before the pool goes: the screens' backgrounds and the kit's
    // pictures live in it, and the next session would draw with them as if they were its own.
    if (BackgroundRP) BackgroundRP = Free_RP(BackgroundRP);
    if (Background2RP) Background2RP = Free_RP(Background2RP);
    Free_Interface_Pictures();
    for (int i = 0; i < Symbol_Pic_Count; ++i)
        while (Symbol_Pic_Uses[i] > 0) Free_Frame_Pics();
    Free_Wappen_Icons();
    // The 3-D world, and the verdict that it cannot be set up, belong to this installation.
    End_Scene();
    Scene.no_3d = false;
    M_Exit();
}

std::string PlatformSession::dos(int folder, const std::string& name) const {
    return std::string(Dir_Table[folder]) + "\\" + name;
}

std::filesystem::path PlatformSession::native(int folder, const std::string& name) const {
    std::string sub = kFolderNames[folder];
    for (auto& c : sub)
        if (c == '\\') c = '/';
    return m_dir / sub / name;
}

}  // namespace datakit::qv57
