// The portrait set of the game screens as the application shell reaches it. This small
// version keeps the size and folder it was loaded with and records its calls in the session
// trace; the game screens replace it.
#pragma once

#include <string>

namespace host {
class Window;
}

class CFaceSet {
public:
    explicit CFaceSet(host::Window* mainWindow);
    ~CFaceSet();
    CFaceSet(const CFaceSet&) = delete;
    CFaceSet& operator=(const CFaceSet&) = delete;

    /// Reads the head database; 1 only when it was read whole.
    int Load(const char* databaseFile, const char* folder, int width, int height);
    /// Rebuilds every cached portrait for the current display (colourTable null: unchanged).
    void RebuildPortraits(const unsigned char* colourTable);
    void Free();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Folder() const { return m_Folder; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Folder;
};

extern CFaceSet* g_pFaceSet;
