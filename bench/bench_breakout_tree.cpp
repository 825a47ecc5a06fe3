// What a rebuild and paint of the breakout group tree costs with 20 groups
// and 1,000 members: a member-status message rebuilds every row, then the
// tree paints the rows in view. Run by hand in a release build:
// bench_breakout_tree [rounds]
//
// Aim: under 5 ms per rebuild and paint.

#include "AppWindowsSetup.h"
#include "BenchLogWriter.h"
#include "BenchRoom.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"

#include "ZelSignalHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using BenchLogWriter::waitForWriter;
using BenchRoom::measure;
using BenchRoom::print;


} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    BenchRoom::prepareProcess(dir);
    QApplication app(argc, argv);
    const int rounds = BenchRoom::rounds(argc, argv, 101);
    BenchRoom::startServices();

    const int groups = 20;
    const int members = 1000;
    GroupDiscussionPersonInfo tree;
    tree.resize(492, 424);
    tree.SetGroupAuth(QStringLiteral("HOST"));
    tree.updateDiscussStatus(1);
    // Entry 0 is the unassigned list and entries 1 to 20 are the groups, so g indexes the list
    // directly below.
    QVector<DiscussionGroupInfo> list{{unassignedGroupId(), QStringLiteral("未分配")}};
    for (int g = 1; g <= groups; ++g)
        list.append({QStringLiteral("grp-%1").arg(g), QStringLiteral("讨论组%1").arg(g)});
    tree.updateGroupVector(list);
    for (int g = 0; g <= groups; ++g) {
        QVector<DiscussionGroupMemberInfo> people;
        // Deals the members out in turn over the 21 lists: list 0 takes 0, 21, 42 and so on. Lists
        // 0 to 12 end with 48 members and 13 to 20 with 47, together 1,000.
        for (int m = g; m < members; m += groups + 1)
            people.append({QStringLiteral("user%1").arg(100000 + m), QStringLiteral("成员%1").arg(m), m % 7 == 0 ? 2 : 0});
        tree.updateMapGroupInfo(list[g].qstrGroupId, people);
    }
    QImage target(tree.size(), QImage::Format_ARGB32_Premultiplied);
    waitForWriter();

    int placed = 0;
    // The counter runs on through the three measurements, so no member comes twice within 1,000
    // calls. With placed at 25, user100025 goes to list[4], as 25 % 21 is 4.
    const auto moveOne = [&] {
        DiscussionGroupMemberInfo m{QStringLiteral("user%1").arg(100000 + placed % members),
                                    QStringLiteral("成员%1").arg(placed % members), 0};
        tree.SetMemberGroupStatus(list[size_t(placed % (groups + 1))].qstrGroupId, m);
        ++placed;
    };
    // Nothing is painted here, so the next figure less this one is roughly the cost of the paint.
    print("rebuild (a member placed), folded groups", measure(rounds, moveOne));
    print("rebuild and paint, folded groups", measure(rounds, [&] {
              moveOne();
              tree.render(&target);
          }));
    // Unfold every group by pressing its row, scrolling down as the user does.
    for (int guard = 0; guard < 10000; ++guard) {
        // Painted anew on each pass, because a press changes the rows and paintedRows() would
        // still hold the old positions. For the same reason the inner loop stops after one press.
        tree.render(&target);
        bool pressed = false;
        for (const auto& row : tree.paintedRows()) {
            if (row.row.bGroup && row.row.bFold) {
                const QPoint at = row.row.rcItem.center();
                QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                // sendEvent delivers at once and takes no ownership, so the events can live on the
                // stack.
                QCoreApplication::sendEvent(&tree, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&tree, &release);
                pressed = true;
                break;
            }
        }
        if (pressed)
            continue;
        // Reached only when no folded group is among the painted rows. An offset that stays put
        // after the wheel event means the end of the content; guard bounds the loop if that never
        // happens.
        const int before = tree.scrollOffset();
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(0, -200), QPoint(), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&tree, &wheel);
        if (tree.scrollOffset() == before)
            break;
    }
    // Back to the top, where the host starts reading.
    QWheelEvent top(QPointF(10, 10), QPointF(10, 10), QPoint(0, 1000000), QPoint(), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&tree, &top);
    // placed goes on from 202 here with the default rounds, and a rebuild now covers the member
    // rows too.
    print("rebuild and paint, all unfolded", measure(rounds, [&] {
              moveOne();
              tree.render(&target);
          }));
    std::printf("groups %d, members %d, content %d px, rows painted last: %zu\n", groups, members,
                tree.contentHeight(), tree.paintedRows().size());

    ThreadAppLog::UninstallLogHandle();
    ThreadAppLog::Release();
    // The worker is ended and waited for before main returns, as tree, app and dir are destroyed
    // then.
    if (QThread* worker = QGlobalData::Instance().m_pThreadCallSignalSDK) {
        worker->quit();
        worker->wait();
    }
    return 0;
}
