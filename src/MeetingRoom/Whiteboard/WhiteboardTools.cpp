/*
 * Carries toolbar presses, pickers' choices and changes of the drawing right to the kit, and
 * updates the toolbar, pickers and remembered record along with them. Kit calls go through a
 * WhiteboardKitPort, which drops them unless the window's run is going; its hasRedo() also decides
 * the button table, the redo connection and the clear argument. Pen, highlighter and shape take
 * two steps, first the tool, then kind, colour and width read from their picker, so a picker must
 * hold its values before sendPen() runs.
 */
#include "MeetingRoom/Whiteboard/WhiteboardTools.h"
#include "Component/WindowKind.h"

#include "Common/Toast.h"
#include "LumoWBSDK.h"
#include "LumoWBSDKv1.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QRect>
#include <QWidget>

using namespace WhiteboardToolChoice;
using Bar = DlgWhiteBoardToolbar;

namespace {

constexpr int kWBPickerGap = 8;

// Each call asks running() anew, so the port can be made before a run starts and outlast it
// without touching the shared kit object.
class SecondGenerationPort : public WhiteboardKitPort {
public:
    using WhiteboardKitPort::WhiteboardKitPort;
    bool hasRedo() const override { return true; }
    void changeTool(int iKitTool, const QString& qstrCommon) override
    {
        if (running())
            LumoWB::shared()->changeToolWithTool(iKitTool, qstrCommon);
    }
    void setDiagramKind(int iKind) override
    {
        if (running())
            LumoWB::shared()->setDiagramTypeWithKind(iKind);
    }
    void setColorAndWidth(int iColor, int iWidth, int iKitTool) override
    {
        if (running())
            LumoWB::shared()->setColorAndLineWidthWithIndexColor(iColor, iWidth, iKitTool);
    }
    void setEditAbility(bool bCan) override
    {
        if (running())
            LumoWB::shared()->setEditAbilityWithCan(bCan);
    }
};

class FirstGenerationPort : public WhiteboardKitPort {
public:
    using WhiteboardKitPort::WhiteboardKitPort;
    bool hasRedo() const override { return false; }
    // The first kit takes the tool number only.
    void changeTool(int iKitTool, const QString&) override
    {
        if (running())
            LumoWBv1::shared()->changeToolWithTool(iKitTool);
    }
    void setDiagramKind(int iKind) override
    {
        if (running())
            LumoWBv1::shared()->setDiagramTypeWithKind(iKind);
    }
    void setColorAndWidth(int iColor, int iWidth, int iKitTool) override
    {
        if (running())
            LumoWBv1::shared()->setColorAndLineWidthWithIndexColor(iColor, iWidth, iKitTool);
    }
    void setEditAbility(bool bCan) override
    {
        if (running())
            LumoWBv1::shared()->setEditAbilityWithCan(bCan);
    }
};

} // namespace

std::unique_ptr<WhiteboardKitPort> WhiteboardKitPort::second(std::function<bool()> running)
{
    return std::make_unique<SecondGenerationPort>(std::move(running));
}

std::unique_ptr<WhiteboardKitPort> WhiteboardKitPort::first(std::function<bool()> running)
{
    return std::make_unique<FirstGenerationPort>(std::move(running));
}

// The port is taken over, but the widgets in parts are only pointed to and must live as long as
// they are used here. noteRecord and hidePopups are called unchecked, so both must be set.
WhiteboardTools::WhiteboardTools(std::unique_ptr<WhiteboardKitPort> kit, Parts parts)
    : m_kit(std::move(kit)), m_parts(std::move(parts))
{
}

WhiteboardTools::~WhiteboardTools() = default;

int WhiteboardTools::kitToolOf(int iButton) const
{
    return m_kit->hasRedo() ? kitToolOfButton(iButton) : kitToolOfButtonV1(iButton);
}

int WhiteboardTools::buttonOf(int iKitTool) const
{
    return m_kit->hasRedo() ? buttonOfKitTool(iKitTool) : buttonOfKitToolV1(iKitTool);
}

void WhiteboardTools::sendTool(int iKitTool, const QString& qstrCommon) { m_kit->changeTool(iKitTool, qstrCommon); }

// The values come from the picker, not from the record. A shape sends the picker's own kind; pen
// and highlighter send kind 4, which replaces a shape kind sent earlier.
void WhiteboardTools::sendPen(const DlgWhiteBoardPenSelect* pPicker, int iKitTool)
{
    m_kit->setDiagramKind(iKitTool == KitTool::Shape ? pPicker->GetShapeType() : kFreeLine);
    m_kit->setColorAndWidth(pPicker->GetPenColorIdx(), pPicker->GetPenType(), iKitTool);
}

// The pickers are loaded before the tool is sent because sendPen() reads them. A remembered button
// 4 gives kit tool 11, then kind 4 with the highlighter picker's colour and width; laser or eraser
// needs the tool alone.
void WhiteboardTools::restore()
{
    const Choice c = remembered(note());
    qInfo() << "SetWBTool iWBtoolType:" << c.iButton << ", iPenWIdx:" << c.iPenWidth << ", iPenColorIdx:" << c.iPenColor
            << ", iLightWIdx:" << c.iLightWidth << ", iLightColorIdx:" << c.iLightColor << ", iShapeIdx:" << c.iShape
            << ",iShapeWIdx:" << c.iShapeWidth << ", iShapeColorIdx:" << c.iShapeColor << ", m_bCommentType:" << note();
    m_parts.bar->setCurBtnTypePress(c.iButton);
    m_parts.pen->SetPenTypeAndColor(c.iPenColor, c.iPenWidth);
    m_parts.light->SetPenTypeAndColor(c.iLightColor, c.iLightWidth);
    m_parts.shape->SetPenTypeAndColor(c.iShapeColor, c.iShapeWidth);
    m_parts.shape->SetShapeType(c.iShape);
    m_parts.bar->setShapeType(c.iShape);
    const int iKitTool = kitToolOf(c.iButton);
    sendTool(iKitTool);
    if (iKitTool == KitTool::Shape) {
        sendPen(m_parts.shape, KitTool::Shape);
    } else if (iKitTool == KitTool::Highlighter) {
        qInfo() << "xxxxxx iLightColorIdx:" << c.iLightColor << ", iLightType:" << c.iLightWidth;
        sendPen(m_parts.light, KitTool::Highlighter);
    } else if (iKitTool == KitTool::Pen) {
        sendPen(m_parts.pen, KitTool::Pen);
    }
    m_parts.bar->update();
}

// Undo, redo and clear are sent like tools, so the tool used before them has to be selected again.
// A previous button 8 gives kit tool 12, the shape picker's settings follow, and buttonOf() turns
// 12 back into 8 for the toolbar's mark.
void WhiteboardTools::backToPrevious()
{
    const int iKitTool = kitToolOf(m_parts.bar->getPrePressButtonType());
    qInfo() << "[APP]slotWBBtnCleanScreen iWBTooType:" << iKitTool;
    // Clear, undo and redo act once: going back to them would act again.
    if (iKitTool == KitTool::Clear || iKitTool == KitTool::Undo || iKitTool == KitTool::Redo) {
        qInfo() << "[APP]changeToPreWBTool: the previous button acted once, no tool to go back to";
        m_parts.bar->update();
        return;
    }
    sendTool(iKitTool);
    switch (iKitTool) {
    case KitTool::Pen:
        sendPen(m_parts.pen, KitTool::Pen);
        break;
    case KitTool::Highlighter:
        sendPen(m_parts.light, KitTool::Highlighter);
        break;
    case KitTool::Shape:
        sendPen(m_parts.shape, KitTool::Shape);
        break;
    default:
        break;
    }
    const int iButton = buttonOf(iKitTool);
    if (iButton != Bar::BtnNone)
        m_parts.bar->setCurBtnTypePress(iButton);
    m_parts.bar->update();
}

// rcButton is relative to the toolbar, and the popup must share the coordinates of the toolbar's
// geometry() and have its final size. With the toolbar at 100, 600, a button at left 40 and 32
// wide, and a popup of 200 by 80, x is 100 + 40 + 16 - 100 = 56 and y is 600 - 80 - 8 = 512.
void WhiteboardTools::placeAboveButton(QWidget* pPopup, const QRect& rcButton) const
{
    const QRect bar = m_parts.bar->geometry();
    pPopup->move(bar.left() + rcButton.left() + rcButton.width() / 2 - pPopup->width() / 2,
                 bar.top() - pPopup->height() - kWBPickerGap);
}

// Opening one picker closes the other popups, so they do not overlap. The clean menu may be null,
// the pickers may not.
void WhiteboardTools::openPicker(DlgWhiteBoardPenSelect* pPicker, const QRect& rcButton)
{
    for (DlgWhiteBoardPenSelect* other : {m_parts.pen, m_parts.light, m_parts.shape})
        if (other != pPicker)
            other->hide();
    if (m_parts.cleanMenu)
        m_parts.cleanMenu->hide();
    placeAboveButton(pPicker, rcButton);
    // Hiding first makes this a fresh show even when the picker was already open.
    pPicker->hide();
    pPicker->showNormal();
    WindowKind::raise(pPicker);
}

// ---- toolbar buttons ----

void WhiteboardTools::connectButtons(QWidget* pWindow)
{
    QGlobalData* hub = &QGlobalData::Instance();
    // The hub is shared, so each handler compares the window named by the signal with its own. The
    // inner lambda copies what it needs and so outlasts this call. Qt drops the connections
    // together with pWindow, and this object must live as long as they do.
    const auto tool = [this, pWindow](void (WhiteboardTools::*fn)()) {
        return [this, pWindow, fn](QWidget* pWB) {
            if (pWB == pWindow)
                (this->*fn)();
        };
    };
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressPenHightlighter, pWindow,
                     tool(&WhiteboardTools::pressHighlighter));
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressPenLaser, pWindow, tool(&WhiteboardTools::pressLaser));
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressShape, pWindow, tool(&WhiteboardTools::pressShape));
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressErase, pWindow, tool(&WhiteboardTools::pressErase));
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressUndo, pWindow, tool(&WhiteboardTools::pressUndo));
    if (m_kit->hasRedo())
        QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressRedo, pWindow, tool(&WhiteboardTools::pressRedo));
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressText, pWindow, tool(&WhiteboardTools::pressText));
    QObject::connect(hub, &QGlobalDataSignals::sigWBBtnPressPhoto, pWindow, tool(&WhiteboardTools::pressPhoto));
}

void WhiteboardTools::pressSelect()
{
    qInfo() << "[APP]slotWBBtnPressSelect";
    sendTool(KitTool::Select);
    m_parts.hidePopups();
}

// The record is not written here; selectPen() stores the pen once the user picks a width or
// colour.
void WhiteboardTools::pressPen()
{
    qInfo() << "[APP]slotWBBtnPressPen";
    if (!m_parts.pen)
        return;
    openPicker(m_parts.pen, m_parts.bar->getBtnPenRect());
    sendTool(KitTool::Pen);
    sendPen(m_parts.pen, KitTool::Pen);
}

void WhiteboardTools::pressHighlighter()
{
    qInfo() << "[APP]sigWBBtnPressPenHightlighter";
    openPicker(m_parts.light, m_parts.bar->getBtnPenHighlighterRect());
    sendTool(KitTool::Highlighter);
    sendPen(m_parts.light, KitTool::Highlighter);
    // The highlighter is recorded at once with the picker's present values, so restore() finds it
    // even if the user picks nothing new.
    rememberTool(note(), Bar::BtnHighlighter);
    rememberLight(note(), m_parts.light->GetPenType(), m_parts.light->GetPenColorIdx());
}

void WhiteboardTools::pressLaser()
{
    qInfo() << "[APP]sigWBBtnPressPenLaser";
    sendTool(KitTool::Laser);
    rememberTool(note(), Bar::BtnLaser);
    m_parts.hidePopups();
}

void WhiteboardTools::pressShape()
{
    qInfo() << "[APP]sigWBBtnPressShape:" << m_parts.shape->GetShapeType();
    openPicker(m_parts.shape, m_parts.bar->getBtnShapeRect());
    sendTool(KitTool::Shape);
    sendPen(m_parts.shape, KitTool::Shape);
    rememberTool(note(), Bar::BtnShape);
    rememberShape(note(), m_parts.shape->GetShapeType(), m_parts.shape->GetPenType(), m_parts.shape->GetPenColorIdx());
}

// Unlike the laser, the eraser leaves the remembered tool alone, so restore() brings back what was
// recorded before it.
void WhiteboardTools::pressErase()
{
    qInfo() << "[APP]sigWBBtnPressErase";
    sendTool(KitTool::Eraser);
    m_parts.hidePopups();
}

void WhiteboardTools::pressUndo()
{
    qInfo() << "[APP]sigWBBtnPressUndo";
    // The undo must reach the kit before backToPrevious() selects the drawing tool again.
    sendTool(KitTool::Undo);
    backToPrevious();
    m_parts.hidePopups();
}

void WhiteboardTools::pressRedo()
{
    if (!m_kit->hasRedo())
        return;
    qInfo() << "[APP]sigWBBtnPressRedo";
    sendTool(KitTool::Redo);
    backToPrevious();
    m_parts.hidePopups();
}

void WhiteboardTools::pressText()
{
    qInfo() << "[APP]sigWBBtnPressText";
    sendTool(KitTool::Text);
    m_parts.hidePopups();
}

void WhiteboardTools::pressPhoto()
{
    qInfo() << "[APP]sigWBBtnPressPhoto";
    sendTool(KitTool::Photo);
    // Photo is followed at once by Select, and the toolbar's mark is moved to match, so Select is
    // the tool in force afterwards.
    sendTool(KitTool::Select);
    m_parts.bar->setCurBtnTypePress(Bar::BtnSelect);
    m_parts.bar->update();
    m_parts.hidePopups();
}

void WhiteboardTools::selectPen(const QObject* pSender, int iWidth, int iColor, int iShape)
{
    DlgWhiteBoardPenSelect* pPicker = pSender == m_parts.pen     ? m_parts.pen
                                      : pSender == m_parts.light ? m_parts.light
                                      : pSender == m_parts.shape ? m_parts.shape
                                                                 : nullptr;
    // A sender that is none of this board's pickers, or null, ends here.
    if (!pPicker)
        return;
    const int iKitTool = pPicker == m_parts.pen ? KitTool::Pen : pPicker == m_parts.light ? KitTool::Highlighter : KitTool::Shape;
    qInfo() << "[APP]sigWBSelectPen iPenType:" << iWidth << ",iColorIdx:" << iColor << ", kit tool:" << iKitTool;
    // Doubles as the range check: a refused choice reaches neither the record nor the kit.
    if (!rememberPickerChoice(note(), iKitTool, iWidth, iColor, iShape))
        return;
    sendTool(iKitTool);
    // Colour and width are read from the picker, not taken from the arguments, so the picker must
    // already hold the choice when it reports it.
    sendPen(pPicker, iKitTool);
    if (iKitTool == KitTool::Shape)
        m_parts.bar->setShapeType(iShape);
}

// Without bClean nothing is erased: the previous tool is selected again and the popups close.
void WhiteboardTools::clean(bool bClean, bool bDelSelf)
{
    qInfo() << "[APP]slotWBBtnCleanScreen" << kitToolOf(m_parts.bar->getPrePressButtonType());
    // "1" goes out only when bDelSelf is set and the kit has redo; otherwise it is "0", and the
    // first kit's port drops the string anyway.
    if (bClean)
        sendTool(KitTool::Clear, bDelSelf && m_kit->hasRedo() ? QStringLiteral("1") : QStringLiteral("0"));
    backToPrevious();
    m_parts.hidePopups();
}

void WhiteboardTools::applyDrawingRight(const CVideoCtrl& member, int iRight, QWidget* pHideButton,
                                        const std::function<void()>& showTools, QWidget* pOver)
{
    const QString qstrText = drawingRightNotice(member, iRight);
    if (iRight != 0) {
        m_kit->setEditAbility(true);
        showTools();
    } else {
        // The record is not touched, so the user's last choice is still there for restore() when
        // the right comes back. The None tool is sent while editing is still on, before the
        // ability is taken away.
        m_parts.bar->hide();
        pHideButton->hide();
        sendTool(KitTool::None);
        m_kit->setEditAbility(false);
        if (pOver)
            pOver->setCursor(Qt::ArrowCursor);
    }
    roomToast(qstrText, pOver);
}
