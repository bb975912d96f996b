#include "screens/face_set.h"

#include "host/files.h"
#include "shell/session_trace.h"

CFaceSet* g_pFaceSet = nullptr;

CFaceSet::CFaceSet(host::Window*) {}
CFaceSet::~CFaceSet() = default;

int CFaceSet::Load(const char* databaseFile, const char* folder, int width, int height) {
    m_Width = width;
    m_Height = height;
    m_Folder = folder ? folder : "";
    SessionTrace("CFaceSet::Load %s", databaseFile ? databaseFile : "");
    return databaseFile && host::fileExists(databaseFile);
}

void CFaceSet::RebuildPortraits(const unsigned char*) { SessionTrace("CFaceSet::RebuildPortraits"); }
void CFaceSet::Free() { SessionTrace("CFaceSet::Free"); }
