#include "screens/face_set.h"

CFaceSet* g_pFaceSet = nullptr;

CFaceSet::CFaceSet(host::Window*) {}
CFaceSet::~CFaceSet() = default;
int CFaceSet::Load(const char*, const char*, int, int) { return 1; }
void CFaceSet::RebuildPortraits(int) {}
void CFaceSet::Free() {}
