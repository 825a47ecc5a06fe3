// The log masker, which every line of the log passes, on ordinary lines and
// on texts shaped to make a masker slow: time per call by size. Up to the
// masker's cap the time should grow with the size, no faster; beyond it, not
// at all. Run by hand: bench_log_mask

#include "Common/LogMask.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// The shape repeated until the text has `size` characters.
QString repeated(const QString& unit, int size)
{
    QString text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text.left(size);
}

QString valueMembers(int size)
{
    QString text = QStringLiteral("{");
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("\"value\":\"x%1\",").arg(i);
    return text.left(size);
}

struct Shape {
    const char* name;
    std::function<QString(int)> make;
};

// Mean time of one call in microseconds, over at least 0.2 s.
double timeOf(const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    qint64 calls = 0;
    qint64 chars = 0;
    do {
        chars += LogMask::maskText(text).size();
        ++calls;
    } while (clock.nsecsElapsed() < 200000000);
    if (chars < 0)
        std::printf("?");
    return double(clock.nsecsElapsed()) / 1000.0 / double(calls);
}

} // namespace

int main()
{
    const Shape shapes[] = {
        {"\"value\" members", valueMembers},
        {"one long token", [](int size) { return QStringLiteral("token=") + QString(size - 6, QLatin1Char('a')); }},
        {"a=a=a=...", [](int size) { return repeated(QStringLiteral("a="), size); }},
        {"stray quotes \"a\"b", [](int size) { return repeated(QStringLiteral("\"a\"b"), size); }},
        {"pwd=x y z ...", [](int size) { return QStringLiteral("pwd=") + repeated(QStringLiteral("x "), size - 4); }},
        {"escaped JSON", [](int size) { return repeated(QStringLiteral("\"{\\\"a\\\":\\\"b\\\"}\","), size); }},
        {"nested objects", [](int size) { return repeated(QStringLiteral("{\"a\":"), size); }},
        {"nested \"value\" pairs", [](int size) { return repeated(QStringLiteral("{\"key\":\"pwd\",\"value\":"), size); }},
    };
    const int sizes[] = {8 * 1024, 16 * 1024, 32 * 1024, 240 * 1024};

    std::printf("%-22s", "text");
    for (int size : sizes)
        std::printf(" %9d KB", size / 1024);
    std::printf("   (microseconds per call)\n");
    for (const Shape& shape : shapes) {
        std::printf("%-22s", shape.name);
        for (int size : sizes)
            std::printf(" %12.1f", timeOf(shape.make(size)));
        std::printf("\n");
    }

    const QString line = QStringLiteral(
        "[APP]onMeetingMsg id:2079 wParam:0 lParam:140737488355328 roomid=123456789 pwd=hush code: 0");
    const QString answer = QStringLiteral(
        R"({"code":0,"msg":"ok","data":{"roomid":"123456789","topic":"产品周会","token":"eyJhbGciOi.J9","list":[)")
        + repeated(QStringLiteral(R"({"userId":"u20001","nickname":"李四","role":2},)"), 3000) + QStringLiteral("]}}");
    std::printf("\nordinary log line (%d characters): %.2f us per call\n", int(line.size()), timeOf(line));
    std::printf("server answer (%d characters): %.1f us per call\n", int(answer.size()), timeOf(answer));
    return 0;
}
