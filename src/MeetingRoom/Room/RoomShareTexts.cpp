/*
 * Builds the sentences of the share toasts by putting nicknames into fixed Chinese patterns, the
 * pattern chosen by the acting role or the lParam of the opening. No state is kept between calls.
 */
#include "MeetingRoom/Room/RoomShareTexts.h"

#include <QCoreApplication>

namespace RoomShareTexts {

namespace {
// The Chinese text is itself the lookup key in the MeetingRoomDialog context, so rewording a
// pattern also parts it from its translation.
QString tr(const char* text) { return QCoreApplication::translate("MeetingRoomDialog", text); }
} // namespace

QString opened(const QString& qstrSharer, uintptr_t lParam)
{
    switch (lParam) {
    case 1:
        return QStringLiteral("%1 发起新的共享").arg(qstrSharer);
    case 2:
        return QStringLiteral("%1 发起新的共享，您的共享已被结束").arg(qstrSharer);
    default:
        return tr("%1 开启共享").arg(qstrSharer);
    }
}

QString closed(const QString& qstrSharer) { return tr("%1 结束共享").arg(qstrSharer); }

QString boardClosed(int iActingRole, const QString& qstrActing, const QString& qstrOwner)
{
    switch (iActingRole) {
    case 1:
        // Both names go into one arg call, so a nickname that contains "%2" is not filled in again
        // by the second name.
        return tr("主持人 %1 结束 %2 的白板共享").arg(qstrActing, qstrOwner);
    case 2:
        return tr("管理员 %1 结束 %2 的白板共享").arg(qstrActing, qstrOwner);
    default:
        return tr("%1 结束 %2 的白板共享").arg(qstrActing, qstrOwner);
    }
}

QString adminClosed(int iActingRole, const QString& qstrSharer)
{
    switch (iActingRole) {
    case 1:
        return tr("主持人结束 %1 的共享").arg(qstrSharer);
    case 2:
        return tr("管理员结束 %1 的共享").arg(qstrSharer);
    default:
        // Other roles, 0 included, read as the sharer's own ending.
        return closed(qstrSharer);
    }
}

QString ownShareEnded(int iRole, bool bWindow)
{
    switch (iRole) {
    case 0:
        return bWindow ? tr("我 结束共享 ") : tr("我 结束共享");
    case 1:
        return tr("主持人结束您的共享");
    case 2:
        return tr("管理员结束您的共享");
    default:
        return QString();
    }
}

} // namespace RoomShareTexts
