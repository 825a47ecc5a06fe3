#pragma once
// The first generation of the whiteboard kit: whiteboards only (no
// annotation layer, no redo, no drawer names, no member tokens). One kit
// object draws into a view of the host and reports to a delegate. Every call
// is made on the main thread; every report comes back on it, after the call
// that caused it has returned. Names follow the kit's selectors by the rule
// of "Whiteboard kit" in sdk/README.md.

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The configuration of one kit run, filled by the host before the start.
class LumoWBInfoModelv1 {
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

    QString roomId, userid, serviceID, salt, appKey, appSecret, nickName, wbOwnerName, logFilePath;
    std::optional<int> isOwner, showToolBar, appSource, isEndWBUser, zoomInOutSync, commentsType;
};

// What the kit reports. Every operation has an empty default: a delegate
// implements those it acts on.
class LumoWBDelegateV1 {
public:
    virtual ~LumoWBDelegateV1() = default;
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
    // Undo became impossible (true) or possible (false).
    virtual void wbUndoOperationDisableWithDisable(bool disable);
    virtual void wbShowToastTextWithToast(const QString& toast);
    virtual void wbNetworkChangedWithIsConnected(bool isConnected);
    virtual void wbAnnotationClickedWithClicked(bool clicked);
    virtual void wbIsEdittingWithEditting(bool editting);
    virtual void wbEnd();
};

namespace LumoWBInner {
class Canvas;
}

class LumoWBv1 : public QObject {
    Q_OBJECT
public:
    // The kit object, made on first use and after each destroy.
    static LumoWBv1* shared();
    // Ends the kit object: the delegate is told (wbDestroyCompleted); the
    // next shared() has no delegate.
    static void destroy();

    LumoWBDelegateV1* delegate() const { return m_delegate; }
    void setDelegate(LumoWBDelegateV1* delegate);

    // Starts a run with the configuration over a board of the given pixel
    // size; wbInitCompleted follows.
    void initWBWithConfig(const LumoWBInfoModelv1& config, int wbWidthRatio, int wbHeightRatio);
    // The view the kit draws into (a child of its own covers it).
    void setWBViewWithWbView(QWidget* wbView, bool edit);
    void updataFrameWithFrame(const QRect& frame);
    // Ends the run; wbExitCompleted follows.
    void exitWithNeedLogout(bool needLogout);

    // Tools: 1 pen, 2 laser, 3 eraser, 4 text, 5 select, 7 picture,
    // 9 clear (all strokes), 10 undo, 11 highlighter, 12 shape, 14 none.
    void changeToolWithTool(int tool);
    // 4 a free line (pen, highlighter); for shapes 0 square, 1 circle,
    // 2 ellipse, 3 triangle, 4 line, 5 arrow, 6 diamond.
    void setDiagramTypeWithKind(int kind);
    void setColorAndLineWidthWithIndexColor(int indexColor, int indexWidth, int tool);
    void setEditAbilityWithCan(bool can);
    // Pages count from 1; the page after the last adds one.
    void changePageToPageNum(int pageNum);
    // Components on the 0-255 scale.
    void setWbBgColorWithRed(double red, double green, double blue, double alpha);
    // Writes a PNG of the screen rectangle.
    void getScreenShotWithRealRect(const QRect& realRect, const QString& realFilePath);

private:
    LumoWBv1();
    ~LumoWBv1() override;
    friend struct LumoWBv1Access;
    LumoWBDelegateV1* m_delegate = nullptr;
    std::unique_ptr<LumoWBInner::Canvas> m_canvas;
};
