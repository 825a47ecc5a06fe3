// Invited chat contacts: the contacts called into a chat-application meeting
// who have not joined yet, kept from the library's JSON messages, their
// avatars, the search over them and the re-call and withdraw requests.
#include "QGlobalData.h"

#include "Common/OutsideText.h"
#include "Common/JsonText.h"
#include "Common/LogMask.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalFunc.h"
#include "ZelChatUnJoinPerson.h"

#include "CGlobal.h"
#include "ZelSignalHelper.h"

#include <json/json.h>

#include <QColor>
#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Redraw of the list once the avatars stop arriving.
constexpr int kUnJoinRefreshDelayMs = 2000;

// Text that parses to JSON null counts as a failure too, so after true the caller holds a real
// value, though it may still be of the wrong type or empty. The text is logged masked, and after
// false the root must not be used.
bool parseJsonText(const QString& qstrJson, Json::Value& root, const char* errorText)
{
    if (!JsonText::parse(JsonText::Kind::ChatApp, qstrJson, root) || root.isNull()) {
        qDebug().noquote() << errorText << LogMask::maskText(qstrJson);
        return false;
    }
    return true;
}

QString stringOf(const Json::Value& obj, const char* key)
{
    // The const reference matters: const lookup gives a null value for a missing key, while the
    // non-const one would insert the key. The value must be an object, which callers check first.
    const Json::Value& v = obj[key];
    return v.isString() ? QString::fromStdString(v.asString()) : QString();
}

// The first key present wins; a present key with a non-string value gives "".
QString stringOf(const Json::Value& obj, const char* key, const char* altKey)
{
    if (!altKey || obj.isMember(key))
        return stringOf(obj, key);
    return stringOf(obj, altKey);
}

// Anything but an integer gives 0, so a status sent as the text "3" reads as 0, just like a
// missing one.
int statusOf(const Json::Value& obj)
{
    const Json::Value& v = obj["status"];
    return v.isInt() ? v.asInt() : 0;
}

QString openIdOf(const Json::Value& root)
{
    return root.isObject() ? stringOf(root, "zel_open_id") : QString();
}

// Both sizes start from the full picture, so the 80-pixel head is not made from the 32-pixel one.
// The outputs must be other objects than the input.
void makeHeads(const QImage& picture, QImage& small, QImage& big)
{
    small = picture;
    QGlobalFunc::GetHeadImage(32, 32, small, QColor(QStringLiteral("#FFFFFF")));
    big = picture;
    QGlobalFunc::GetHeadImage(80, 80, big, QColor(QStringLiteral("#E6E6E6")));
}

} // namespace

// Meant to run once per hub: a second call would connect everything again, and each signal would
// then run its handler twice.
void QGlobalData::InitZelChatUnJoin()
{
    connect(this, &QGlobalData::sigZelChatSearchUnJoinListByText, this,
            [this](QString qstrText) { SearchZelChatUnJoinListByText(qstrText); });
    m_netAccessUnJoin.whenBuilt([this](QNetworkAccessManager& access) {
        connect(&access, &QNetworkAccessManager::finished, this, &QGlobalData::onUnJoinAvatarReplyFinished);
    });
    connect(this, &QGlobalData::sigZelChatReCallUnJoinPerson, this, &QGlobalData::onZelChatReCallUnJoinPerson);
    connect(this, &QGlobalData::sigZelChatRemoveUnJoinPerson, this, &QGlobalData::onZelChatRemoveUnJoinPerson);
}

// Pointers handed out by GetUnJoinPerson are dead after this. Search results and pending avatar
// replies hold open IDs instead, so they simply find no record. No list update is emitted here.
void QGlobalData::ClearZelChatUnJoin()
{
    qDeleteAll(m_vecZelChatUnJoin);
    m_vecZelChatUnJoin.clear();
}

tagZelChatUnJoinPerson* QGlobalData::GetUnJoinPerson(const QString& qstrOpenID)
{
    for (tagZelChatUnJoinPerson* p : qAsConst(m_vecZelChatUnJoin)) {
        if (p->qstrOpenID == qstrOpenID)
            return p;
    }
    return nullptr;
}

// Takes ownership on every path: the record is either appended to the list or deleted, so the
// caller must not touch it afterwards.
void QGlobalData::AddZelChatUnJoinPerson(tagZelChatUnJoinPerson* pPerson)
{
    if (!pPerson)
        return;
    // Copied first, because the record may already be deleted when the avatar request below needs
    // them.
    const QString qstrOpenID = pPerson->qstrOpenID;
    const QString qstrAvatarUrl = pPerson->qstrAvatarUrl;
    if (tagZelChatUnJoinPerson* pOld = GetUnJoinPerson(qstrOpenID)) {
        // The listed record is updated in place, so pointers to it stay valid; its name, images
        // and tile are kept.
        pOld->iStatus = pPerson->iStatus;
        pOld->qstrAvatarUrl = pPerson->qstrAvatarUrl;
        delete pPerson;
    } else if (GetVideoCtrlPtrByOpenID(qstrOpenID.toStdString())) {
        // Already in the meeting.
        delete pPerson;
        return;
    } else {
        m_vecZelChatUnJoin.append(pPerson);
    }
    // The reply is tied to the open ID and not to the record, which may be deleted before the
    // download ends.
    QGlobalFunc::FetchHeadImage(m_netAccessUnJoin.manager(), qstrAvatarUrl, "invited contact", this,
                                [this, qstrOpenID](QNetworkReply* pReply) { m_mapZelChatNetReply.insert(pReply, qstrOpenID); });
}

void QGlobalData::DelZelChatUnJoinPerson(tagZelChatUnJoinPerson*) {}

std::string QGlobalData::GetInviteJsString(const tagZelChatUnJoinPerson* pPerson, bool bArray)
{
    // Starting from an object makes a null person come out as {} or [{}] instead of null.
    Json::Value item(Json::objectValue);
    if (pPerson) {
        item["zel_name"] = pPerson->qstrName.toStdString();
        item["zel_avatar_url"] = pPerson->qstrAvatarUrl.toStdString();
        item["zel_open_id"] = pPerson->qstrOpenID.toStdString();
    }
    Json::Value root = item;
    if (bArray) {
        root = Json::Value(Json::arrayValue);
        root.append(item);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root);
}

// ---- Contact arrays ----

namespace {

// List input may use the alternative key names and starts as calling; Broadcast input has neither
// and keeps the record's initial status.
enum class ContactSource { Broadcast, List };

} // namespace

// As List, {"openId":"a1","name":"Ann"} becomes a calling contact a1 named Ann. Input that is not
// an array adds nothing, and the callers still report success.
static void readContacts(QGlobalData& hub, const Json::Value& root, ContactSource source)
{
    if (!root.isArray())
        return;
    const bool bList = source == ContactSource::List;
    const QByteArray ownOpenID = QByteArray::fromStdString(CGlobal::Instance().m_strZelChatOpenID);
    for (const Json::Value& item : root) {
        if (!item.isObject() || item.empty())
            continue;
        auto* pPerson = new tagZelChatUnJoinPerson;
        if (bList)
            pPerson->iStatus = ZELCHAT_STATUS_CALLING;
        pPerson->qstrAvatarUrl = stringOf(item, "zel_avatar_url", bList ? "avatarUrl" : nullptr);
        pPerson->qstrName = OutsideText::boundName(stringOf(item, "zel_name", bList ? "name" : nullptr), "invited contact");
        pPerson->qstrOpenID = stringOf(item, "zel_open_id", bList ? "openId" : nullptr);
        pPerson->qstrCustomerID = stringOf(item, "customer_id");
        // A status in the message overrides the calling default, even when it is not an integer
        // and so reads as 0.
        if (item.isMember("status"))
            pPerson->iStatus = statusOf(item);
        pPerson->qstrNamePinYin = QGlobalData::FindChinesePinYin(pPerson->qstrName.trimmed());
        // The user's own entry is dropped. It has not been handed to the hub yet, so it has to be
        // freed here.
        if (pPerson->qstrOpenID.toUtf8() == ownOpenID) {
            delete pPerson;
            continue;
        }
        hub.AddZelChatUnJoinPerson(pPerson);
    }
}

bool QGlobalData::parseZelChatInviteJoinBroadcast(const QString& qstrJson)
{
    Json::Value root;
    if (!parseJsonText(qstrJson, root, "parseZelChatInviteJoinBroadcast error, qstrJson:"))
        return false;
    readContacts(*this, root, ContactSource::Broadcast);
    // Sent once after the whole array, so listeners refresh once and not per contact.
    emit sigZelChatUnJoinListUpdate();
    return true;
}

// Merges into the present list: contacts missing from the message stay listed.
bool QGlobalData::parseZelChatUnJoinList(const QString& qstrJson)
{
    Json::Value root;
    if (!parseJsonText(qstrJson, root, "parseZelChatUnJoinList error, qstrJson:"))
        return false;
    readContacts(*this, root, ContactSource::List);
    emit sigZelChatUnJoinListUpdate();
    return true;
}

bool QGlobalData::parseZelChatInviteJoinResp(const QString& qstrJson)
{
    Json::Value root;
    if (!parseJsonText(qstrJson, root, "parseZelChatInviteJoinResp error, qstrJson:"))
        return false;
    qDebug().noquote() << "[APP]qstrJson:" << LogMask::maskText(qstrJson);
    // Entries without a status come in as calling, so a listed contact that had timed out goes
    // back to calling through the update branch of AddZelChatUnJoinPerson.
    readContacts(*this, root, ContactSource::List);
    emit sigZelChatUnJoinListUpdate();
    return true;
}

// ---- Removal ----

static bool removeUnJoined(QGlobalData& hub, const QString& qstrJson, const char* errorText)
{
    Json::Value root;
    if (!parseJsonText(qstrJson, root, errorText))
        return false;
    // The object test has to come first, since isMember may only be asked of an object or null.
    if (root.isObject() && root.isMember("zel_open_id")) {
        const QString qstrOpenID = openIdOf(root);
        if (tagZelChatUnJoinPerson* pPerson = hub.GetUnJoinPerson(qstrOpenID)) {
            if (pPerson->pVideoCtrl) {
                // Copied out before the calls below take the tile away, because both need the ID.
                const std::string strUserID = pPerson->pVideoCtrl->GetUserID();
                QtVideoHelper::DelOnePerson(strUserID);
                hub.DeleteVideoCtrlByUserID(strUserID);
            }
            // Unlisted before the delete, so the list never holds a freed pointer.
            hub.m_vecZelChatUnJoin.removeOne(pPerson);
            delete pPerson;
        }
    }
    // Goes out even when no contact matched; false is returned only for text that failed to parse.
    emit hub.sigZelChatUnJoinListUpdate();
    return true;
}

// Joining and withdrawal end the same way: the record goes, along with any tile attached to it.
bool QGlobalData::parseZelChatJoined(const QString& qstrJson)
{
    return removeUnJoined(*this, qstrJson, "parseZelChatJoined error, qstrJson:");
}

bool QGlobalData::parseZelChatDelUnJoined(const QString& qstrJson)
{
    return removeUnJoined(*this, qstrJson, "parseZelChatDelUnJoined error, qstrJson:");
}

// ---- Call outcomes ----

static bool setUnJoinedStatus(QGlobalData& hub, const QString& qstrJson, const char* errorText, int iStatus)
{
    Json::Value root;
    if (!parseJsonText(qstrJson, root, errorText))
        return false;
    if (root.isObject() && root.isMember("zel_open_id")) {
        // The contact stays listed with its new status and can be called again; an unknown open ID
        // changes nothing.
        if (tagZelChatUnJoinPerson* pPerson = hub.GetUnJoinPerson(openIdOf(root)))
            pPerson->iStatus = iStatus;
    }
    emit hub.sigZelChatUnJoinListUpdate();
    return true;
}

bool QGlobalData::parseZelChatCallCancel(const QString& qstrJson)
{
    return setUnJoinedStatus(*this, qstrJson, "parseZelChatCallCancel error, qstrJson:", ZELCHAT_STATUS_CANCELLED);
}

bool QGlobalData::parseZelChatCallTimeout(const QString& qstrJson)
{
    return setUnJoinedStatus(*this, qstrJson, "parseZelChatCallTimeout error, qstrJson:", ZELCHAT_STATUS_TIMEOUT);
}

bool QGlobalData::parseZelChatCallReject(const QString& qstrJson)
{
    return setUnJoinedStatus(*this, qstrJson, "parseZelChatCallReject error, qstrJson:", ZELCHAT_STATUS_REJECTED);
}

// ---- Search ----

bool QGlobalData::IsSearchZelChatUnJoinList() const
{
    return m_bSearchZelChatUnJoinList;
}

// Counts the whole list, also while a search is narrowing it.
int QGlobalData::GetZelChatUnjoinNum() const
{
    return m_vecZelChatUnJoin.size();
}

// Matches any part of the name or its pinyin, ignoring case: "Zha" finds a contact with pinyin
// "zhangsan". The result is a snapshot of open IDs, so contacts added later appear only after
// another search.
void QGlobalData::SearchZelChatUnJoinListByText(const QString& qstrText)
{
    const QString qstrUpper = qstrText.toUpper();
    m_vecSearchZelChatUnJoin.clear();
    // Empty text ends the search. Blanks are not trimmed, so a single space still counts as a
    // search.
    m_bSearchZelChatUnJoinList = !qstrUpper.isEmpty();
    if (m_bSearchZelChatUnJoinList) {
        for (const tagZelChatUnJoinPerson* p : qAsConst(m_vecZelChatUnJoin)) {
            if (p->qstrName.toUpper().contains(qstrUpper) || p->qstrNamePinYin.toUpper().contains(qstrUpper))
                m_vecSearchZelChatUnJoin.append(p->qstrOpenID);
        }
    }
    emit sigZelChatUnJoinListUpdate();
}

// ---- Avatars ----

void QGlobalData::onUnJoinAvatarReplyFinished(QNetworkReply* pReply)
{
    if (!pReply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below and every return
    // path frees it.
    pReply->deleteLater();
    const auto it = m_mapZelChatNetReply.find(pReply);
    if (it == m_mapZelChatNetReply.end()) {
        qDebug() << "iter == m_mapZelChatNetReply.end()";
        return;
    }
    const QString qstrOpenID = it.value();
    // Erased before the error check so that failed downloads leave no entry behind; the ID was
    // copied because erasing invalidates the iterator.
    m_mapZelChatNetReply.erase(it);
    if (pReply->error() != QNetworkReply::NoError) {
        qDebug() << "pReply->error() != QNetworkReply::NoError openID:" << qstrOpenID;
        return;
    }

    const QImage picture = QGlobalFunc::ReadHeadImage(pReply);
    // Looked up afresh, as the contact may have left the list during the download.
    tagZelChatUnJoinPerson* pPerson = GetUnJoinPerson(qstrOpenID);
    if (pPerson) {
        makeHeads(picture, pPerson->imgHeadSmall, pPerson->imgHeadBig);
        if (pPerson->pVideoCtrl) {
            pPerson->pVideoCtrl->SetHeadImgSmall(pPerson->imgHeadSmall);
            pPerson->pVideoCtrl->SetHeadImgBig(pPerson->imgHeadBig);
        }
    }
    qDebug() << "openID:" << qstrOpenID << ", bFind:" << (pPerson ? "true" : "false");
    // A contact who joined meanwhile has no record any more but may have a tile in the meeting,
    // which then gets the picture directly.
    if (!pPerson) {
        if (CVideoCtrl* pTile = GetVideoCtrlPtrByOpenID(qstrOpenID.toStdString())) {
            qDebug() << "set VideoCtrl head img userName:" << pTile->GetNickName();
            QImage small;
            QImage big;
            makeHeads(picture, small, big);
            pTile->SetHeadImgSmall(small);
            pTile->SetHeadImgBig(big);
        }
    }

    if (!m_pUnJoinRefreshTimer) {
        m_pUnJoinRefreshTimer = new QTimer(this);
        m_pUnJoinRefreshTimer->setSingleShot(true);
        connect(m_pUnJoinRefreshTimer, &QTimer::timeout, this, &QGlobalData::sigZelChatUnJoinListUpdate);
    }
    // Each reply restarts the wait: avatars arriving at 0, 1.5 and 3 seconds cause one redraw at 5
    // seconds.
    m_pUnJoinRefreshTimer->start(kUnJoinRefreshDelayMs);
}

// ---- Re-call and withdraw, from the attendee panel ----

void QGlobalData::onZelChatReCallUnJoinPerson(ST_ZelChatUnJoinPerson* pPerson, bool bReCall)
{
    // The record may have been removed while the request was on its way.
    if (!pPerson || !m_vecZelChatUnJoin.contains(pPerson)) {
        qWarning() << "onZelChatReCallUnJoinPerson: contact no longer listed";
        return;
    }
    // A re-call sends the contact as a one-element array, a withdrawal just the open ID. The list
    // itself is not changed here; that happens when the library's messages are parsed.
    if (bReCall)
        CZelSignalHelper::GetInstance()->ZelchatInviteJoin(GetInviteJsString(pPerson, true));
    else
        CZelSignalHelper::GetInstance()->ZelChatDelUnJoined(pPerson->qstrOpenID.toUtf8().toStdString());
}

void QGlobalData::onZelChatRemoveUnJoinPerson(ST_ZelChatUnJoinPerson* pPerson)
{
    onZelChatReCallUnJoinPerson(pPerson, false);
}
