// What the library hands the meeting room about invitations: the JSON of the
// seven chat-invitation signals (which become placeholder tiles) and the
// texts that go into the invitation link (the theme, names, the password).
// The first byte picks the signal; the rest is the text.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalData.h"
#include "ZelChatUnJoinPerson.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QNetworkProxy>
#include <iterator>
#include <QUrl>

namespace {

MeetingRoomDialog* g_room = nullptr;

using Signal = void (SDKSignal::*)(QString);
const Signal kSignals[] = {&SDKSignal::sigZelChatInviteJoinBroadcast, &SDKSignal::sigZelChatInViteJoinRep,
                           &SDKSignal::sigZelChatJoined,              &SDKSignal::sigZelChatCallTimeout,
                           &SDKSignal::sigZelChatCallCancel,          &SDKSignal::sigZelChatCallReject,
                           &SDKSignal::sigZelChatDelUnjoin};

void checkUrlEncoding(const QByteArray& text)
{
    const QString encoded = MeetingRoomDialog::UrlEncode(text.toStdString());
    for (const QChar c : encoded)
        FUZZ_CHECK(c.unicode() < 128
                   && (c.isLetterOrNumber() || QStringLiteral("-._~%").contains(c)));
    // Reads back as the text, invalid sequences replaced; a zero byte is a
    // character like any other (Qt's fromUtf8 of a whole array stops there).
    FUZZ_CHECK(QUrl::fromPercentEncoding(encoded.toLatin1()) == QString::fromUtf8(text.constData(), text.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    // Head images of contacts are fetched from addresses of the input: never off this machine.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(16);
    CGlobal::m_startType = 1;
    CGlobal::Instance().m_bIsZelChatMeeting = true;
    QGlobalData::Instance();
    FuzzHub::stopWorkerAtExit();
    g_room = new MeetingRoomDialog(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t which = in.byte();
    const QByteArray text = in.rest();
    if (which >= std::size(kSignals)) {
        checkUrlEncoding(text);
        return 0;
    }
    // Emitted on the main thread: the room's reactions run at once.
    emit(SDKSignal::Get()->*kSignals[which])(QString::fromUtf8(text));

    QGlobalData& hub = QGlobalData::Instance();
    for (const tagZelChatUnJoinPerson* person : hub.m_vecZelChatUnJoin) {
        // Every contact who has not joined has its placeholder, with the name as plain text.
        CVideoCtrl* tile = hub.GetVideoCtrPtrByUserID("unjoined_" + person->qstrOpenID.toStdString());
        FUZZ_CHECK(tile && tile == person->pVideoCtrl);
        FUZZ_CHECK(tile->GetNickName() == QString::fromStdString(person->qstrName.toStdString()));
        FUZZ_CHECK(tile->GetRole() == 3);
    }
    return 0;
}
