#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include "QGlobalData.h"

#include <QDebug>
#include <QSemaphore>

namespace {
constexpr int kPermitWaitMs = 100;

// The kit's notice that an instance is gone, delivered from the event loop.
// It carries the window only as a name to compare: the window may be gone.
void queueDestroyNotice(QWidget* pWB)
{
    QGlobalData* hub = &QGlobalData::Instance();
    QMetaObject::invokeMethod(
        hub,
        [hub, pWB] {
            DlgWhiteBoard::s_pSem->release();
            emit hub->sigWBDestroy(pWB);
        },
        Qt::QueuedConnection);
}
} // namespace

DlgWhiteBoard* DlgWhiteBoard::s_pAnnonateLocalShare = nullptr;
DlgWhiteBoard* DlgWhiteBoard::s_pAnnonateOtherShare = nullptr;
DlgWhiteBoard* DlgWhiteBoard::s_pBoard = nullptr;
QSemaphore* DlgWhiteBoard::s_pSem = nullptr;

void DlgWhiteBoard::InitWBSem()
{
    // One permit for the process, made once.
    if (!s_pSem)
        s_pSem = new QSemaphore(1);
}

DlgWhiteBoard::DlgWhiteBoard(QWidget* parent, bool bCommentType, bool bSponsor)
    : QDialog(parent), m_bCommentType(bCommentType), m_bSponsor(bSponsor)
{
    qInfo() << "DlgWhiteBoard, m_bSponsor:" << (bSponsor ? "true" : "false")
            << ", m_bCommentType:" << (bCommentType ? "true" : "false");
    setObjectName(bCommentType ? QStringLiteral("DlgWhiteBoardAnnotation") : QStringLiteral("DlgWhiteBoard"));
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
    // A window that goes while its kit runs leaves no permit behind.
    if (m_bHoldsPermit)
        queueDestroyNotice(this);
    if (s_pAnnonateLocalShare == this)
        s_pAnnonateLocalShare = nullptr;
    if (s_pAnnonateOtherShare == this)
        s_pAnnonateOtherShare = nullptr;
    if (s_pBoard == this)
        s_pBoard = nullptr;
}

DlgWhiteBoard* DlgWhiteBoard::GetInstance()
{
    if (!s_pBoard)
        new DlgWhiteBoard(nullptr, false, false);
    return s_pBoard;
}

DlgWhiteBoard* DlgWhiteBoard::GetAnnonateInstLocalShare()
{
    if (!s_pAnnonateLocalShare)
        new DlgWhiteBoard(nullptr, true, true);
    return s_pAnnonateLocalShare;
}

DlgWhiteBoard* DlgWhiteBoard::GetAnnonateInstOtherShare()
{
    if (!s_pAnnonateOtherShare)
        new DlgWhiteBoard(nullptr, true, false);
    return s_pAnnonateOtherShare;
}

void DlgWhiteBoard::releaseSlot(DlgWhiteBoard*& slot)
{
    DlgWhiteBoard* wb = slot;
    if (!wb)
        return;
    slot = nullptr;
    delete wb;
}

void DlgWhiteBoard::Release() { releaseSlot(s_pBoard); }
void DlgWhiteBoard::ReleaseAnnonateInstLocalShare() { releaseSlot(s_pAnnonateLocalShare); }
void DlgWhiteBoard::ReleaseAnnonateInstOtherShare() { releaseSlot(s_pAnnonateOtherShare); }

bool DlgWhiteBoard::InitWB(const QString& qstrName, bool bSponsor, bool bComment, bool)
{
    InitWBSem();
    qInfo() << "[APP]DlgWhiteBoard::InitWB name:" << qstrName << ", bSponsor:" << bSponsor << ", bComment:" << bComment;
    if (m_bHoldsPermit)
        return true;
    if (!s_pSem->tryAcquire(1, kPermitWaitMs)) {
        qInfo() << "[APP]DlgWhiteBoard::InitWB: the kit is busy";
        return false;
    }
    m_bHoldsPermit = true;
    return true;
}

void DlgWhiteBoard::LogoutWB()
{
    qInfo() << "[APP]DlgWhiteBoard::LogoutWB, m_bCommentType:" << m_bCommentType;
    hide();
    setParent(nullptr);
    if (m_bHoldsPermit) {
        m_bHoldsPermit = false;
        queueDestroyNotice(this);
    }
    emit QGlobalData::Instance().sigWBLogoutWB(this);
}

void DlgWhiteBoard::OnKitDestroyed()
{
    if (m_bHoldsPermit) {
        m_bHoldsPermit = false;
        s_pSem->release();
    }
    emit QGlobalData::Instance().sigWBDestroy(this);
    qInfo() << "[APP]DlgWhiteBoard kit destroyed, m_bCommentType:" << m_bCommentType;
}

void DlgWhiteBoard::SetWBParent(QWidget* pParent)
{
    // A child of the parent, or a window of its own without one.
    setParent(pParent);
    if (!pParent)
        return;
    setGeometry(pParent->rect());
    show();
    raise();
}
