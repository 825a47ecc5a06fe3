#pragma once
// The whiteboard kit: one kit object draws a shared whiteboard or an
// annotation layer into a view of the host and reports to a delegate. Every
// call is made on the main thread; every report comes back on it, after the
// call that caused it has returned. Names follow the kit's own selectors
// (see "Whiteboard kit" in sdk/README.md for the translation).

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The configuration of one kit run, filled by the host before the start.
class LumoWBInfoModel {
public:
    void setRoomId(const QString& roomId);
    void setUserid(const QString& userid);
    void setServiceID(const QString& serviceID);
    void setSalt(const QString& salt);
    void setAppKey(const QString& appKey);
    void setAppSecret(const QString& appSecret);
    void setIsOwner(std::optional<int> isOwner);
    void setNickName(const QString& nickName);
    void setWbOwnerName(const QString& wbOwnerName);
    void setShowToolBar(std::optional<int> showToolBar);
    void setAppSource(std::optional<int> appSource);
    void setIsEndWBUser(std::optional<int> isEndWBUser);
    void setZoomInOutSync(std::optional<int> zoomInOutSync);
    void setCommentsType(std::optional<int> commentsType);
    void setLogFilePath(const QString& logFilePath);
    void setAccEnv(bool accEnv);
    void setCustomerId(const QString& customerId);
    void setAppEnv(int appEnv);
    void setArrAllowDel(const QStringList& arrAllowDel);
    void setImSDKUse(std::optional<int> imSDKUse);
    void setShowDrawerName(std::optional<int> showDrawerName);
    void setDeviceId(const QString& deviceId);
    void setDeviceType(std::optional<int> deviceType);

    QString roomId, userid, serviceID, salt, appKey, appSecret, nickName, wbOwnerName, logFilePath, customerId,
        deviceId;
    std::optional<int> isOwner, showToolBar, appSource, isEndWBUser, zoomInOutSync, commentsType, imSDKUse,
        showDrawerName, deviceType;
    bool accEnv = false;
    int appEnv = 1;
    QStringList arrAllowDel;
};

// The instant-messaging group the kit asks a member token for.
struct LumoWBImGroupObject {
    QString group_id;
    QString business_tag;
    QString guid;
    QString user_id;
};

// What the kit reports. Every operation has an empty default: a delegate
// implements those it acts on.
class LumoWBDelegate {
public:
    virtual ~LumoWBDelegate() = default;
    virtual void wbInitCompleted(bool success, const QString& roomId);
    virtual void wbExitCompleted(bool success);
    virtual void wbDestroyCompleted();
    virtual void wbMouseDown();
    virtual void wbUpdatePageInfoWithCurPage(int curPage, int totalPage);
    virtual void wbGetControlView(QWidget* controlView);
    // The kit asks the host to resolve a domain; the block takes the
    // addresses and the domain.
    virtual void getHttpDnsWithDomain(const QString& domain,
                                      const std::function<void(const QStringList&, const QString&)>& block);
    // The kit asks the host for a group-member token; the block takes a
    // dictionary ("groupToken", "tokenCreateTime", "tokenExpiration").
    virtual void wbIMTokenRefreshWithGroupInfo(const LumoWBImGroupObject& groupInfo,
                                               const std::function<void(const QVariantMap&)>& block);
    virtual void wbUploadImageResultWithCode(int code);
    virtual void wbOperationDisableWithTool(int tool, bool disable);
    virtual void wbShowToastTextWithToast(const QString& toast);
    virtual void wbNetworkChangedWithIsConnected(bool isConnected);
    virtual void wbIsEdittingWithEditting(bool editting);
    virtual void wbAnnotationClickedWithClicked(bool clicked);
    virtual void wbEnd();
};

// The kit's notification posted after a destruction.
extern const char* const LumoWB_NOTI_DESTROY_COMPLETED;

// The process's notification centre: observers are called on the main
// thread, in the order they were added, for each notification posted.
class LumoWBNotificationCenter {
public:
    static LumoWBNotificationCenter* defaultCenter();
    // Keeps fn until the process ends (or the context object is gone).
    void addObserver(QObject* context, const QString& name, std::function<void()> fn);
    void postNotificationName(const QString& name);

private:
    struct Observer {
        QPointer<QObject> context;
        bool hadContext = false;
        QString name;
        std::function<void()> fn;
    };
    QList<Observer> m_observers;
};

namespace LumoWBInner {
class Canvas;
}

class LumoWB : public QObject {
    Q_OBJECT
public:
    // The kit object, made on first use and after each destroy.
    static LumoWB* shared();
    // Ends the kit object: the delegate is told (wbDestroyCompleted) and the
    // destroy notification follows; the next shared() has no delegate.
    static void destroy();

    LumoWBDelegate* delegate() const { return m_delegate; }
    void setDelegate(LumoWBDelegate* delegate);

    // Starts a run with the configuration over a board of the given pixel
    // size; wbInitCompleted follows.
    void initWBWithConfig(const LumoWBInfoModel& config, int wbWidthRatio, int wbHeightRatio);
    // The view the kit draws into (a child of its own covers it); edit is
    // unused by the second generation.
    void setWBViewWithWbView(QWidget* wbView, bool edit);
    void updataFrameWithFrame(const QRect& frame);
    // Ends the run; wbExitCompleted follows.
    void exitWithNeedLogout(bool needLogout);

    // Tools: 1 pen, 2 laser, 3 eraser, 4 text, 5 select, 7 picture, 9 clear
    // ("1": own strokes, "0": all), 10 undo, 11 highlighter, 12 shape,
    // 14 none, 15 redo.
    void changeToolWithTool(int tool, const QString& commonStr);
    // 4 a free line (pen, highlighter); for shapes 0 square, 1 circle,
    // 2 ellipse, 3 triangle, 4 line, 5 arrow, 6 diamond.
    void setDiagramTypeWithKind(int kind);
    void setColorAndLineWidthWithIndexColor(int indexColor, int indexWidth, int tool);
    void setEditAbilityWithCan(bool can);
    void setWbUserInterfaceWithIsEnable(bool isEnable);
    // Pages count from 1; the page after the last adds one.
    void changePageToPageNum(int pageNum);
    void setWbBgColorWithWbColor(const QColor& wbColor, const QColor& controlViewColor);
    void updateMyselfNicknameWithNickName(const QString& nickName);
    void updateForIsShowDrawerNicknameWithIsShow(bool isShow);
    // Writes a PNG of the screen rectangle, leaving out the windows named.
    void getScreenShotWithRealRect(const QRect& realRect, const QString& realFilePath,
                                   const QList<unsigned long long>& excludeWindowId);

private:
    LumoWB();
    ~LumoWB() override;
    friend struct LumoWBAccess;
    LumoWBDelegate* m_delegate = nullptr;
    std::unique_ptr<LumoWBInner::Canvas> m_canvas;
};
