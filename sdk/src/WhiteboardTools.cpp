// What the whiteboard tools meet in the library: the tool records of the
// settings object (persisted as given), the Dock's height, the shared
// screen's cursor, and the sharer's two rights as test controls.
#include "CGlobal.h"
#include "PlatformOperateMac.h"
#include "SDKSignal.h"
#include "ZelMeetingMsg.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "ZelSimWhiteboardTools.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/RoomMedia.h"
#include "sim/SimCore.h"
#include "sim/SimState.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

using namespace ZelSimInternal;

// ---- settings object: tool records ----

namespace {

// Returns a reference into g, so the assignments in loadWhiteboardTools land in the settings
// object itself and not in a copy.
CGlobal::WBToolRecord& recordOf(CGlobal& g, bool bNote) { return bNote ? g.m_stNoteToolSel : g.m_stWBToolSel; }

// This word becomes part of the persisted key. It has to stay equal to the literals the Save
// methods pass, or values would be saved under one group and read from another.
const char* kindOf(bool bNote) { return bNote ? "note" : "wb"; }

} // namespace

// Fills both records field by field, the board's first and then the note's. Each field name read
// here is also a literal in one of the Save methods, so renaming one means changing both places,
// and values stored under the old name would then no longer be found.
void CGlobal::loadWhiteboardTools()
{
    for (bool bNote : {false, true}) {
        WBToolRecord& r = recordOf(*this, bNote);
        // The group ends in a slash, so appending a field gives the same key that
        // saveWhiteboardTool builds, for example whiteboardTools/note/penColor.
        const QString group = QStringLiteral("whiteboardTools/%1/").arg(QLatin1String(kindOf(bNote)));
        // Stored values come back as they were written; what is not a number reads 0.
        auto read = [&](const char* field) {
            return static_cast<int32_t>(loadValue(group + QLatin1String(field), 0).toInt());
        };
        r.iToolType = read("tool");
        r.iPenType = read("penWidth");
        r.iPenColorIdx = read("penColor");
        r.iLightType = read("lightWidth");
        r.iLightColorIdx = read("lightColor");
        r.iShapeType = read("shape");
        r.iShapeLineType = read("shapeWidth");
        r.iShapeColorIdx = read("shapeColor");
    }
}

// Each field has its own key, so saving one leaves the rest of the record alone: kind wb and field
// tool write whiteboardTools/wb/tool.
void CGlobal::saveWhiteboardTool(const char* kind, const char* field, int value)
{
    saveValue(QStringLiteral("whiteboardTools/%1/%2").arg(QLatin1String(kind), QLatin1String(field)), value);
}

// Journals the call, updates the record in memory and then persists it. Both copies are written
// because the stored one is only read back by loadWhiteboardTools. The value is taken as given,
// without a range check.
void CGlobal::SaveWBToolSel(int iToolType)
{
    journalOnly(QStringLiteral("CGlobal::SaveWBToolSel"), {iToolType});
    m_stWBToolSel.iToolType = iToolType;
    saveWhiteboardTool("wb", "tool", iToolType);
}

void CGlobal::SaveNoteToolSel(int iToolType)
{
    journalOnly(QStringLiteral("CGlobal::SaveNoteToolSel"), {iToolType});
    m_stNoteToolSel.iToolType = iToolType;
    saveWhiteboardTool("note", "tool", iToolType);
}

// The pen type is stored under penWidth, the key loadWhiteboardTools reads back into iPenType. The
// selected tool stays as it is; only SaveWBToolSel changes that.
void CGlobal::SaveWBPenSel(int iPenType, int iColorIdx)
{
    journalOnly(QStringLiteral("CGlobal::SaveWBPenSel"), {iPenType, iColorIdx});
    m_stWBToolSel.iPenType = iPenType;
    m_stWBToolSel.iPenColorIdx = iColorIdx;
    saveWhiteboardTool("wb", "penWidth", iPenType);
    saveWhiteboardTool("wb", "penColor", iColorIdx);
}

// The note's pen lives in its own record and key group, so choosing it leaves the board's pen
// untouched.
void CGlobal::SaveNotePenSel(int iPenType, int iColorIdx)
{
    journalOnly(QStringLiteral("CGlobal::SaveNotePenSel"), {iPenType, iColorIdx});
    m_stNoteToolSel.iPenType = iPenType;
    m_stNoteToolSel.iPenColorIdx = iColorIdx;
    saveWhiteboardTool("note", "penWidth", iPenType);
    saveWhiteboardTool("note", "penColor", iColorIdx);
}

void CGlobal::SaveWBLightSel(int iLightType, int iColorIdx)
{
    journalOnly(QStringLiteral("CGlobal::SaveWBLightSel"), {iLightType, iColorIdx});
    m_stWBToolSel.iLightType = iLightType;
    m_stWBToolSel.iLightColorIdx = iColorIdx;
    saveWhiteboardTool("wb", "lightWidth", iLightType);
    saveWhiteboardTool("wb", "lightColor", iColorIdx);
}

void CGlobal::SaveNoteLightSel(int iLightType, int iColorIdx)
{
    journalOnly(QStringLiteral("CGlobal::SaveNoteLightSel"), {iLightType, iColorIdx});
    m_stNoteToolSel.iLightType = iLightType;
    m_stNoteToolSel.iLightColorIdx = iColorIdx;
    saveWhiteboardTool("note", "lightWidth", iLightType);
    saveWhiteboardTool("note", "lightColor", iColorIdx);
}

// Three values go to three keys: the shape to shape, its line type to shapeWidth and its colour
// index to shapeColor. Swapping two arguments would go unnoticed, as all are plain ints.
void CGlobal::SaveWBShapeSel(int iShapeType, int iLineType, int iColorIdx)
{
    journalOnly(QStringLiteral("CGlobal::SaveWBShapeSel"), {iShapeType, iLineType, iColorIdx});
    m_stWBToolSel.iShapeType = iShapeType;
    m_stWBToolSel.iShapeLineType = iLineType;
    m_stWBToolSel.iShapeColorIdx = iColorIdx;
    saveWhiteboardTool("wb", "shape", iShapeType);
    saveWhiteboardTool("wb", "shapeWidth", iLineType);
    saveWhiteboardTool("wb", "shapeColor", iColorIdx);
}

void CGlobal::SaveNoteShapeSel(int iShapeType, int iLineType, int iColorIdx)
{
    journalOnly(QStringLiteral("CGlobal::SaveNoteShapeSel"), {iShapeType, iLineType, iColorIdx});
    m_stNoteToolSel.iShapeType = iShapeType;
    m_stNoteToolSel.iShapeLineType = iLineType;
    m_stNoteToolSel.iShapeColorIdx = iColorIdx;
    saveWhiteboardTool("note", "shape", iShapeType);
    saveWhiteboardTool("note", "shapeWidth", iLineType);
    saveWhiteboardTool("note", "shapeColor", iColorIdx);
}

// ---- platform and media ----

int PlatformOperateMac::GetDockHeight()
{
    // What the primary screen's work area leaves free at its bottom.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    // QRect's bottom is the last row inside the rectangle on both sides, so the difference needs
    // no correction: 1079 against 1009 gives 70. Without an application or a primary screen the
    // height is 0, and qMax keeps it from going negative.
    const int height = screen ? qMax(0, screen->geometry().bottom() - screen->availableGeometry().bottom()) : 0;
    journalOnly(QStringLiteral("PlatformOperateMac::GetDockHeight"), {height});
    return height;
}

void CZelRTCHelper::SetCaptureCursor(bool capture)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetCaptureCursor"), {capture});
}

// ---- test controls ----

namespace ZelSim {

namespace {

// Either identifier is enough. A record with an empty device_id and a customer_id of 0 counts as
// nobody.
bool isSet(const CCustomerInfo& who) { return !who.device_id.empty() || who.customer_id != 0; }

} // namespace

// Lets the member sharing the whiteboard change the drawing right. Returns false, with nothing
// stored or broadcast, when nobody shares a board, no meeting is active, the sharer is not in it,
// or the sharer is the local member.
bool sharerSetsDrawingRight(int right)
{
    // A copy, so the check and the later broadcast name the same member even if the helper's field
    // changes in between.
    const CCustomerInfo sharer = CZelSignalHelper::GetInstance()->m_stShareBoardCustomer;
    const bool ok = isSet(sharer) && service().withState([&sharer](SimState& s) {
        const SimMember* m = s.meeting.active() ? s.meeting.find(sharer) : nullptr;
        return m && !m->local;
    });
    if (!ok)
        return false;
    // The library keeps the right before the room hears of it.
    CZelSignalHelper::GetInstance()->m_iWBEditRight = right;
    service().run([sharer, right](SimState&) {
        // A negative right is sign-extended to pointer width, so -1 is sent with all bits set and
        // reads as -1 again once narrowed to int.
        ZelSimInternal::broadcast(WM_SET_WB_ENABLE).from(sharer).lParam(static_cast<uintptr_t>(static_cast<intptr_t>(right))).post();
    });
    return true;
}

// Stores three annotation settings in the meeting on behalf of whoever is sharing, then announces
// them as JSON through the SDK signal. The ints go through unchecked.
bool sharerSetsAnnotationRight(int editControl, int editorName, int boardEdit, bool notify)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    CCustomerInfo sharer;
    // The order is a precedence: screen, then window, then board. Only the first filled slot
    // counts; if its holder is refused below, the later ones are not tried.
    for (const CCustomerInfo* holder :
         {&signal->m_stShareScreenCustomer, &signal->m_stShareWindowCustomer, &signal->m_stShareBoardCustomer}) {
        if (isSet(*holder)) {
            sharer = *holder;
            break;
        }
    }
    if (!isSet(sharer))
        return false;
    // The checks come before the writes in the same callback, so a refused sharer leaves all three
    // meeting fields as they were.
    const bool ok = service().withState([&](SimState& s) {
        SimMeeting& m = s.meeting;
        const SimMember* member = m.active() ? m.find(sharer) : nullptr;
        if (!member || member->local)
            return false;
        m.commentEditControl = editControl;
        m.commentEditorName = editorName;
        m.commentBoardEdit = boardEdit;
        return true;
    });
    if (!ok)
        return false;
    // The values 1, 0 and 1 become {"current_edit_control":1,"editor_name":0,"en_board_edit":1}.
    QJsonObject rights;
    rights.insert(QStringLiteral("current_edit_control"), editControl);
    rights.insert(QStringLiteral("editor_name"), editorName);
    rights.insert(QStringLiteral("en_board_edit"), boardEdit);
    const QString json = QString::fromUtf8(QJsonDocument(rights).toJson(QJsonDocument::Compact));
    const QString userId = QString::fromStdString(memberUserId(sharer));
    // Emitted after withState has returned, so the signal is not raised from inside the state
    // callback. The captures are copies and do not depend on this function's locals. notify
    // travels only with the signal and is not kept in the meeting.
    emitSignal([json, userId, notify](SDKSignal* sdk) { emit sdk->sigCommentModiyRight(json, userId, notify); });
    return true;
}

} // namespace ZelSim
