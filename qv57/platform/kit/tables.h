// The table widget and the statistics screens' widgets around it: the table's entrance (a
// plain copy, a fade, or a fly-in of registered areas), highlighted list rows of one or two
// columns, page arrows and markers, the selector grid and the corner panel.
#pragma once

#include <cstdint>

struct RastPort;

/// The fly-in areas (x, y, w, h relative to the table picture) and their count.
constexpr int Tabelle_Area_Max = 30;
extern int32_t Tabelle_Areas[Tabelle_Area_Max][4];
extern int32_t Tabelle_Area_Count;
/// The table title's left and right texts.
extern char Tabelle_Titel_Links[80];
extern char Tabelle_Titel_Rechts[80];

/// The list state the list builders fill: rows, top, highlighted row (-1 none) and half, the
/// rows' 5-6-5 colours and the 440 x 320 text picture lying at (100, 60).
constexpr int List_Row_Max = 64;
extern int32_t List_Row_Count;
extern int32_t List_Top_Y;
extern int32_t List_Highlight;
extern int32_t List_Half;
extern uint32_t List_Row_Colours[List_Row_Max];
extern RastPort* List_Text_RP;

/// The statistics widget pictures by gfx.bin number (2-17 used) and the clean backgrounds of
/// the marker strip (96 x 18 at (100, 388)), the selector area (108 x 64 at (456, 388)) and
/// the corner panel (152 x 88 at (392, 388)).
extern RastPort* Stat_Pics[18];
extern RastPort* Stat_Marker_Back;
extern RastPort* Stat_Selector_Back;
extern RastPort* Stat_Corner_Back;
/// Shared by the arrows, markers and corner panel so that a resting pointer draws once: -1,
/// 0 or 1.
extern int32_t Stat_Hover;
/// The selector grid's marker positions per row (-1 none), recorded when it is drawn.
extern int32_t Selector_Pos[4][6];

void Tabelle_Areas_Clear();
/// Appends an area while fewer than 30 are registered.
void Tabelle_Area_Add(int32_t x, int32_t y, int32_t w, int32_t h);
/// The transition Show_Tabelle uses for a mode: -1 plain, 0 fly-in, 1 fade, 2 none.
int32_t Tabelle_Transition(int32_t mode);
/// Shows the table at (x, y) and leaves it in the target; mode -1 a plain copy, else the
/// interface switches choose.
void Show_Tabelle(RastPort* table, RastPort* target, int32_t mode, int32_t x, int32_t y);
void Tabelle_Titel_Setzen(const char* left, const char* right);

int32_t List_Top(int32_t height);
/// The row under a left click in a list of 14-pixel rows, else -1.
int32_t Check_List_Rows(RastPort* screen_copy);
/// Row x 2 + half under a left click in a two-column list of 27-pixel rows, else -1.
int32_t Check_Double_Rows(RastPort* screen_copy);

void Draw_Side_Arrows(RastPort* picture);
/// 1 left, 2 right, -1 none.
int32_t Check_Side_Arrows(RastPort* screen_copy);
void Draw_Page_Controls(RastPort* picture);
/// 1 or 2 an arrow, 3 a marker was chosen (the current page holds it), -1 none.
int32_t Check_Page_Controls(RastPort* screen_copy);
void Draw_Selector_Grid(RastPort* picture);
/// The row of a clicked marker (its column and row through the out parameters), else -1.
int32_t Check_Selector_Grid(int32_t* column, int32_t* row);
void Draw_Corner_Panel(RastPort* picture, int32_t x, int32_t y);
/// 1 the mode was switched, 2 an entry chosen (the view state holds it), -1 none.
int32_t Check_Corner_Panel(RastPort* screen_copy);
/// Sets the corner panel's mode and its entry for that mode (nothing calls it).
void Set_Corner_View(int32_t mode, int32_t entry);
