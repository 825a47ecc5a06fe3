/*
 * Does for the first generation kit what LumoWBMacDelegate does for the second, and emits the same
 * hub signals, so receivers need not know which kit is running. Its shutdown is shorter: the exit
 * report destroys the kit object, and the destruction report is merely logged. Address look-ups
 * are shared with the other delegate.
 */
#include "MeetingRoom/Whiteboard/LumoWBMacDelegateV1.h"

#include "Common/Toast.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"
#include "QGlobalData.h"

#include <QDebug>

namespace {
// The first generation's undo, as the toolbar's enable switch names it.
constexpr int kWBToolUndo = 10;
} // namespace

LumoWBMacDelegateV1* LumoWBMacDelegateV1::getInstance()
{
    // Created on first use and not deleted here. No notification observer is registered, unlike in
    // the second generation.
    static LumoWBMacDelegateV1* s_inst = new LumoWBMacDelegateV1;
    return s_inst;
}

void LumoWBMacDelegateV1::wbInitCompleted(bool success, const QString&)
{
    qInfo() << "[APP]wbInitCompletedV1, success:" << success;
    emit QGlobalData::Instance().sigWBInitCompleted(success, m_pWBDlg);
}

// Destroys the kit object even when the exit is reported as failed.
void LumoWBMacDelegateV1::wbExitCompleted(bool)
{
    qInfo() << "[APP]wbExitCompleted";
    LumoWBv1::destroy();
}

// Gives back no permit, emits no sigWBDestroy and leaves m_pWBDlg as it was.
void LumoWBMacDelegateV1::wbDestroyCompleted() { qInfo() << "wbDestroyCompleted V1"; }

void LumoWBMacDelegateV1::wbMouseDown() { emit QGlobalData::Instance().sigWBClientClick(m_pWBDlg); }

void LumoWBMacDelegateV1::wbUpdatePageInfoWithCurPage(int curPage, int totalPage)
{
    // Pages count from 1: a page of none would be saved and shown as page 0.
    if (curPage <= 0 || totalPage <= 0) {
        qWarning() << "[APP]wbUpdatePageInfo V1 with page" << curPage << "of" << totalPage << ", dropped";
        return;
    }
    emit QGlobalData::Instance().sigWBChangePageIdx(m_pWBDlg, curPage, totalPage);
}

void LumoWBMacDelegateV1::getHttpDnsWithDomain(const QString& domain,
                                               const std::function<void(const QStringList&, const QString&)>& block)
{
    // Blocks until the query returns. A failure reaches the block as an empty list.
    const QStringList addresses = LumoWBMacDelegate::lookUpAddresses(domain);
    if (block)
        block(addresses, domain);
}

// This kit reports on undo alone, without a tool number, so the number is supplied here. Disable
// true goes out as tool 10 with enable false.
void LumoWBMacDelegateV1::wbUndoOperationDisableWithDisable(bool disable)
{
    qInfo() << "wbUndoOperationDisableWithDisable disable:" << disable;
    emit QGlobalData::Instance().sigWBToolEnable(kWBToolUndo, !disable);
}

void LumoWBMacDelegateV1::wbShowToastTextWithToast(const QString& toast) { roomToast(toast); }

void LumoWBMacDelegateV1::wbNetworkChangedWithIsConnected(bool isConnected)
{
    qInfo() << "wbNetworkChangedWithIsConnected, isConnected:" << isConnected;
    emit QGlobalData::Instance().sigWBNetworkChange(isConnected);
}

void LumoWBMacDelegateV1::wbAnnotationClickedWithClicked(bool clicked)
{
    qInfo() << "[APP]wbAnnotationClickedWithClicked, bClicked:" << clicked;
}
