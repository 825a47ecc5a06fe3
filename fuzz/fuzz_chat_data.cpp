// The chat application's start and join data: Base64 of JSON with the room,
// its password and the log-in, as the argument after "-ZelChat Start/Join".
// Input: a byte choosing start or join and Base64 or not, then the data.
#include "FuzzSupport.h"

#include "AppStartup.h"
#include "CGlobal.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t mode = in.byte();
    const QByteArray rest = in.rest();
    // Mostly the JSON itself, encoded as the chat application does.
    const QByteArray argument = (mode & 1) ? rest : rest.toBase64();
    const bool join = mode & 2;

    CGlobal& g = CGlobal::Instance();
    FuzzSupport::startCapture();
    QString info;
    if (join) {
        std::string a0 = "QZelMeeting", a1 = "-ZelChat Join", a2 = argument.toStdString();
        char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
        info = AppStartup::decodeChatData(QByteArray(a2.c_str()));
        AppStartup::applyChatData(AppStartup::ChatJoin, 3, argv);
    } else {
        // The start data reaches the program the same way; read as applyChatData does.
        info = AppStartup::decodeChatData(argument);
        g.parseZelchatStartData(info.toStdString());
    }
    const QString log = FuzzSupport::stopCapture();

    // The password and the log-in never reach the log, when the text holds
    // them once and unescaped (else the same characters may stand elsewhere).
    if (!info.contains(QLatin1Char('\\'))) {
        const QString vocabulary = QStringLiteral("ZelChat Start Join, info: pwd login roomid null true false");
        for (const std::string& secret : {g.m_strChatRoomPwd, g.getLoginDatas()}) {
            const QString s = QString::fromStdString(secret);
            if (join && FuzzSupport::traceableSecret(s, vocabulary) && info.count(s) == 1)
                FUZZ_CHECK(!log.contains(s));
        }
    }
    return 0;
}
