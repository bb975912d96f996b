// The developer's object inspector: the state of one map object (a vehicle, or a person with
// its order and action) as text, written afresh every frame under the world lock. Nothing in
// the game opens it; a developer creates it and hands it its object.
#pragma once

#include <cstdint>

#include "ui/debug_page.h"

class CMapObject;

class CInspectorWindow : public CDebugPageWindow {
public:
    static constexpr int32_t kPageHeight = 500;

    CInspectorWindow(int32_t x, int32_t y, int32_t width, int32_t height);

    void SetObject(CMapObject* object) { m_pObject = object; }
    CMapObject* Object() const { return m_pObject; }

    void Update() override;
    void Draw() override;

    void CheckCloseBox();
    void WritePage();

private:
    void WritePerson();
    void WriteTask();
    /// An investigator's prisoner, where he is and what he does.
    void WritePrisoner();

    CMapObject* m_pObject = nullptr;
};
