#pragma once
// The whiteboard tools' numbers and the choice remembered per kind of
// board: toolbar buttons and the kit's tools, and the last tool, pen,
// highlighter and shape the user chose, kept by the settings object. Both
// board generations use it.

#include "CGlobal.h"

#include <QString>

class CVideoCtrl;

namespace WhiteboardToolChoice {

// What the pickers offer: width and colour positions, shape kinds.
constexpr int kWidthCount = 5;
constexpr int kColorCount = 7;
constexpr int kShapeCount = 7;
// The shape kinds' pictures, plain and chosen, by shape index.
inline constexpr const char* kShapeIcons[kShapeCount][2] = {
    {":/Image/WhiteBoard/wb_shape_square.svg", ":/Image/WhiteBoard/wb_shape_square_on.svg"},
    {":/Image/WhiteBoard/wb_shape_circle.svg", ":/Image/WhiteBoard/wb_shape_circle_on.svg"},
    {":/Image/WhiteBoard/wb_shape_ellipae.svg", ":/Image/WhiteBoard/wb_shape_ellipae_on.svg"},
    {":/Image/WhiteBoard/wb_shape_triangle.svg", ":/Image/WhiteBoard/wb_shape_triangle_on.svg"},
    {":/Image/WhiteBoard/wb_shape_line.svg", ":/Image/WhiteBoard/wb_shape_line_on.svg"},
    {":/Image/WhiteBoard/wb_shape_vector.svg", ":/Image/WhiteBoard/wb_shape_vector_on.svg"},
    {":/Image/WhiteBoard/wb_shape_diamond.svg", ":/Image/WhiteBoard/wb_shape_diamond_on.svg"},
};
// The kit's diagram kind of a free line (pen and highlighter).
constexpr int kFreeLine = 4;

// The kit's tools, both generations (the first has no redo).
namespace KitTool {
constexpr int Pen = 1;
constexpr int Laser = 2;
constexpr int Eraser = 3;
constexpr int Text = 4;
constexpr int Select = 5;
constexpr int Photo = 7;
constexpr int Clear = 9;
constexpr int Undo = 10;
constexpr int Highlighter = 11;
constexpr int Shape = 12;
constexpr int None = 14;   // drawing withdrawn
constexpr int Redo = 15;
} // namespace KitTool

// The kit tool of a toolbar button (0 for a button without one).
int kitToolOfButton(int iButton);
// The toolbar button of a kit tool (0 for a tool without one).
int buttonOfKitTool(int iKitTool);
// The same for the first kit generation, which has no redo.
int kitToolOfButtonV1(int iButton);
int buttonOfKitToolV1(int iKitTool);

// A remembered choice the pickers and the kit can take: every index in its
// range. Values read back out of range become 0 (logged).
struct Choice {
    int iButton = 0;
    int iPenWidth = 0;
    int iPenColor = 0;
    int iLightWidth = 0;
    int iLightColor = 0;
    int iShape = 0;
    int iShapeWidth = 0;
    int iShapeColor = 0;
    bool operator==(const Choice& o) const;
};
Choice fromRecord(const CGlobal::WBToolRecord& record);

// The record of a kind of board: annotation layers (notes) or whiteboards.
Choice remembered(bool bNote);
void rememberTool(bool bNote, int iButton);
void rememberPen(bool bNote, int iWidth, int iColor);
void rememberLight(bool bNote, int iWidth, int iColor);
void rememberShape(bool bNote, int iShape, int iWidth, int iColor);

// A picker's choice for its kit tool (1 pen, 11 highlighter, 12 shape),
// remembered with the tool's button in the record of the kind of board.
// False, with nothing kept, for an index out of the pickers' ranges.
bool rememberPickerChoice(bool bNote, int iKitTool, int iWidth, int iColor, int iShape);

// The toast of a member's drawing right, logged with both roles: the text
// follows the effect, and any non-zero right lets the user draw.
QString drawingRightNotice(const CVideoCtrl& member, int iRight);

} // namespace WhiteboardToolChoice
