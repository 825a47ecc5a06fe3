#pragma once
// The program's delegate of the whiteboard kit: turns every report into a
// hub signal naming the window of the kit run in progress, answers the
// kit's two questions to the web interface, shows its toasts and gives the
// kit's permit back when the kit object is destroyed. One for the process.

#include "LumoWBSDK.h"

#include <QPointer>
#include <QWidget>

class LumoWBMacDelegate : public LumoWBDelegate {
public:
    static LumoWBMacDelegate* getInstance();

    // The window of the kit run in progress; set at the start of a run on a
    // fresh kit object, cleared after its destruction report. A window
    // released before then reads as null.
    QPointer<QWidget> m_pWBDlg;

    // The kit's drawing view, remembered until the board logs out.
    static QWidget* controlView();
    static void forgetControlView();

    void wbInitCompleted(bool success, const QString& roomId) override;
    void wbExitCompleted(bool success) override;
    void wbDestroyCompleted() override;
    void wbMouseDown() override;
    void wbUpdatePageInfoWithCurPage(int curPage, int totalPage) override;
    void wbGetControlView(QWidget* controlView) override;
    void getHttpDnsWithDomain(const QString& domain,
                              const std::function<void(const QStringList&, const QString&)>& block) override;
    void wbIMTokenRefreshWithGroupInfo(const LumoWBImGroupObject& groupInfo,
                                       const std::function<void(const QVariantMap&)>& block) override;
    void wbUploadImageResultWithCode(int code) override;
    void wbOperationDisableWithTool(int tool, bool disable) override;
    void wbShowToastTextWithToast(const QString& toast) override;
    void wbNetworkChangedWithIsConnected(bool isConnected) override;
    void wbAnnotationClickedWithClicked(bool clicked) override;

    // The toast text of an upload result code, empty for codes without one.
    static QString uploadResultText(int code);
    // The addresses of a look-up record: at most eight, each within its field.
    static QStringList addressesOf(const struct DNSInfo& record);
    // The web interface's addresses of a domain (none when it fails); both
    // kit generations ask through this.
    static QStringList lookUpAddresses(const QString& domain);
    // A token request id: a new UUID's 32 hexadecimal digits, upper case.
    static QString newRequestId();

private:
    LumoWBMacDelegate() = default;
};
