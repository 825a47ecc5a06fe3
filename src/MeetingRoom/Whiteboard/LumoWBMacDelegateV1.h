#pragma once
// The program's delegate of the first-generation whiteboard kit: turns its
// reports into hub signals naming the window of the kit run in progress,
// answers its address look-up and shows its toasts. One for the process.

#include "LumoWBSDKv1.h"

#include <QPointer>
#include <QWidget>

class LumoWBMacDelegateV1 : public LumoWBDelegateV1 {
public:
    static LumoWBMacDelegateV1* getInstance();

    // The window of the kit run in progress: set when a run starts on a kit
    // object without a delegate, cleared when that window is released.
    QPointer<QWidget> m_pWBDlg;

    void wbInitCompleted(bool success, const QString& roomId) override;
    void wbExitCompleted(bool success) override;
    void wbDestroyCompleted() override;
    void wbMouseDown() override;
    void wbUpdatePageInfoWithCurPage(int curPage, int totalPage) override;
    void getHttpDnsWithDomain(const QString& domain,
                              const std::function<void(const QStringList&, const QString&)>& block) override;
    void wbUndoOperationDisableWithDisable(bool disable) override;
    void wbShowToastTextWithToast(const QString& toast) override;
    void wbNetworkChangedWithIsConnected(bool isConnected) override;
    void wbAnnotationClickedWithClicked(bool clicked) override;

private:
    LumoWBMacDelegateV1() = default;
};
