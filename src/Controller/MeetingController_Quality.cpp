// Quality reports: answers to the quality queries of other clients.
#include "MeetingController.h"

#include "Controller/QosReportScheduler.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include "CGlobal.h"

#include <json/json.h>

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QPointer>

namespace {

// Works for any type that has the seven members read here, so the local camera, each remote user
// and both kinds of share get the same keys. Existing keys of obj, such as an "id" set before the
// call, stay as they are.
template <typename Stats>
void putStreamFigures(Json::Value& obj, const Stats& s)
{
    obj["abr"] = Json::Int(s.audioBitrate);
    obj["vbr"] = Json::Int(s.videoBitrate);
    obj["avl"] = Json::Int(s.audioLevel);
    obj["lr"] = Json::Int(s.finalLoss);
    obj["vw"] = Json::Int(s.width);
    obj["vh"] = Json::Int(s.height);
    obj["vfps"] = Json::Int(s.frameRate);
}

} // namespace

// Creates the scheduler on first use, with the controller as parent. The check takes no lock, so
// calls must come from one thread; reportRTCStatistic reaches it from its queued call.
QosReportScheduler* MeetingController::GetQosReportScheduler()
{
    if (!m_pQosReportScheduler)
        m_pQosReportScheduler = new QosReportScheduler(this);
    return m_pQosReportScheduler;
}

void MeetingController::reportRTCStatistic(const std::string& command, const std::string& group,
                                           const std::string& sender)
{
    Q_UNUSED(command)
    // Called on the assistant's thread: the reports are made on the main
    // thread, where the statistics are written.
    QPointer<MeetingController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, group, sender] {
            // The call is queued, so the controller may be gone by the time it runs.
            if (!self)
                return;
            const int iTimes = CGlobal::Instance().GetSignalSysCfgQosReportTimes();
            qInfo() << "reportRTCStatistic times:" << iTimes;
            // The sender of the query comes first here, ahead of the group: the reverse of this
            // method's own parameters.
            self->GetQosReportScheduler()->StartReports(sender, group, iTimes);
        },
        Qt::QueuedConnection);
}

void MeetingController::generateQosJS(std::string& strOut, const std::string&, const std::string&,
                                      const std::string& strTo)
{
    QGlobalData& hub = QGlobalData::Instance();
    const stQosStatistic& q = hub.m_stQosStatistic;
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // Without a local video tile the id is empty, and the report is still built.
    const std::string strSelf = local ? local->GetUserID() : std::string();

    Json::Value g(Json::objectValue);
    // The clock is held as text: "2.5" becomes 2500, and text that is no number becomes 0.
    g["cf"] = Json::Int(QString::fromStdString(q.strCpuClock).toFloat() * 1000.0f);
    g["cc"] = q.iCpuCores;
    g["cu"] = q.iCpuSelfUsage;
    g["cl"] = std::max(0, q.iCpuTotalUsage);
    g["ma"] = q.iMemTotal;
    g["mu"] = q.iMemSelf;
    // Memory used by everything else: 8000 in use with 500 of our own gives 7500. A negative
    // difference is reported as 0.
    g["ml"] = std::max(0, q.iMemSysUsed - q.iMemSelf);
    g["bwu"] = q.stNet.upBandwidth;
    g["bwd"] = q.stNet.downBandwidth;
    g["lru"] = q.stNet.upLossRate;
    g["lrd"] = q.stNet.downLossRate;
    g["d"] = q.stNet.rtt;
    g["nt"] = q.stNet.netType;

    Json::Value mus(Json::objectValue);
    mus["id"] = strSelf;
    putStreamFigures(mus, q.stLocalMain);

    Json::Value mds(Json::arrayValue);
    {
        // Held over the whole loop, because each entry is looked up in the tile map.
        QMutexLocker lock(&hub.m_mutexData);
        const auto& tiles = hub.GetUserVideoMap();
        for (const auto& entry : q.mapRemoteByUser) {
            // Figures can remain for a user without a tile; such entries are left out.
            if (entry.first.empty() || tiles.find(entry.first) == tiles.end())
                continue;
            Json::Value user(Json::objectValue);
            user["id"] = entry.first;
            putStreamFigures(user, entry.second);
            // Newest first: the monitor reads the array in reverse map order.
            Json::Value reordered(Json::arrayValue);
            reordered.append(user);
            for (const Json::Value& v : mds)
                reordered.append(v);
            mds.swap(reordered);
        }
    }

    // Stays an empty object when nobody shares. Otherwise "u" is true for our own share and false
    // for one we receive, and "id" is the local user in both cases.
    Json::Value ss(Json::objectValue);
    if (hub.IsSelfShare()) {
        ss["id"] = strSelf;
        ss["u"] = true;
        putStreamFigures(ss, q.stLocalSub);
    } else if (CGlobal::Instance().IsOtherShareScreen()) {
        ss["id"] = strSelf;
        ss["u"] = false;
        putStreamFigures(ss, q.stRemoteSub);
    }

    Json::Value ctx(Json::objectValue);
    ctx["g"] = g;
    ctx["mus"] = mus;
    ctx["mds"] = mds;
    ctx["ss"] = ss;

    Json::Value root(Json::objectValue);
    root["identifier"] = "meeting.quality.report";
    root["from"] = strSelf;
    root["to"] = strTo;
    root["msgId"] = QGlobalFunc::randomString(10).toStdString();
    root["msgTime"] = Json::Int64(QDateTime::currentMSecsSinceEpoch());
    root["msgCtx"] = ctx;

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    strOut = Json::writeString(builder, root);
}
