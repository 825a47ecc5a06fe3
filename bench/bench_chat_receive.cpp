// How long the chat panel takes to receive one message of 2,000 characters
// (the longest a client sends): decoding, parsing, the bubble with its
// measured text and the row in the list, with the panel shown, and the
// events that follow until the list is laid out again. Aim: under 5 ms, the
// same with 10,000 messages in the list as with 100, and under 5 kB a
// message beyond its text.
// Run by hand in a release build: bench_chat_receive [rounds]

#include "BenchChat.h"
#include "BenchRoom.h"

#include "AppInterfaceSetup.h"

#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Attendees/ChatWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The panel shows a burst over several turns of the event loop: the
// bubble of the message just received, when it waits for the next turn.
void settle(const ChatWidget& chat)
{
    while (chat.messagesWaiting() > 0)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    BenchRoom::prepareProcess(dir);
    QApplication app(argc, argv);
    BenchRoom::startServices();
    // The program's interface font and the families it maps to the installed
    // CJK fonts: without them every Chinese character is looked up among the
    // fallback fonts, which the program never does.
    setUpInterface();
    const int rounds = BenchRoom::rounds(argc, argv, 50);

    BenchChat::addSender();

    ChatWidget chat;
    chat.resize(364, 640);
    chat.show();
    QCoreApplication::processEvents();

    const QString message = BenchChat::longMessage();
    const QString everybody = QString::fromLatin1(
        ChatFormat::buildJson(1700000000, "u20001", "0", message, ChatFormat::kTypeEverybody).toBase64());
    const QString privately = QString::fromLatin1(
        ChatFormat::buildJson(1700000000, "u20001", "u10001", message, ChatFormat::kTypePrivate).toBase64());
    const QString from = QStringLiteral("u20001");

    // The call alone (the row is made, measured and added), or with the
    // events that follow until it is painted.
    const auto receive = [&](const QString& text, bool painted) {
        return BenchRoom::measure(rounds, [&] {
            chat.SetReceivedMessage(text, from, QStringLiteral("0"));
            settle(chat);
            if (painted)
                chat.repaint();
        });
    };
    // A warm-up round set, then each case on an empty list.
    receive(everybody, true);
    chat.clearMessage();
    const BenchRoom::Figures all = receive(everybody, false);
    chat.clearMessage();
    const BenchRoom::Figures one = receive(privately, false);
    chat.clearMessage();
    const BenchRoom::Figures shown = receive(everybody, true);
    if (chat.bubbles().size() != size_t(rounds)) {
        std::fprintf(stderr, "expected %d bubbles, got %zu\n", rounds, chat.bubbles().size());
        return 1;
    }
    chat.clearMessage();
    std::printf("chat message of %d characters, %d rounds\n", int(message.size()), rounds);
    BenchRoom::print("received to everybody", all);
    BenchRoom::print("received privately", one);
    BenchRoom::print("received to everybody and painted", shown);

    // A meeting's worth: the list filled to each size, every message painted
    // as it comes; the last rounds timed at that size, and the memory the
    // filled list holds beyond the texts themselves.
    std::printf("\n%8s %16s %16s %14s %18s\n", "messages", "mean ms/message", "at size median", "RSS kB/msg",
                "kB/msg beyond text");
    const qint64 textBytes = qint64(message.size()) * qint64(sizeof(QChar));
    for (const int size : {100, 1000, 10000}) {
        chat.clearMessage();
        QCoreApplication::processEvents();
        BenchRoom::releaseFreeMemory();
        const qint64 before = BenchRoom::residentBytes();
        const int tail = std::min(50, size / 2);
        const auto receivePainted = [&] {
            chat.SetReceivedMessage(everybody, from, QStringLiteral("0"));
            settle(chat);
            chat.repaint();
        };
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < size - tail; ++i)
            receivePainted();
        const BenchRoom::Figures atSize = BenchRoom::measure(tail, receivePainted);
        const double meanMs = double(timer.nsecsElapsed()) / 1e6 / size;
        if (chat.bubbles().size() != size_t(size)) {
            std::fprintf(stderr, "expected %d bubbles, got %zu\n", size, chat.bubbles().size());
            return 1;
        }
        const qint64 after = BenchRoom::residentBytes();
        const double perMessageKb = double(after - before) / 1024.0 / size;
        std::printf("%8d %16.3f %16.3f %14.2f %18.2f\n", size, meanMs, atSize.medianMs, perMessageKb,
                    perMessageKb - double(textBytes) / 1024.0);
    }
    return 0;
}
