/*
 * Translates between toolbar buttons and kit tools through fixed tables, and moves the user's
 * choices between the settings object and the pickers. Reading goes through remembered() and
 * fromRecord(), which bring every index into range. A picker's choice goes through
 * rememberPickerChoice(), which checks it first and then calls the matching remember function. On
 * both ways bNote selects the record of the notes or that of the whiteboards.
 */
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"

#include <QCoreApplication>
#include <QDebug>

#include <iterator>

namespace WhiteboardToolChoice {

namespace {

// Toolbar buttons 0-15 and their kit tools; 14 (rights) and 13, 15 have none.
constexpr int kKitToolOfButton[] = {0, 0, 5, 1, 11, 2, 4, 7, 12, 3, 10, 15, 9, 0, 0, 0};

// The count is exclusive: with 7 colours, 6 is kept while 7 and -1 become 0.
int inRange(int value, int count, const char* what)
{
    if (value >= 0 && value < count)
        return value;
    qWarning() << "[APP]whiteboard tool record:" << what << value << "out of range, 0 taken";
    return 0;
}

} // namespace

int kitToolOfButton(int iButton)
{
    // The bounds are tested before the array is read, so a negative button or one past 15 gives 0.
    return iButton >= 0 && iButton < int(std::size(kKitToolOfButton)) ? kKitToolOfButton[iButton] : 0;
}

// Not a strict inverse of the table above: kit tool 6 also leads to button 3, which itself gives
// tool 1. A new tool needs an entry in both, or the way there and back will not agree.
int buttonOfKitTool(int iKitTool)
{
    switch (iKitTool) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 9;
    case 4: return 6;
    case 5: return 2;
    case 6: return 3;
    case 7: return 7;
    case 9: return 12;
    case 10: return 10;
    case 11: return 4;
    case 12: return 8;
    case 15: return 11;
    default: return 0;
    }
}

// The first generation has no redo: its button sends nothing, and no kit
// tool stands for it.
int kitToolOfButtonV1(int iButton) { return iButton == 11 ? 0 : kitToolOfButton(iButton); }
int buttonOfKitToolV1(int iKitTool) { return iKitTool == 15 ? 0 : buttonOfKitTool(iKitTool); }

// All three indexes are checked before anything is stored, iShape too when the tool is a pen. Tool
// 11 with width 2 and colour 3 goes to rememberLight(), then button 4 is remembered; a tool other
// than 11 and 12 is stored as a pen.
bool rememberPickerChoice(bool bNote, int iKitTool, int iWidth, int iColor, int iShape)
{
    if (iWidth < 0 || iWidth >= kWidthCount || iColor < 0 || iColor >= kColorCount || iShape < 0 ||
        iShape >= kShapeCount) {
        qWarning() << "[APP]sigWBSelectPen out of range, shape:" << iShape << ", dropped";
        return false;
    }
    if (iKitTool == 11)
        rememberLight(bNote, iWidth, iColor);
    else if (iKitTool == 12)
        rememberShape(bNote, iShape, iWidth, iColor);
    else
        rememberPen(bNote, iWidth, iColor);
    rememberTool(bNote, buttonOfKitTool(iKitTool));
    return true;
}

QString drawingRightNotice(const CVideoCtrl& member, int iRight)
{
    // The local member may be missing; the log then shows role 0.
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    qInfo() << "[APP]SetEnableWB, iSrcRole:" << member.GetRole() << ", iLocalRole:" << (local ? local->GetRole() : 0)
            << ", qstrName:" << member.GetNickName() << iRight;
    return member.GetNickName() + (iRight != 0 ? QCoreApplication::translate("DlgWhiteBoard", " 开启白板批注权限")
                                               : QCoreApplication::translate("DlgWhiteBoard", " 关闭白板批注权限"));
}

bool Choice::operator==(const Choice& o) const
{
    return iButton == o.iButton && iPenWidth == o.iPenWidth && iPenColor == o.iPenColor &&
           iLightWidth == o.iLightWidth && iLightColor == o.iLightColor && iShape == o.iShape &&
           iShapeWidth == o.iShapeWidth && iShapeColor == o.iShapeColor;
}

// The record's iPenType, iLightType and iShapeLineType hold widths; iShapeType alone is the shape
// kind. A bad field falls to 0 by itself and leaves the others as read.
Choice fromRecord(const CGlobal::WBToolRecord& r)
{
    Choice c;
    c.iButton = inRange(r.iToolType, int(std::size(kKitToolOfButton)), "tool");
    c.iPenWidth = inRange(r.iPenType, kWidthCount, "pen width");
    c.iPenColor = inRange(r.iPenColorIdx, kColorCount, "pen colour");
    c.iLightWidth = inRange(r.iLightType, kWidthCount, "highlighter width");
    c.iLightColor = inRange(r.iLightColorIdx, kColorCount, "highlighter colour");
    c.iShape = inRange(r.iShapeType, kShapeCount, "shape");
    c.iShapeWidth = inRange(r.iShapeLineType, kWidthCount, "shape width");
    c.iShapeColor = inRange(r.iShapeColorIdx, kColorCount, "shape colour");
    return c;
}

Choice remembered(bool bNote)
{
    const CGlobal& g = CGlobal::Instance();
    return fromRecord(bNote ? g.m_stNoteToolSel : g.m_stWBToolSel);
}

void rememberTool(bool bNote, int iButton)
{
    CGlobal& g = CGlobal::Instance();
    bNote ? g.SaveNoteToolSel(iButton) : g.SaveWBToolSel(iButton);
}

void rememberPen(bool bNote, int iWidth, int iColor)
{
    CGlobal& g = CGlobal::Instance();
    bNote ? g.SaveNotePenSel(iWidth, iColor) : g.SaveWBPenSel(iWidth, iColor);
}

void rememberLight(bool bNote, int iWidth, int iColor)
{
    CGlobal& g = CGlobal::Instance();
    bNote ? g.SaveNoteLightSel(iWidth, iColor) : g.SaveWBLightSel(iWidth, iColor);
}

void rememberShape(bool bNote, int iShape, int iWidth, int iColor)
{
    CGlobal& g = CGlobal::Instance();
    bNote ? g.SaveNoteShapeSel(iShape, iWidth, iColor) : g.SaveWBShapeSel(iShape, iWidth, iColor);
}

} // namespace WhiteboardToolChoice
