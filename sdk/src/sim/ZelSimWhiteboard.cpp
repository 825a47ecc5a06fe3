// The whiteboard kit's test controls and the web interface's two whiteboard
// questions (address look-up and group-member token).
#include "ZelSimWhiteboard.h"

#include "LumoWBSDK.h"
#include "LumoWBSDKv1.h"
#include "WhiteboardCanvas.h"
#include "ZelMeetingApi.h"
#include "sim/Calls.h"
#include "sim/SimCore.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QPolygonF>

#include <cstring>

using namespace ZelSimInternal;
using LumoWBInner::Canvas;

namespace {

// Answers the two web calls from preset or built-in values, and lets tests inspect and drive the
// whiteboard kit. setDnsRecord and setGroupToken store presets that the calls then return. The kit
// controls go through kitInUse, which picks one of two kit generations; from there they read or
// change its canvas or report to its delegate. What the delegate answers is collected by callbacks
// and read back with whiteboardDnsAnswers and whiteboardTokenAnswers. Presets and answers share
// one record, which a reset empties.
struct WebAnswers {
    QHash<QString, QByteArray> dns;   // raw DNSInfo records by domain
    QString token;
    qint64 createTime = 0;
    qint64 expiration = 0;
    QList<ZelSim::DnsAnswer> dnsAnswers;
    QList<QVariantMap> tokenAnswers;
};

// Guards the record behind web(). The caller locks it before calling web() and while using the
// reference, since web() doesn't lock itself.
QMutex s_mutex;
WebAnswers& web()
{
    static WebAnswers answers;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The flag falls only after the record is emptied: web() is called inside the hook and
        // would otherwise register another one there.
        onReset([] {
            QMutexLocker lock(&s_mutex);
            web() = WebAnswers{};
            hooked = false;
        });
    }
    return answers;
}

// Cuts the text to size - 1 bytes and ends it with a NUL: a 16-byte field takes at most 15 bytes
// of text. The size must be at least 1, or the subtraction wraps.
void copyText(char* field, size_t size, const QByteArray& text)
{
    const size_t n = qMin(size - 1, size_t(text.size()));
    std::memcpy(field, text.constData(), n);
    field[n] = '\0';
}

// The kit object the controls act on (see ZelSimWhiteboard.h).
struct KitInUse {
    LumoWBv1* first = nullptr;
    LumoWB* second = nullptr;

    int generation() const { return first ? 1 : second ? 2 : 0; }
    Canvas* canvas() const { return first ? LumoWBv1Access::canvas(first) : LumoWBAccess::canvas(second); }
    bool hasDelegate() const { return first ? first->delegate() != nullptr : second && second->delegate(); }
    // Reports fn (a generic lambda) to the delegate; false without one.
    template <class Fn>
    bool toDelegate(Fn fn) const
    {
        if (!hasDelegate())
            return false;
        if (first)
            LumoWBInner::report(first, std::move(fn));
        else
            LumoWBInner::report(second, std::move(fn));
        return true;
    }
};

KitInUse kitInUse()
{
    KitInUse kit;
    LumoWBv1* first = LumoWBv1Access::current();
    LumoWB* second = LumoWBAccess::current();
    // With both kits present, the first generation wins only while its canvas isn't idle; alone it
    // is taken in any state. With neither, both pointers stay null.
    if (first && (!second || LumoWBv1Access::canvas(first)->run != Canvas::Idle))
        kit.first = first;
    else
        kit.second = second;
    return kit;
}

// The second generation's kit object with a delegate, while it is in use.
LumoWB* secondWithDelegate()
{
    const KitInUse kit = kitInUse();
    return kit.second && kit.second->delegate() ? kit.second : nullptr;
}

Canvas* runningCanvas()
{
    Canvas* c = kitInUse().canvas();
    return c && c->run == Canvas::Running ? c : nullptr;
}

} // namespace

int MeetingApi_DnsQuery(const char* domainUtf8, DNSInfo* out, void*)
{
    const QString domain = QString::fromUtf8(domainUtf8 ? domainUtf8 : "");
    // Journaled before the arguments are checked, so a call with an empty domain is recorded too.
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_DnsQuery"), {domain});
    if (failed(sw))
        return *sw.result;
    if (!out || domain.isEmpty())
        return -1;
    QMutexLocker lock(&s_mutex);
    const auto it = web().dns.constFind(domain);
    // setDnsRecord stores exactly sizeof(DNSInfo) bytes, so this copy stays within the array.
    if (it != web().dns.constEnd()) {
        std::memcpy(out, it->constData(), sizeof(DNSInfo));
        return 0;
    }
    copyText(out->ip[0], sizeof(out->ip[0]), "203.0.113.10");
    copyText(out->ip[1], sizeof(out->ip[1]), "203.0.113.11");
    out->count = 2;
    return 0;
}

int MeetingApi_GetGroupMemberToken(const GroupMemberTokenReqParams* req, GroupMemberTokenInfo* out, void*)
{
    // Checked before the journal, unlike in MeetingApi_DnsQuery, because the journal entry is read
    // from req.
    if (!req || !out)
        return -1;
    // The fields may be full to the last byte without a NUL; the length is bounded by the array
    // size.
    auto text = [](const char* field, size_t size) { return QString::fromUtf8(field, int(qstrnlen(field, uint(size)))); };
    const QString groupId = text(req->groupId, sizeof(req->groupId));
    const QString userId = text(req->userId, sizeof(req->userId));
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_GetGroupMemberToken"),
                                      {text(req->reqId, sizeof(req->reqId)), groupId,
                                       text(req->businessTag, sizeof(req->businessTag)),
                                       text(req->guid, sizeof(req->guid)), userId});
    if (failed(sw)) {
        out->errCode = *sw.result;
        copyText(out->errInfo, sizeof(out->errInfo), "token refused");
        return *sw.result;
    }
    QMutexLocker lock(&s_mutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Token and times fall back separately: without a preset token, group g1 and user u2 give
    // tok-g1-u2.
    const QString token = web().token.isEmpty() ? QStringLiteral("tok-%1-%2").arg(groupId, userId) : web().token;
    copyText(out->token, sizeof(out->token), token.toUtf8());
    out->createTime = web().createTime ? web().createTime : now;
    // The default ends 86,400,000 ms, one day, after now, even where createTime is preset.
    out->expiration = web().expiration ? web().expiration : now + 24 * 3600 * 1000LL;
    out->errCode = 0;
    return 0;
}

namespace ZelSim {

Whiteboard whiteboard()
{
    Whiteboard w;
    const KitInUse kit = kitInUse();
    Canvas* c = kit.canvas();
    if (!c)
        return w;
    w.exists = true;
    w.generation = kit.generation();
    w.hasDelegate = kit.hasDelegate();
    w.run = int(c->run);
    w.roomId = c->model.roomId;
    w.userId = c->model.userid;
    w.allowDelete = c->model.arrAllowDel;
    w.appKey = c->model.appKey;
    w.appSecret = c->model.appSecret;
    w.tool = c->tool;
    w.diagramKind = c->diagramKind;
    w.colorIdx = c->colorIdx;
    w.widthIdx = c->widthIdx;
    w.canEdit = c->canEdit;
    w.inputEnabled = c->uiEnabled;
    w.connected = c->connected;
    w.showNames = c->showNames;
    w.nickname = c->nickname;
    w.viewColor = c->viewColor;
    w.boardColor = c->wbColor;
    w.frame = c->frame;
    // The canvas counts pages from 0, the report from 1.
    w.curPage = c->curPage + 1;
    w.pageCount = int(c->pages.size());
    w.strokes = c->strokeCount();
    w.ownStrokes = c->ownStrokeCount();
    w.canUndo = c->canUndo();
    w.canRedo = c->canRedo();
    return w;
}

QWidget* whiteboardView()
{
    Canvas* c = kitInUse().canvas();
    return c ? c->view() : nullptr;
}

QColor whiteboardColor(int idx, int generation) { return Canvas::paletteColor(generation, idx); }
qreal whiteboardWidth(int idx) { return Canvas::widthAt(idx); }

bool setWhiteboardConnected(bool connected)
{
    Canvas* c = runningCanvas();
    if (!c)
        return false;
    c->connected = connected;
    // The delegate hears of it after the canvas flag is set; the result is true even when there is
    // no delegate.
    kitInUse().toDelegate([connected](auto* d) { d->wbNetworkChangedWithIsConnected(connected); });
    return true;
}

bool whiteboardToast(const QString& text)
{
    return kitInUse().toDelegate([text](auto* d) { d->wbShowToastTextWithToast(text); });
}

bool whiteboardUploadResult(int code)
{
    LumoWB* kit = secondWithDelegate();
    if (!kit)
        return false;
    LumoWBInner::report(kit, [code](LumoWBDelegate* d) { d->wbUploadImageResultWithCode(code); });
    return true;
}

bool whiteboardPageReport(int curPage, int totalPage)
{
    return kitInUse().toDelegate(
        [curPage, totalPage](auto* d) { d->wbUpdatePageInfoWithCurPage(curPage, totalPage); });
}

void repeatWhiteboardDestroy()
{
    // Only the first generation is left out: with no kit at all the notice is still posted, so it
    // can be repeated after the kit has gone.
    if (kitInUse().generation() == 1)
        return;
    LumoWBNotificationCenter::defaultCenter()->postNotificationName(QLatin1String(LumoWB_NOTI_DESTROY_COMPLETED));
}

bool whiteboardDrawAsMember(const std::string& userId, const QString& nickname, const QVector<QPointF>& points)
{
    Canvas* c = runningCanvas();
    if (!c || points.isEmpty())
        return false;
    auto s = std::make_shared<LumoWBInner::Stroke>();
    s->tool = 1;
    s->color = c->colorAt(5);
    s->width = Canvas::widthAt(1);
    s->points = points;
    s->author = QString::fromStdString(userId);
    s->authorName = nickname;
    // Rectangles of single points are null and drop out of a union: the
    // polygon's bounding rectangle covers them all.
    const QRectF bounds = QPolygonF(points).boundingRect();
    // Widened by a full stroke width on each side: points from (10, 10) to (50, 30) at width 4
    // give (6, 6) to (54, 34), and a single point gets an 8 by 8 area.
    s->bounds = bounds.adjusted(-s->width, -s->width, s->width, s->width);
    c->addStroke(s);
    return true;
}

bool whiteboardAskDns(const QString& domain)
{
    // s_mutex is not held here: the callback takes it, and a delegate that answers at once would
    // otherwise block on it for good.
    return kitInUse().toDelegate([domain](auto* d) {
        d->getHttpDnsWithDomain(domain, [](const QStringList& addresses, const QString& answered) {
            QMutexLocker lock(&s_mutex);
            web().dnsAnswers.append(DnsAnswer{addresses, answered});
        });
    });
}

QList<DnsAnswer> whiteboardDnsAnswers()
{
    QMutexLocker lock(&s_mutex);
    // Returns a copy; answers pile up in order of arrival until a reset.
    return web().dnsAnswers;
}

bool whiteboardAskToken(const LumoWBImGroupObject& group)
{
    LumoWB* kit = secondWithDelegate();
    if (!kit)
        return false;
    LumoWBInner::report(kit, [group](LumoWBDelegate* d) {
        d->wbIMTokenRefreshWithGroupInfo(group, [](const QVariantMap& answer) {
            QMutexLocker lock(&s_mutex);
            web().tokenAnswers.append(answer);
        });
    });
    return true;
}

QList<QVariantMap> whiteboardTokenAnswers()
{
    QMutexLocker lock(&s_mutex);
    return web().tokenAnswers;
}

void setDnsRecord(const QString& domain, const DNSInfo& record)
{
    QMutexLocker lock(&s_mutex);
    web().dns.insert(domain, QByteArray(reinterpret_cast<const char*>(&record), sizeof(DNSInfo)));
}

void setGroupToken(const QString& token, qint64 createTime, qint64 expiration)
{
    QMutexLocker lock(&s_mutex);
    // An empty token or a zero time brings the default for that part back.
    web().token = token;
    web().createTime = createTime;
    web().expiration = expiration;
}

} // namespace ZelSim
