// The glyph of a gang member's carried weapon that the member rows and the map's name labels
// show after his name.
#pragma once

class CMapObject;

class COrdersWindow {
public:
    /// The text-font glyph of the person's weapon kind; 32 (a blank) for none.
    static int GetOrderIcon(CMapObject* person);
};
