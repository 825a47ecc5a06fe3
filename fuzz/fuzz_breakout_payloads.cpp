// The breakout panel fed with the library's breakout texts of any content:
// rights, settings, member lists, help lists, group changes, member places
// and removals, join data, countdowns, the end and help requests, in any
// order, with names of any length to decrypt. After
// each the group tree is painted and pressed where it painted a row; the
// panel must hold together and never point at rows a rebuild replaced.
#include "FuzzSupport.h"

#include "Common/ModalRunner.h"
#include "MeetingRoom/Breakout/BreakoutPayloads.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>
#include <string>

namespace {

MeetingRoomGroupDiscussionIn* g_pPanel = nullptr;

// The texts of the running groups, picked by a letter.
bool feedRunning(char kind, const QByteArray& text)
{
    const QString qjson = QString::fromUtf8(text);
    switch (kind) {
    case 'j': g_pPanel->OnGetGroupMeetingInfo(qjson); return true;
    case 'm': g_pPanel->OnGetMasterPlaceInfo(qjson); return true;
    case 'c': g_pPanel->OnStartTimerCutdown(qjson); return true;
    case 'e': g_pPanel->OnEndDiscuss(qjson); return true;
    case 'h': {
        QString qstrGroup, qstrName, qstrApply;
        // As the room: a request naming no group is dropped.
        if (g_pPanel->GetGroupInfoByJsParam(text.toStdString(), qstrGroup, qstrName, qstrApply) &&
            !qstrGroup.isEmpty())
            g_pPanel->AddGrpIDOfHelp(qstrGroup, qstrApply, QStringLiteral("u-fuzz"), QStringLiteral("u-local"));
        return true;
    }
    default: return false;
    }
}

void feed(unsigned kind, const QByteArray& text)
{
    if (feedRunning(char(kind), text))
        return;
    const std::string json = text.toStdString();
    const QString qjson = QString::fromUtf8(text);
    switch (kind % 10) {
    case 0: {
        CUSTOMER_GROUP_RIGHT right;
        right.qstrAuth = qjson.left(8);
        right.iDiscussStatus = text.size() % 4;
        right.iMaxGroups = int(text.size() % 7) - 1;
        g_pPanel->SetCustomerGroupRight(right);
        break;
    }
    case 1: g_pPanel->SetDiscussGroupSetting(json); break;
    case 2: g_pPanel->SyncDiscussGroupMember(json); break;
    case 3: g_pPanel->OnSyncAskHelpList(json); break;
    case 4: g_pPanel->AddDiscussGroup(qjson); break;
    case 5: g_pPanel->DeleteDiscussGroup(qjson); break;
    case 6: g_pPanel->ModifyDiscussGroupName(qjson); break;
    case 7: g_pPanel->OnSetMemberGroupStatus(qjson); break;
    case 8: g_pPanel->OnDeleteDiscussGroupMember(qjson); break;
    default: g_pPanel->OnStartDiscuss(json); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    // Boxes the row actions open are answered at once.
    ModalRunner::setAnswerer([](QDialog*) { return 0; });
    g_pPanel = new MeetingRoomGroupDiscussionIn;
    g_pPanel->show();
    return 0;
}

// Lines: the first character of each picks the message (a digit, or j join
// data, m main-meeting join data, c countdown, e end, h help request), the
// rest of the line is its text; a line "p" presses the tree where a row was
// painted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    GroupDiscussionPersonInfo* tree = g_pPanel->tree();
    while (!in.atEnd()) {
        const QByteArray line = in.until('\n');
        if (line.isEmpty())
            continue;
        if (line.at(0) == 'p') {
            const auto& rows = tree->paintedRows();
            if (!rows.empty()) {
                const QRect item = rows[size_t(line.size()) % rows.size()].row.rcItem;
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(type, item.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(tree, &event);
                }
            }
            continue;
        }
        feed(unsigned(uchar(line.at(0))), line.mid(1));
        tree->grab();
        // What was painted lies within the content and the view.
        for (const GroupDiscussionPersonInfo::PaintedRow& r : tree->paintedRows())
            FUZZ_CHECK(r.row.rcItem.top() < tree->height() + 48 && r.row.rcItem.bottom() >= -48);
        FUZZ_CHECK(tree->scrollOffset() >= 0);
        FUZZ_CHECK(tree->scrollOffset() <= std::max(0, tree->contentHeight() - tree->height()));
    }
    // Many inputs in one process: start the next from an empty tree.
    if (tree->groups().size() > 50)
        tree->clearData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
