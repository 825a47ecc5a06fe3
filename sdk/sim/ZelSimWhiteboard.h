#pragma once
// Control surface of the stand-in whiteboard kit and of the web interface's
// two whiteboard questions (whiteboard area). Main thread only. A failed kit
// start is scripted with ZelSim::setResult("LumoWB::initWBWithConfig", code)
// ("LumoWBv1::initWBWithConfig" for the first generation).
//
// The controls act on the kit object in use: the first generation's when it
// exists and either no second-generation object exists or its own run is
// not idle; else the second generation's.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <string>

class QWidget;
struct DNSInfo;
struct LumoWBImGroupObject;

namespace ZelSim {

// What the kit object in use holds now.
struct Whiteboard {
    bool exists = false;        // a kit object was made and not destroyed
    int generation = 0;         // of the kit object in use: 0 none, 1, 2
    bool hasDelegate = false;
    int run = 0;                // 0 idle, 1 starting, 2 running, 3 start failed, 4 exiting
    QString roomId;
    QString userId;             // of the model the run started with
    QStringList allowDelete;    // the model's arrAllowDel
    QString appKey;             // the model's credentials (never journalled)
    QString appSecret;
    int tool = 0;
    int diagramKind = 0;
    int colorIdx = 0;
    int widthIdx = 0;
    bool canEdit = false;
    bool inputEnabled = false;
    bool connected = true;
    bool showNames = false;
    QString nickname;
    QColor viewColor;
    QColor boardColor;          // the board's own colour
    QRect frame;
    int curPage = 0;            // from 1
    int pageCount = 0;
    int strokes = 0;            // on the current page
    int ownStrokes = 0;
    bool canUndo = false;
    bool canRedo = false;
};
Whiteboard whiteboard();
// The kit's drawing view (a child of the host's view), or null.
QWidget* whiteboardView();
// The colour of a colour index (0-6) in a generation's palette and the
// width of a width index (0-4), the same in both.
QColor whiteboardColor(int idx, int generation = 2);
qreal whiteboardWidth(int idx);

// The kit loses (false) or regains its network: wbNetworkChangedWithIsConnected.
// False without a running board.
bool setWhiteboardConnected(bool connected);
// The kit's own toast text, its answer to an image upload, and a page
// report as the kit would send it (any numbers): to the delegate. False
// without a kit object with a delegate. The upload answer is the second
// generation's only: false while the first generation's is in use.
bool whiteboardToast(const QString& text);
bool whiteboardUploadResult(int code);
bool whiteboardPageReport(int curPage, int totalPage);
// The destruction reported once more by the notification (as the kit may);
// nothing while the first generation's kit object, which has no
// notification, is in use.
void repeatWhiteboardDestroy();
// Another member draws a pen line on the current page (points in the
// drawing view's coordinates). False without a running board.
bool whiteboardDrawAsMember(const std::string& userId, const QString& nickname, const QVector<QPointF>& points);

// The kit asks the host to resolve a domain / for a group-member token (the
// second generation only: false while the first is in use); the answers the
// host's blocks gave, in order.
struct DnsAnswer {
    QStringList addresses;
    QString domain;
};
bool whiteboardAskDns(const QString& domain);
QList<DnsAnswer> whiteboardDnsAnswers();
bool whiteboardAskToken(const LumoWBImGroupObject& group);
QList<QVariantMap> whiteboardTokenAnswers();

// What MeetingApi_DnsQuery fills for the domain, byte for byte (a count or
// texts the record's fields cannot hold included); until then it answers
// two addresses, "203.0.113.10" and "203.0.113.11".
void setDnsRecord(const QString& domain, const DNSInfo& record);
// The token the web interface hands out ("tok-" + group id + "-" + user id
// by default); a scripted result of MeetingApi_GetGroupMemberToken fails it.
void setGroupToken(const QString& token, qint64 createTime, qint64 expiration);

} // namespace ZelSim
