// The whiteboard window's annotation rights dialog: made hidden with the
// window, opened by the toolbar's rights button of this window.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "Component/WindowKind.h"

#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "QGlobalData.h"

#include <QDebug>

void DlgWhiteBoard::initAnnotationRights()
{
    m_pDlgWBAnnotationAuth = new DlgWhiteBoardAnnotationAuth(this);
    // The window drops its hub connections at each kit start; the dialog,
    // which goes with the window, carries this one.
    connect(&QGlobalData::Instance(), &QGlobalData::sigWBBtnAnnotationAudh, m_pDlgWBAnnotationAuth,
            [this](QWidget* pWB) { onBtnAnnotationAudh(pWB); });
}

void DlgWhiteBoard::onBtnAnnotationAudh(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnAnnotationAudh";
    // Over the middle of the board, wherever the board sits.
    const QPoint ptCentre = mapToGlobal(rect().center());
    DlgWhiteBoardAnnotationAuth* pDialog = m_pDlgWBAnnotationAuth;
    pDialog->move(ptCentre - QPoint(pDialog->width() / 2, pDialog->height() / 2));
    WindowKind::openForUser(pDialog);
    hideWBPopup();
    // The rights button is no drawing tool: the hand goes back to the last one.
    changeToPreWBTool();
}
