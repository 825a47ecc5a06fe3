// What the painted attendee list shows comes from the library's records and
// the chat application's contacts: names of any bytes, roles, identities and
// call states of any value. The list paints every page from them and takes
// presses anywhere; nothing it draws leaves the widget, no name runs long,
// a state outside the table shows neither text nor button, and no press
// names a record the hub no longer holds.
// Input: a viewer-role byte, a flag byte, an attendee count byte, per
// attendee a role, an identity, a device byte, a name length and the name;
// a contact count byte, per contact four status bytes, a name length and the
// name; then pairs of bytes where the user presses.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/AttendeeRowRules.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelChatUnJoinPerson.h"

#include <QMouseEvent>
#include <QObject>

#include <cstring>
#include <string>
#include <vector>

namespace {

void clearHub(QGlobalData& hub)
{
    hub.SetAttendeeSnapshot({});
    hub.CleanAllUserVideoMap();
    qDeleteAll(hub.m_vecZelChatUnJoin);
    hub.m_vecZelChatUnJoin.clear();
    hub.m_vecSearchZelChatUnJoin.clear();
    hub.m_bSearchZelChatUnJoinList = false;
}

void checkPainted(const AttendeeMyWidget& list)
{
    const QRect area = list.rect();
    FUZZ_CHECK(list.paintedRows().size() <= size_t(list.height() / AttendeeRowRules::kRowHeight + 2));
    for (const AttendeeMyWidget::PaintedRow& row : list.paintedRows()) {
        FUZZ_CHECK(row.name.size() <= AttendeeRowRules::kLongName + 4);
        for (const AttendeeMyWidget::PaintedButton& button : row.buttons)
            FUZZ_CHECK(button.rect.right() < area.width() + 1);
    }
    for (const AttendeeMyWidget::PaintedContact& contact : list.paintedContacts()) {
        const tagZelChatUnJoinPerson* person = QGlobalData::Instance().GetUnJoinPerson(contact.openId);
        FUZZ_CHECK(person);
        const bool known = !AttendeeRowRules::contactState(person->iStatus).text.isEmpty();
        if (!known)
            FUZZ_CHECK(contact.status.isEmpty() && contact.removeRect.isEmpty() && contact.recallRect.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    QGlobalData& hub = QGlobalData::Instance();
    FuzzHub::stopWorkerAtExit();
    hub.InitLocalVideoCtrl();
    hub.GetLocalVideoCtrlPtr()->SetUserId("local");
    // Every record a press names must be one the hub holds at that moment.
    static QObject context;
    QObject::connect(&hub, &QGlobalData::sigClickAttendeeMore, &context, [](CVideoCtrl* p) {
        FUZZ_CHECK(QGlobalData::Instance().IsLiveVideoCtrl(p));
    });
    QObject::connect(&hub, &QGlobalData::sigClickAttendeeMic, &context, [](CVideoCtrl* p, bool) {
        FUZZ_CHECK(QGlobalData::Instance().IsLiveVideoCtrl(p));
    });
    QObject::connect(&hub, &QGlobalData::sigClickAttendeeCamera, &context, [](CVideoCtrl* p, bool) {
        FUZZ_CHECK(QGlobalData::Instance().IsLiveVideoCtrl(p));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    FullCustomerInfo self = *local->GetFullCustomerInfo();
    self.role = in.byte() % 5;
    self.identity = 1;
    local->SetFullCustomerInfo(self);
    const uint8_t flags = in.byte();

    std::vector<CVideoCtrl*> order{local};
    const int count = in.byte() % 24;
    for (int i = 0; i < count; ++i) {
        const std::string id = "u" + std::to_string(i);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(id);
        FullCustomerInfo info;
        info.customer_id = 100 + i;
        info.device_id = id;
        info.role = int8_t(in.byte());
        info.identity = int8_t(in.byte());
        const uint8_t devices = in.byte();
        tile->SetFullCustomerInfo(info);
        tile->SetHasMic(devices & 1);
        tile->SetHasCamera(devices & 2);
        tile->SetOpenMic(devices & 4);
        tile->SetOpenCamera(devices & 8);
        tile->m_iFaceColor = int8_t(devices);
        tile->SetNickName(QString::fromUtf8(in.bytes(in.byte())));
        hub.AddVideoCtrl(id, tile);
        order.push_back(tile);
    }
    QGlobalData::AttendeeSnapshot snapshot;
    snapshot.vecAttendee = order;
    for (CVideoCtrl* tile : order)
        if (tile->IsOpenMic())
            snapshot.vecAttendeeOpenMic.push_back(tile);
    snapshot.bHasViewer = flags & 1;
    hub.SetAttendeeSnapshot(snapshot);

    const int contacts = in.byte() % 12;
    for (int i = 0; i < contacts; ++i) {
        auto* person = new tagZelChatUnJoinPerson;
        const QByteArray status = in.bytes(4);
        std::memcpy(&person->iStatus, status.constData(), size_t(qMin(4, status.size())));
        person->qstrOpenID = QStringLiteral("o%1").arg(i);
        person->qstrName = QString::fromUtf8(in.bytes(in.byte()));
        hub.m_vecZelChatUnJoin.append(person);
    }
    const QByteArray presses = in.rest();

    for (AttendeeMyWidget::Mode mode : {AttendeeMyWidget::AllAttendees, AttendeeMyWidget::MicOn,
                                        AttendeeMyWidget::UnJoined}) {
        AttendeeMyWidget list;
        if (mode == AttendeeMyWidget::MicOn)
            list.setAttendeeOpenMicList();
        else if (mode == AttendeeMyWidget::UnJoined)
            list.setZelChatUnJoinList();
        list.resize(320, 48 * 6 + (flags >> 4));
        list.setPopupIndent(flags & 2);
        list.slotUpdateAttendeeWidget();
        list.slotUpdateZelChatUnJoinList();
        list.grab();
        checkPainted(list);
        // A record leaves between the paint and the presses.
        if ((flags & 4) && count > 0)
            hub.DeleteVideoCtrlByUserID("u0");
        for (int i = 0; i + 1 < presses.size() && i < 64; i += 2) {
            const QPoint pt(uint8_t(presses[i]) * list.width() / 256, uint8_t(presses[i + 1]) * list.height() / 256);
            QMouseEvent press(QEvent::MouseButtonPress, pt, list.mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&list, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, pt, list.mapToGlobal(pt), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(&list, &release);
        }
        list.grab();
        checkPainted(list);
    }
    clearHub(hub);
    return 0;
}
