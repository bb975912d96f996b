// Text labels: a text laid out once with a font into an off-screen surface of its own and
// afterwards only blitted. Setting the same text and look again costs nothing; any change
// lays it out again. The label widens its layout width until the text fits, shrinks it to a
// one-line text's width, and can centre the text in the width it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/geometry.h"
#include "shell/display_device.h"

class CText;

class CTextLabel {
public:
    /// With the window framework's interface font.
    CTextLabel(const char* text, int32_t fill, int32_t colour, const host::Rect& box);
    /// Transparent background, colour 0.
    CTextLabel(const char* text, CText* font, const host::Rect& box);
    CTextLabel(const char* text, CText* font, int32_t fill, int32_t colour, const host::Rect& box);
    /// Empty until the first SetText.
    explicit CTextLabel(CText* font);
    ~CTextLabel();
    CTextLabel(const CTextLabel&) = delete;
    CTextLabel& operator=(const CTextLabel&) = delete;

    /// 0 when text, colours and box are unchanged; else the result of rendering.
    int32_t SetText(const char* text, int32_t fill, int32_t colour, const host::Rect& box);
    /// As SetText, and centres a text narrower than the box's right edge; returns that edge.
    int32_t SetTextCentred(const char* text, int32_t fill, int32_t colour, const host::Rect& box);
    void Draw(int32_t x, int32_t y);
    /// After the display was lost: restores (or remakes) the surface and renders again.
    int32_t Redraw();
    int32_t GetHeight() const { return height; }
    /// The text last set; null before the first.
    const char* GetText() const { return text ? text->c_str() : nullptr; }
    void Free();

    int32_t GetRenderWidth() const { return renderWidth; }
    int32_t GetCentreOffset() const { return centreOffset; }
    host::Surface* GetSurface() const { return surface.get(); }

private:
    int32_t Set(const char* text, int32_t fill, int32_t colour, const host::Rect& box, bool centred);
    int32_t Render();
    bool Opaque() const { return fill != 0 && fill != 255 && colour != 255; }
    int32_t Background() const { return (fill == 255 && colour == 255) ? 0 : fill; }

    std::optional<std::string> text;
    int32_t height = 0;
    int32_t colour = 0;
    int32_t fill = 0;
    SurfacePtr surface;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    CText* font = nullptr;
    int32_t centreOffset = 0;
    int32_t renderWidth = 0;
};
