// A chat flood: 10,000 messages of 2,000 characters arrive from another
// thread over about 3.7 seconds, queued to the main thread as the library's
// messages are, while the chat panel is shown. Measured: the longest stretch
// the event loop could not answer input, how many stretches were over
// 100 ms, and when the last message was on the list. Every message must be
// shown, in the order it came.
// Aim: no stretch over 100 ms.
// Run by hand in a release build: bench_chat_flood [messages] [seconds]

#include "BenchApp.h"
#include "BenchChat.h"
#include "BenchGaps.h"
#include "BenchRoom.h"

#include "AppInterfaceSetup.h"

#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Attendees/ChatWidget.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    BenchRoom::BenchApp bench(argc, argv);
    BenchRoom::startServices();
    setUpInterface();
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    const double seconds = argc > 2 ? std::max(0.1, QByteArray(argv[2]).toDouble()) : 3.7;

    BenchChat::addSender();

    ChatWidget chat;
    chat.resize(364, 640);
    chat.show();
    QCoreApplication::processEvents();

    std::vector<QString> texts;
    texts.reserve(size_t(count));
    // Numbered, so that the order shown can be checked.
    const auto head = [](int i) { return QStringLiteral("#%1 ").arg(i, 5, 10, QLatin1Char('0')); };
    for (int i = 0; i < count; ++i)
        texts.push_back(QString::fromLatin1(
            ChatFormat::buildJson(1700000000, "u20001", "0", BenchChat::longMessage(head(i)), ChatFormat::kTypeEverybody)
                .toBase64()));

    BenchGaps::Probe probe;
    probe.start();
    // In steps of 10 ms, as many as keep the pace.
    std::thread feeder([&] {
        const auto begin = std::chrono::steady_clock::now();
        int sent = 0;
        for (int step = 1; sent < count; ++step) {
            const int due = std::min(count, int(double(count) * step * 0.01 / seconds));
            for (; sent < due; ++sent) {
                const QString* text = &texts[size_t(sent)];
                QMetaObject::invokeMethod(
                    &chat, [&chat, text] { chat.SetReceivedMessage(*text, QStringLiteral("u20001"), QStringLiteral("0")); },
                    Qt::QueuedConnection);
            }
            std::this_thread::sleep_until(begin + std::chrono::milliseconds(10 * step));
        }
    });
    QElapsedTimer hang;
    hang.start();
    while (chat.bubbles().size() < size_t(count) && hang.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double lastShownMs = probe.elapsedMs();
    probe.stop();
    feeder.join();

    const std::deque<ChatBubble::Row>& rows = chat.bubbles();
    if (rows.size() != size_t(count)) {
        std::fprintf(stderr, "expected %d bubbles, got %zu\n", count, rows.size());
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (!rows[size_t(i)].messageText().startsWith(head(i))) {
            std::fprintf(stderr, "message %d out of order\n", i);
            return 1;
        }
    }
    std::printf("%d messages of %d characters over %.1f s\n", count, int(ChatFormat::kMaxMessageLength), seconds);
    std::printf("longest main-thread gap  %9.1f ms\n", probe.longestMs());
    std::printf("gaps over 100 ms         %9d\n", probe.gapsOver100Ms());
    std::printf("last message shown after %9.1f ms\n", lastShownMs);
    return 0;
}
