// What applications and check-in take from outside: the check-in texts of
// the library's signals (read alone and handed to the check-in dialog) and
// application records (the room's rows of the application list).
// First byte: 0 attendee text, 1 list text, 2 the dialog (next byte picks
// the signal, the rest is the text), else application records: groups of
// four bytes (operation, user, kind, request) over one list.
#include "FuzzSupport.h"

#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Attendees/CheckInText.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"
#include "QGlobalData.h"
#include "SDKSignal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <set>
#include <utility>

// Checks the check-in and application code against rules that must hold for any bytes, with the
// first byte choosing one of four checks. The two text checks call the parsers directly and keep
// nothing between inputs. The dialog check sends text through the SDK signals into one dialog that
// lives as long as the process, so its rows carry over from input to input. The application check
// starts with an empty list each time and compares it, after each operation, with a small model of
// its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    QGlobalData::Instance();
    return 0;
}

namespace {
void checkAttendee(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    tagCheckInItem item;
    // A marker value: a refused text must leave the caller's item as it was, and add no notes.
    item.qstrUuid = QStringLiteral("unchanged");
    QStringList notes;
    const bool ok = CheckInText::readAttendee(text, item, true, &notes);
    if (!ok) {
        FUZZ_CHECK(item.qstrUuid == QStringLiteral("unchanged"));
        FUZZ_CHECK(notes.isEmpty());
    }
    // A time shown is a time of day.
    FUZZ_CHECK(item.qstrTime.isEmpty() || item.qstrTime.size() == 8);
    // A contact written as text never reaches the log.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // A contact that is not a JSON string, a number say, comes out empty here.
    const QString contact = doc.isObject() ? doc.object().value(QStringLiteral("contact")).toString() : QString();
    // A contact found twice may stand in another field that the log may show, so only a single
    // occurrence is tested.
    if (FuzzSupport::traceableSecret(contact, QString()) && text.count(contact) == 1)
        FUZZ_CHECK(!CheckInText::forLog(text).contains(contact));
}

void checkList(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    CheckInText::List list;
    const bool ok = CheckInText::readList(text, list);
    if (!ok)
        FUZZ_CHECK(list.rows.empty() && !list.creator && !list.code);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // A missing or non-array sign_list counts as empty, so no row may come of it; entries may be
    // dropped, but none invented.
    if (doc.isObject())
        FUZZ_CHECK(int(list.rows.size()) <= doc.object().value(QStringLiteral("sign_list")).toArray().size());
    for (const tagCheckInItem& row : list.rows)
        FUZZ_CHECK(row.qstrTime.isEmpty() || row.qstrTime.size() == 8);
}

void checkDialog(FuzzSupport::Input& in)
{
    static MeetingRoomCheckInDialog* dialog = new MeetingRoomCheckInDialog(nullptr);
    const int which = in.byte() % 6;
    const QString text = QString::fromUtf8(in.rest());
    SDKSignal* sdk = SDKSignal::Get();
    // Rows of earlier inputs are still there, so the checks below compare with this count, not
    // with zero.
    const int before = dialog->list()->count();
    switch (which) {
    case 0: emit sdk->sigLaunchSignIn(text); break;
    case 1: emit sdk->sigSignInListBroadcast(text); break;
    case 2: emit sdk->sigSignInUpdateResp(text); break;
    case 3: emit sdk->sigSignInUpdateBroadcast(text); break;
    case 4: emit sdk->sigSignInUpdateEventBroadcast(text); break;
    default: dialog->onFinishBroadcast(nullptr); break;
    }
    MeetingRoomCheckInList* list = dialog->list();
    // An update concerns one attendee: it changes a known row or adds one.
    if (which >= 2 && which <= 4)
        FUZZ_CHECK(list->count() == before || list->count() == before + 1);
    if (which == 5)
        FUZZ_CHECK(list->count() == 0);
    FUZZ_CHECK(dialog->titleLabel()->text() == QStringLiteral("签到") ||
               dialog->titleLabel()->text() == QStringLiteral("签到 (%1人)").arg(list->count()));
    list->resize(520, 371);
    list->grab();   // paints every visible row
    // Every row is one attendee of one kind.
    std::set<std::pair<QString, int>> keys;
    for (int i = 0; i < list->count(); ++i) {
        const tagCheckInItem* row = list->itemAt(i);
        if (!row->qstrUuid.isEmpty())
            FUZZ_CHECK(keys.insert({row->qstrUuid, row->iType}).second);
    }
    QCoreApplication::processEvents();
}

void checkApplications(FuzzSupport::Input& in)
{
    ApplyListWidget list;
    // The model holds one entry per user and kind: bytes 4, 9, 3, 18 add user 1, kind 2, request
    // r2, and repeating them must add no second row.
    std::set<std::pair<int, int>> pending;   // user, kind
    while (!in.atEnd()) {
        const uint8_t op = in.byte();
        const int user = in.byte() % 8;
        const int kind = int(in.byte() % 6) - 1;   // -1 and 4 are unknown kinds
        const std::string request = "r" + std::to_string(in.byte() % 16);
        tagApplyInfo info;
        info.strUserID = "u" + std::to_string(user);
        // The explicit length 4 keeps the NUL inside the name; without it the string would end at
        // "Li".
        info.strNickName = user % 2 ? "<b>名" + std::to_string(user) + "</b>" : std::string("Li\0x", 4);
        info.strReqID = request;
        info.iCustomerID = user * 1000;
        info.iApplyType = kind;
        switch (op % 4) {
        case 0:
            list.addApply(info);
            pending.insert({user, kind});
            break;
        case 1:
            // Removal goes by user and kind; the request may differ from the one added.
            list.updateApplyList(info);
            pending.erase({user, kind});
            break;
        // Several rows may share a request, so the model can't tell which one went; it is rebuilt
        // from the rows left.
        case 2: {
            const int before = list.getApplyCount();
            list.slotAgreeBtnClicked(request);
            FUZZ_CHECK(list.getApplyCount() == before || list.getApplyCount() == before - 1);
            pending.clear();
            for (DlgAttendeeApplyItem* row : list.items()) {
                const tagApplyInfo a = row->getApplyInfo();
                pending.insert({std::stoi(a.strUserID.substr(1)), a.iApplyType});
            }
            break;
        }
        default:
            // The search text is 0 to 4 characters long: operation 7 takes two, 15 an empty text.
            FUZZ_CHECK(list.searchApplyByText(QString::fromStdString(info.strNickName).left(op % 5)) <=
                       list.getApplyCount());
            break;
        }
        FUZZ_CHECK(list.getApplyCount() == int(pending.size()));
    }
    list.clearApplyList();
    FUZZ_CHECK(list.getApplyCount() == 0);
    // No event loop runs between inputs, so objects given to deleteLater would pile up without
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    switch (in.byte()) {
    case 0: checkAttendee(in.rest()); break;
    case 1: checkList(in.rest()); break;
    case 2: checkDialog(in); break;
    default: checkApplications(in); break;
    }
    return 0;
}
