/*
 * Decides what a row of the attendee or contact list says and offers, without painting anything or
 * keeping state. Each result depends on the arguments and the installed translations, so a caller
 * that paints and one that hit-tests get the same answer for the same input. Names pass through
 * plainName before fitName measures them; tags and call states come from fixed tables of role,
 * identity and status numbers.
 */
#include "MeetingRoom/Attendees/AttendeeRowRules.h"

#include "ZelChatUnJoinPerson.h"

#include <QCoreApplication>
#include <QFontMetrics>

namespace AttendeeRowRules {

namespace {

// The context is fixed to AttendeeMyWidget, so translations of these texts must be filed under
// that class name.
QString rowText(const char* text)
{
    return QCoreApplication::translate("AttendeeMyWidget", text);
}

} // namespace

// The cut keeps 257 characters, one above kLongName, so fitName can still tell an overlong name
// from one of exactly 256. The replacement is one for one and leaves the length unchanged.
QString plainName(const QString& qstrName)
{
    // Control characters would draw as boxes or break the line.
    QString plain = qstrName.left(kLongName + 1);
    for (QChar& c : plain)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return plain;
}

bool isManagerRole(int iRole)
{
    return iRole == 1 || iRole == 2;
}

QString roleTag(int iRole, int iIdentity, bool bSelf, bool bHasViewer, bool bViewerIsManager)
{
    // The role is tested before the identity, so a host or administrator never gets the guest or
    // audience tag.
    if (iRole == 1)
        return bSelf ? rowText("(主持人，我)") : rowText("(主持人)");
    if (iRole == 2)
        return bSelf ? rowText("(管理员，我)") : rowText("(管理员)");
    if (bSelf)
        return rowText("(我)");
    if (bHasViewer && bViewerIsManager)
        return iIdentity == 1 ? rowText("(嘉宾)") : rowText("(观众)");
    return QString();
}

bool showsDevices(int iIdentity, bool bViewerIsManager)
{
    return !bViewerIsManager || iIdentity == 1;
}

FittedName fitName(const QString& qstrName, const QFontMetrics& fm, int iWidth)
{
    // An overlong name counts as one pixel too wide, which forces the cutting branch below.
    const QString plain = plainName(qstrName);
    // A name this long never fits a row: it is not measured whole.
    const int iFull = plain.size() > kLongName ? iWidth + 1 : fm.horizontalAdvance(plain);
    if (iFull <= iWidth)
        return {plain, iFull};
    const QString dots = QStringLiteral("...");
    // Room for two "..." is reserved because the character that crosses the limit is kept. With a
    // width of 100 and dots 9 wide, the loop stops once the text passes 82; if that last character
    // is at most 9 wide, text and dots still fit in 100.
    const int iDots = 2 * fm.horizontalAdvance(dots);
    QString fitted;
    // The width is tested after appending, so even a very narrow row gets one whole character
    // before the dots.
    for (int i = 0; i < plain.size();) {
        // A surrogate pair is one character.
        const int iLen = plain.at(i).isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
        fitted += plain.midRef(i, iLen);
        i += iLen;
        if (fm.horizontalAdvance(fitted) + iDots > iWidth)
            break;
    }
    return {fitted + dots, iWidth};
}

ContactState contactState(int iStatus)
{
    ContactState state;
    switch (iStatus) {
    case ZELCHAT_STATUS_JOINED:
        state.text = rowText("已入会");
        break;
    // Recall without bCallAgain makes the button cancel the running call.
    case ZELCHAT_STATUS_CALLING:
        state.text = rowText("正在呼叫中...");
        state.bRecall = true;
        break;
    case ZELCHAT_STATUS_TIMEOUT:
        state.text = rowText("呼叫超时");
        state.bRemove = state.bRecall = state.bCallAgain = true;
        break;
    case ZELCHAT_STATUS_CANCELLED:
        state.text = rowText("呼叫被取消");
        state.bRemove = state.bRecall = state.bCallAgain = true;
        break;
    case ZELCHAT_STATUS_REJECTED:
        state.text = rowText("已拒绝");
        state.bRemove = state.bRecall = state.bCallAgain = true;
        break;
    case ZELCHAT_STATUS_TO_REMOVE:
        state.text = rowText("待移除");
        state.bRecall = state.bCallAgain = true;
        break;
    // An unknown status keeps the defaults: no text and no buttons.
    default:
        break;
    }
    return state;
}

} // namespace AttendeeRowRules
