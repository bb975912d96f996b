// The developer's object inspector: the state of one map object (a vehicle, or a person with
// its order and action) as text, written afresh every frame under the world lock. Nothing in
// the game opens it; a developer creates it and hands it its object.
#pragma once

#include <cstdint>

#include "shell/display_device.h"
#include "ui/window.h"

class CMapObject;
class CText;

class CInspectorWindow : public CWindow {
public:
    static constexpr int32_t kPageWidth = 200, kPageHeight = 500;

    CInspectorWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CInspectorWindow() override;

    void SetObject(CMapObject* object) { m_pObject = object; }
    CMapObject* Object() const { return m_pObject; }

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    void Update() override;
    void Draw() override;

    void CheckCloseBox();
    void ClearPage();
    /// Writes the line when it fits (above y 480, narrower than 200 pixels); else drops it.
    void AddLine(const char* text);
    void WritePage();
    int32_t LinePosition() const { return m_nLine; }

private:
    void AddFormatted(const char* format, ...);
    void WritePerson();
    void WriteTask();

    CText* m_pFont = nullptr;
    SurfacePtr m_pPage;
    CMapObject* m_pObject = nullptr;
    int32_t m_nLine = 0;
};
