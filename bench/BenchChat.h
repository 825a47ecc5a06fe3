#pragma once
// What the chat benchmarks share: the sender in the hub and the longest
// message a client sends.

#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"

#include <QString>

namespace BenchChat {

// 李四 (u20001) in the meeting, so that a message from u20001 names its sender.
inline void addSender()
{
    auto* sender = new CVideoCtrl;
    sender->SetUserId("u20001");
    sender->SetNickName(QStringLiteral("李四"));
    QGlobalData::Instance().AddVideoCtrl("u20001", sender);
}

// Chinese with some Latin words and line breaks, as people write, after the
// head, filled up to the longest message a client sends.
inline QString longMessage(const QString& head = QString())
{
    QString text = head;
    const QString piece = QStringLiteral("会议纪要 meeting notes 第一项：预算已确认。\n");
    while (text.size() + piece.size() <= ChatFormat::kMaxMessageLength)
        text += piece;
    return text.leftJustified(ChatFormat::kMaxMessageLength, QChar(0x5B57));
}

} // namespace BenchChat
