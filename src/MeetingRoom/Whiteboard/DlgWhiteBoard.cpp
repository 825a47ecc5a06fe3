#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include <QDebug>

DlgWhiteBoard* DlgWhiteBoard::s_pAnnonateLocalShare = nullptr;
DlgWhiteBoard* DlgWhiteBoard::s_pAnnonateOtherShare = nullptr;
DlgWhiteBoard* DlgWhiteBoard::s_pBoard = nullptr;
bool DlgWhiteBoard::s_bSemReady = false;

void DlgWhiteBoard::InitWBSem()
{
    // The kit itself comes with the whiteboard; one permit is all it ever gets.
    s_bSemReady = true;
}

DlgWhiteBoard::DlgWhiteBoard(QWidget* parent, bool bCommentType, bool bSponsor)
    : QDialog(parent), m_bCommentType(bCommentType), m_bSponsor(bSponsor)
{
    qInfo() << "DlgWhiteBoard, m_bSponsor:" << (bSponsor ? "true" : "false")
            << ", m_bCommentType:" << (bCommentType ? "true" : "false");
    if (bCommentType) {
        DlgWhiteBoard*& slot = bSponsor ? s_pAnnonateLocalShare : s_pAnnonateOtherShare;
        if (!slot)
            slot = this;
    } else if (!s_pBoard) {
        s_pBoard = this;
    }
}

DlgWhiteBoard::~DlgWhiteBoard()
{
    qInfo() << "~DlgWhiteBoard";
    if (s_pAnnonateLocalShare == this)
        s_pAnnonateLocalShare = nullptr;
    if (s_pAnnonateOtherShare == this)
        s_pAnnonateOtherShare = nullptr;
    if (s_pBoard == this)
        s_pBoard = nullptr;
}

void DlgWhiteBoard::SetWBParent(QWidget* pParent)
{
    const bool bVisible = isVisible();
    const Qt::WindowFlags flags = windowFlags();
    setParent(pParent, flags);
    if (bVisible)
        show();
}
