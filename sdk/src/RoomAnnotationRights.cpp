// The whiteboard sharer's annotation rights: everybody, chosen members or
// nobody else may annotate. Each request sets the live meeting's mode and
// the helper's m_iCurEditControl, then the library announces the rights as
// sigCommentModiyRight.
#include "SDKSignal.h"
#include "ZelSignalHelper.h"
#include "ZelSimAnnotationRights.h"
#include "sim/Calls.h"
#include "sim/RoomMedia.h"
#include "sim/SimCore.h"
#include "sim/SimState.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ZelSimInternal;

namespace {

// The journal's arguments of one chosen member.
QVariantList boardUserArgs(const BoardUserInfo& member)
{
    return {QString::fromStdString(member.user_id), member.customer_id, QString::fromStdString(member.device_id),
            member.device_type};
}

// On the service thread: the mode is in force, the helper's copy follows on
// the main thread and the rights go out to the client.
void submitCommentMode(const Switch& sw, int mode, std::vector<std::string> members)
{
    if (failed(sw))
        return;
    SDKSignal* target = SDKSignal::Get();
    service().submit(sw, [target, mode, members = std::move(members)](SimState& s) {
        SimMeeting& m = s.meeting;
        const SimMember* self = m.local();
        if (!self) {
            qWarning() << "[SDK]annotation rights outside a meeting: nothing sent";
            return;
        }
        m.commentEditControl = mode;
        m.commentMembers = members;
        QJsonObject rights;
        rights.insert(QStringLiteral("current_edit_control"), mode);
        rights.insert(QStringLiteral("editor_name"), m.commentEditorName);
        rights.insert(QStringLiteral("en_board_edit"), m.commentBoardEdit);
        const QString json = QString::fromUtf8(QJsonDocument(rights).toJson(QJsonDocument::Compact));
        const QString sharer = QString::fromStdString(memberUserId(self->customer));
        service().callClient([target, json, sharer, mode] {
            emitCounted(target, [target, json, sharer, mode] {
                // The helper's plain value is the main thread's, like the signal's receivers.
                CZelSignalHelper::GetInstance()->m_iCurEditControl = mode;
                emit target->sigCommentModiyRight(json, sharer, true);
            });
        });
    });
}

} // namespace

void CZelSignalHelper::RequestAllowAllComments()
{
    submitCommentMode(journalAndCheck(QStringLiteral("CZelSignalHelper::RequestAllowAllComments")), 2, {});
}

void CZelSignalHelper::RequestForbidAllComments()
{
    submitCommentMode(journalAndCheck(QStringLiteral("CZelSignalHelper::RequestForbidAllComments")), 0, {});
}

void CZelSignalHelper::RequestSetPartComments(const std::vector<BoardUserInfo>& members)
{
    QVariantList args;
    std::vector<std::string> ids;
    for (const BoardUserInfo& member : members) {
        args << QVariant(boardUserArgs(member));
        ids.push_back(member.user_id);
    }
    submitCommentMode(journalAndCheck(QStringLiteral("CZelSignalHelper::RequestSetPartComments"), args), 1,
                      std::move(ids));
}

namespace ZelSim {

AnnotationRights annotationRights()
{
    return service().withState([](SimState& s) {
        AnnotationRights out;
        if (!s.meeting.active())
            return out;
        out.mode = s.meeting.commentEditControl;
        for (const std::string& id : s.meeting.commentMembers)
            out.members << QString::fromStdString(id);
        return out;
    });
}

bool setAnnotationMode(int mode)
{
    const bool joined = service().withState([mode](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.commentEditControl = mode;
        return true;
    });
    if (joined)
        CZelSignalHelper::GetInstance()->m_iCurEditControl = mode;
    return joined;
}

} // namespace ZelSim
