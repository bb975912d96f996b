// The tilted picture display of the manager start screen: a 256 x 256 picture laid on a square
// in space, turned by three angles, moved, projected and filled with perspective into a 16-bit
// picture through the span filler.
#pragma once

#include <cstdint>

struct RastPort;

/// A model as the display takes it: vertex and polygon counts, vertices of three numbers and a
/// polygon list (corner count, corners with the first repeated, attribute; -1 ends it).
struct Tilt_Model {
    int32_t vertex_count;
    int32_t polygon_count;
    int32_t vertices[8][3];
    int32_t polygons[15];
};
/// The square the pictures lie on (only its first polygon is drawn).
extern const Tilt_Model Tilt_Square;

void Init_Tilt(const Tilt_Model* model);
void Set_Tilt_Angles(int32_t ax, int32_t ay, int32_t az);
void Set_Tilt_Offset(int32_t dx, int32_t dy, int32_t dz);
/// Turns every vertex of the copy by the angles into the turned buffer.
void Rotate_Tilt_Model();
/// Moves the first four turned vertices by the offset and projects them.
void Project_Tilt_Model();
/// Draws the picture (256 x 256, 16-bit) onto the 16-bit target as the posed first polygon.
void Draw_Tilted_Picture(RastPort* target, RastPort* picture);
void Free_Tilt();

/// What the last turn and projection gave (tests): turned vertex n and projected corner n.
void Tilt_Vertex(int32_t n, int32_t out[3]);
void Tilt_Point(int32_t n, int32_t out[2]);
