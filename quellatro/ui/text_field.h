// The one-line text input (window type 5): names, the save-game name, the chat line, list
// filters. Its text sits in a buffer padded with blanks to the field's width in characters and
// is rendered into a surface that inserts and deletes edit in place. One field at a time holds
// the keyboard (the keyboard-taken flag is then set); every edit tells the listener (event 9,
// the window index, the padded buffer).
#pragma once

#include <cstdint>

#include "ui/window.h"

class CText;

/// Eight words: text colour, border width, border colour, background (0: transparent), width in
/// characters, initial text (may be null), caret position, input filter (0 none, 1 names, 2 plain).
struct TextFieldStyle {
    int32_t textColour = 0;
    int32_t borderWidth = 0;
    int32_t borderColour = 0;
    int32_t background = 0;
    int32_t width = 0;
    const char* text = nullptr;
    int32_t caret = 0;
    int32_t filter = 0;
};

/// Letter tests of the name filter: capitals A-Z and 192-214, 216-222; small a-z and 224-246,
/// 248-254; the conversions move by 32.
bool IsCapitalLetter(uint8_t c);
bool IsNotCapitalLetter(uint8_t c);
uint8_t ToCapitalLetter(uint8_t c);
uint8_t ToSmallLetter(uint8_t c);

class CTextField : public CWindow {
public:
    CTextField(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CTextField() override;

    void Setup(const TextFieldStyle& style, CText* font);
    void SetText(const char* text);
    /// The text without its padding, cut to size - 1 characters.
    void GetText(char* buffer, int32_t size) const;
    void TakeFocus();
    /// Whether this field held the keyboard.
    int32_t ReleaseFocus();
    void SetInputFilter(int32_t filter) { m_nFilter = filter; }
    /// A field whose text becomes a file name takes only the characters `test` accepts (in
    /// place of the filter's own set); null goes back to the filter.
    void SetCharTest(int (*test)(uint8_t)) { m_pCharTest = test; }
    uint8_t TakeLastChar();
    void SendText();
    void RenderText(host::Window* mainWindow);
    /// Copies a rectangle of a surface to (x, y) of the same surface.
    static void CopySurfaceRect(int32_t x, int32_t y, host::Surface* surface, const host::Rect& rect);

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void Update() override;
    void Draw() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    int32_t GetHelpTopic(int32_t hit) override { return hit == kHitClient ? 503 : 0; }

    /// The filter's verdict on a typed character: the character to insert, or 0.
    uint8_t FilterChar(uint8_t c) const;
    void InsertChar(uint8_t c);
    void DeleteBack();
    void DeleteForward();

    int32_t HasKeyboard() const { return m_bHasKeyboard; }
    int32_t Caret() const { return m_nCaret; }
    int32_t Length() const { return m_nLength; }
    int32_t Capacity() const { return m_nCapacity; }
    const char* Buffer() const { return m_pBuffer; }
    int32_t Offset(int32_t i) const { return m_pOffsets ? m_pOffsets[i] : 0; }
    host::Surface* TextSurface() const { return m_pSurface.get(); }
    int32_t CaretVisible() const { return m_bCaretVisible; }
    int32_t BackgroundColour() const { return m_nBackground; }

private:
    void Measure();
    void BuildOffsets();
    void Render();
    void Notify9();
    void ShiftPixels(int32_t from, int32_t to, int32_t by);
    void FillStrip(int32_t x, int32_t width);

    int32_t m_bHasKeyboard = 0;
    host::Window* m_pWindow = nullptr;
    int32_t m_nBackground = 0;
    int32_t m_nTextColour = 0;
    int32_t m_nCapacity = 0;
    char* m_pBuffer = nullptr;  // owned
    int32_t m_nCaret = 0;
    SurfacePtr m_pSurface;
    int32_t m_nSurfaceWidth = 0, m_nSurfaceHeight = 0;
    uint32_t m_nNextBlink = 0;
    int32_t m_bCaretVisible = 0;
    uint16_t* m_pOffsets = nullptr;  // owned
    uint8_t* m_pWidths = nullptr;    // owned
    int32_t m_nLength = 0;
    uint8_t m_cLastChar = 0;
    int32_t m_nFilter = 0;
    int (*m_pCharTest)(uint8_t) = nullptr;
    int32_t m_bTransparent = 0;
    CText* m_pFont = nullptr;
};
