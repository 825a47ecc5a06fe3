// The longest parse a message from outside can cost the thread that reads
// it (the main thread, for most): for each kind of JSON text, texts at the kind's bound in the shapes
// that are slowest to read (many members, many values, escapes, nesting),
// through the client's reader (jsoncpp) and through Qt's (the settings, the
// breakout rights, the busy answer). Texts above the bound are refused
// unread, so the worst of each column is the worst accepted message.
// Run by hand: bench_json_text

#include "Common/JsonText.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <json/value.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

namespace {

// Units repeated inside an opening and a closing text until the whole text
// is as large as it may be, no larger.
QByteArray filled(const QByteArray& open, const QByteArray& unit, const QByteArray& last, const QByteArray& close,
                  qint64 size)
{
    QByteArray text = open;
    text.reserve(int(size));
    while (text.size() + unit.size() + last.size() + close.size() <= size)
        text += unit;
    return text + last + close;
}

QByteArray manyMembers(qint64 size)
{
    QByteArray text = "{";
    text.reserve(int(size));
    for (int i = 0;; ++i) {
        const QByteArray member = "\"" + QByteArray::number(i, 36) + "\":0,";
        if (text.size() + member.size() + 8 > size)
            break;
        text += member;
    }
    return text + "\"z\":0}";
}

QByteArray nestedRuns(qint64 size)
{
    // Levels up to the reader's depth limit, side by side.
    const QByteArray one = QByteArray(JsonText::kMaxDepth - 1, '[') + QByteArray(JsonText::kMaxDepth - 1, ']') + ",";
    return filled("[", one, "0", "]", size);
}

struct Shape {
    const char* name;
    std::function<QByteArray(qint64)> make;
};

const Shape kShapes[] = {
    {"object, 1-char members", manyMembers},
    {"array of 0", [](qint64 size) { return filled("[", "0,", "0", "]", size); }},
    {"array of {}", [](qint64 size) { return filled("[", "{},", "{}", "]", size); }},
    {"array of \"\"", [](qint64 size) { return filled("[", "\"\",", "\"\"", "]", size); }},
    {"array of 1e308", [](qint64 size) { return filled("[", "1e308,", "0", "]", size); }},
    {"\\u escapes", [](qint64 size) { return filled("[\"", "\\u5927", "", "\"]", size); }},
    {"nested to the limit", nestedRuns},
};

struct Kind {
    const char* name;
    JsonText::Kind kind;
};

const Kind kKinds[] = {
    {"chat", JsonText::Kind::Chat},       {"signal", JsonText::Kind::Signal},
    {"settings", JsonText::Kind::Settings}, {"roster", JsonText::Kind::Roster},
    {"chat app", JsonText::Kind::ChatApp}, {"store", JsonText::Kind::Store},
};

// The thread's own processor time in nanoseconds: on a shared core, time
// spent by other processes is not counted against the parse.
qint64 threadNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The median of the runs of one parse, in milliseconds of the thread's
// processor time, over at least five runs and 0.2 s: what one message of
// that shape costs.
double medianMs(const std::function<bool()>& parse)
{
    QElapsedTimer total;
    total.start();
    std::vector<qint64> runs;
    do {
        const qint64 start = threadNs();
        if (!parse())
            return -1.0;
        runs.push_back(threadNs() - start);
    } while (runs.size() < 5 || total.nsecsElapsed() < 200000000);
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return double(runs[runs.size() / 2]) / 1e6;
}

// The refusals of the texts one byte over their bound are expected.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main()
{
    qInstallMessageHandler(quiet);
    std::printf("%-24s %-9s %10s %12s %12s\n", "shape", "kind", "bytes", "jsoncpp ms", "Qt ms");
    double worstJson = 0;
    double worstQt = 0;
    const char* worstJsonAt = "";
    const char* worstQtAt = "";
    for (const Kind& kind : kKinds) {
        const qint64 bound = JsonText::maxBytes(kind.kind);
        for (const Shape& shape : kShapes) {
            const QByteArray text = shape.make(bound);
            const std::string stdText = text.toStdString();
            Json::Value refused;
            const std::string over = stdText + std::string(size_t(bound + 1 - text.size()), ' ');
            if (text.size() > bound || JsonText::parse(kind.kind, over, refused)) {
                std::printf("%s %s: not at its bound\n", shape.name, kind.name);
                return 1;
            }
            const double json = medianMs([&] {
                Json::Value value;
                return JsonText::parse(kind.kind, stdText, value);
            });
            const double qt = medianMs([&] {
                QJsonParseError error{};
                const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
                return error.error == QJsonParseError::NoError && !doc.isNull();
            });
            std::printf("%-24s %-9s %10d %12.2f %12.2f\n", shape.name, kind.name, int(text.size()), json, qt);
            if (json < 0 || qt < 0) {
                std::printf("%s %s: not read\n", shape.name, kind.name);
                return 1;
            }
            if (kind.kind == JsonText::Kind::Store)
                continue; // the client's own file, read once at start
            if (json > worstJson) {
                worstJson = json;
                worstJsonAt = shape.name;
            }
            if (qt > worstQt) {
                worstQt = qt;
                worstQtAt = shape.name;
            }
        }
    }
    std::printf("\nworst accepted message: jsoncpp %.2f ms (%s), Qt %.2f ms (%s)\n", worstJson, worstJsonAt, worstQt,
                worstQtAt);
    return 0;
}
