// How long the check-in dialog takes for a list broadcast of 1,000
// attendees: the text read, the rows replaced, the count in the title, and
// the list painted once. Aim: under 50 ms. The program's log writer takes
// the lines, as in a run of the program.
// Run by hand in a release build: bench_checkin_list [entries] [rounds]

#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"

#include "BenchLogWriter.h"
#include "SDKSignal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds the broadcast as compact JSON text. The round shifts only the nicknames: entry 0 is 参会者0号
// in round 0 and 参会者2号 in round 2, while ids, times and codes stay the same, so no two rounds
// deliver the same text.
QString listText(int entries, int round)
{
    QJsonArray rows;
    // A double because JSON numbers are stored as doubles and the value does not fit a 32-bit int;
    // it is still small enough to be held exactly.
    const double start = 1765700000000.0;
    for (int i = 0; i < entries; ++i) {
        QJsonObject row;
        row.insert(QStringLiteral("uuid"), QStringLiteral("u%1").arg(300000 + i));
        row.insert(QStringLiteral("nick"), QStringLiteral("参会者%1号").arg(i + round));
        // Each third row carries a contact, the index padded to four digits: row 9 gets
        // 13800130009. The others carry an empty string, so both forms are in the list.
        row.insert(QStringLiteral("contact"), i % 3 == 0 ? QStringLiteral("1380013%1").arg(i, 4, 10, QLatin1Char('0'))
                                                         : QString());
        row.insert(QStringLiteral("device_type"), (i % 7) + 1);
        row.insert(QStringLiteral("time"), start + i * 1000.0);
        row.insert(QStringLiteral("type"), i % 50 == 0 ? 1 : 0);
        rows.append(row);
    }
    QJsonObject obj;
    obj.insert(QStringLiteral("creator_uuid"), QStringLiteral("u300000"));
    obj.insert(QStringLiteral("sign_code"), QStringLiteral("123456"));
    obj.insert(QStringLiteral("sign_short_url"), QStringLiteral("http://127.0.0.1/checkin/123456"));
    obj.insert(QStringLiteral("sign_start_time"), start);
    obj.insert(QStringLiteral("sign_list"), rows);
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// Takes a copy, so the sort leaves the caller's rounds in order. With 21 values it returns index
// 10, the middle one; an even count gives the upper of the two middle values. The vector must not
// be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt reads the platform when QApplication is constructed, so this has to come first; a
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZELMEETING_USER_DATA_DIR", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 21;

    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    QGlobalData::Instance();
    auto* dialog = new MeetingRoomCheckInDialog(nullptr);
    dialog->show();
    QApplication::processEvents();
    SDKSignal* sdk = SDKSignal::Get();

    std::vector<QString> texts;
    // The texts are made before the rounds, so building the JSON is not timed.
    for (int r = 0; r < rounds; ++r)
        texts.push_back(listText(entries, r));

    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        // Waited for before the timer starts, so that the wait is not part of the figure.
        BenchLogWriter::waitForWriter();
        QElapsedTimer timer;
        timer.start();
        // Same thread: the dialog's handler runs inside the emit.
        emit sdk->sigSignInListBroadcast(texts[size_t(r)]);
        // repaint() paints before it returns; update() would leave the painting to the event loop,
        // after the time is taken.
        dialog->list()->repaint();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Checked each round: rows appended instead of replaced would show as twice the entries in
        // the second round.
        if (dialog->list()->count() != entries) {
            std::fprintf(stderr, "rows: %d, expected %d\n", dialog->list()->count(), entries);
            return 1;
        }
    }
    std::printf("check-in list broadcast of %d entries (%zu bytes), %d rounds: median %.2f ms, best %.2f ms, "
                "worst %.2f ms; title \"%s\" (aim: under 50 ms)\n",
                entries, size_t(texts[0].toUtf8().size()), rounds, median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), qPrintable(dialog->titleLabel()->text()));
    // The dialog is deleted while the application and the log handler still exist.
    delete dialog;
    ThreadAppLog::UninstallLogHandle();
    ThreadAppLog::Release();
    return 0;
}
