// The portrait set of the game screens as the application shell reaches it.
#pragma once

namespace host {
class Window;
}

class CFaceSet {
public:
    explicit CFaceSet(host::Window* mainWindow);
    ~CFaceSet();
    CFaceSet(const CFaceSet&) = delete;
    CFaceSet& operator=(const CFaceSet&) = delete;

    int Load(const char* databaseFile, const char* folder, int width, int height);
    void RebuildPortraits(int flag);
    void Free();
};

extern CFaceSet* g_pFaceSet;
