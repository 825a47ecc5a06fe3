// What a large address book costs the main thread: 10,000 contacts loaded
// and sorted by the hub, indexed and shown by the picker window, and one
// search per keystroke. Run by hand: bench_contacts [rounds]
//
// Aims in a release build: under 100 ms from the library's answer to a
// usable list, under 5 ms per search keystroke.

#include "AppWindowsSetup.h"
#include "Common/mycontact.h"
#include "Component/ContactList.h"
#include "Component/MainUIContactListFrm.h"
#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"

#include "ZelMeetingTypes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

QGlobalData& hub() { return QGlobalData::Instance(); }

// A character here takes three bytes in UTF-8, so the text is turned into a QString before one is
// picked by index.
const char kSurnames[] = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程";
const char kGiven[] = "伟芳娜秀敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂英华玉萍红娥玲芬燕彬鹏辉宇浩凯健俊帆帅旭晨";

// The library's answer: mostly Chinese names, some Latin ones, some with
// digits or other leading characters.
MeetingContactsInfo* makeAnswer(int count, std::mt19937& rng)
{
    const QString surnames = QString::fromUtf8(kSurnames);
    const QString given = QString::fromUtf8(kGiven);
    // Both bounds of the distribution are inclusive, hence the size less one.
    std::uniform_int_distribution<int> pickSurname(0, surnames.size() - 1);
    std::uniform_int_distribution<int> pickGiven(0, given.size() - 1);
    std::uniform_int_distribution<int> kind(0, 19);
    auto* info = new MeetingContactsInfo;
    info->count = count;
    info->entries = new MeetingContactEntry[size_t(count)];
    for (int i = 0; i < count; ++i) {
        QString name;
        // Of the 20 equally likely kinds, 0 gives a name with a leading number and 1 a Latin one.
        // The other 18 are Chinese: the nine odd ones (3 to 19) get a second given character, the
        // nine even ones stay at two characters.
        const int k = kind(rng);
        if (k == 0)
            name = QStringLiteral("%1号会议室").arg(i);
        else if (k == 1)
            name = QStringLiteral("John Smith %1").arg(i);
        else {
            name = surnames.at(pickSurname(rng));
            name += given.at(pickGiven(rng));
            if (k % 2)
                name += given.at(pickGiven(rng));
        }
        MeetingContactEntry& e = info->entries[i];
        // The ids are the same in each round, while the names are drawn anew from the running
        // generator.
        e.customer_id = 500000 + i;
        const QByteArray utf8 = name.toUtf8();
        std::strncpy(e.name, utf8.constData(), sizeof(e.name) - 1);
    }
    return info;
}

struct Figures {
    double medianMs = 0;
    double maxMs = 0;
};

// Sorts its own copy: the median is the element at half the size (index 5 of 11), the maximum the
// last. At least one value is needed, which the lower limit of one round guarantees.
Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

double elapsedMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZELMEETING_USER_DATA_DIR", dir.path().toLocal8Bit());
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    installAppWindows();
    QApplication app(argc, argv);
    // Only the work itself is measured, not the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 11;
    const int count = 10000;

    MainUIContactListFrm* window = hub().GetContactListFrmPtr();
    // Shown and its events handled before the rounds, so the first opening of the window does not
    // count in round one.
    window->show();
    QListView* view = window->contactList()->listView();
    QApplication::processEvents();

    // A fixed seed, so repeated runs of the same build sort and search the same names.
    std::mt19937 rng(20261212);
    std::vector<double> loadMs, shownMs;
    for (int r = 0; r < rounds; ++r) {
        // Made before the timer starts: inventing the names is not part of the load.
        MeetingContactsInfo* answer = makeAnswer(count, rng);
        QElapsedTimer t;
        t.start();
        hub().onHandleContactsInfo(answer);   // records made, sorted, the picker reloaded
        loadMs.push_back(elapsedMs(t));
        // grab() renders at once into a pixmap, without waiting for a paint event. The timer is
        // not restarted, so the second figure includes the first.
        view->viewport()->grab();              // laid out and the first screen drawn
        shownMs.push_back(elapsedMs(t));
    }
    const Figures load = summarise(loadMs);
    const Figures shown = summarise(shownMs);
    std::printf("%d contacts: records, sort and picker index: median %8.3f ms, max %8.3f ms\n", count,
                load.medianMs, load.maxMs);
    std::printf("%d contacts: to a drawn, usable list:         median %8.3f ms, max %8.3f ms\n", count,
                shown.medianMs, shown.maxMs);
    std::printf("    rows in the list %d, first key %s\n", view->model()->rowCount(),
                qPrintable(hub().m_lstEnterpriseContact.first()->pinyin));

    // The former exchange sort on the same records, once, for comparison.
    {
        // A copy of the list of pointers: shuffling and sorting it leaves the hub's own order
        // alone, though the records themselves are shared.
        QList<EnterpriseContact*> list = hub().m_lstEnterpriseContact;
        std::shuffle(list.begin(), list.end(), rng);
        QElapsedTimer t;
        t.start();
        const int n = list.size();
        // Compares each pair once, n(n-1)/2 in all: 49,995,000 comparisons for 10,000 records,
        // whatever their order.
        for (int i = 0; i + 1 < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (list.at(j)->pinyin < list.at(i)->pinyin)
                    list.swapItemsAt(i, j);
        std::printf("%d contacts: former exchange sort alone:    %8.3f ms\n", count, elapsedMs(t));
        QElapsedTimer s;
        s.start();
        // The list was just put in order by the loop above, so this times the key sort on sorted
        // input, not on the shuffled one.
        QGlobalData::SortContactsByKey(list);
        std::printf("%d contacts: key sort alone (sorted input): %8.3f ms\n", count, elapsedMs(s));
    }

    QLineEdit* field = window->contactList()->searchField();
    // Each step differs from the one before, also from the last of a round to the first of the
    // next, because QLineEdit reports no change when the same text is set again. The empty steps
    // clear the search and bring in the cost of going back to the full list.
    const QStringList typing{QStringLiteral("z"), QStringLiteral("zh"), QStringLiteral("zha"), QStringLiteral("zhan"),
                             QStringLiteral("zhang"), QStringLiteral("zhangw"), QString(), QStringLiteral("张"),
                             QStringLiteral("张伟"), QString(), QStringLiteral("john"), QString()};
    std::vector<double> keyMs;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& text : typing) {
            QElapsedTimer t;
            t.start();
            field->setText(text);
            // Drawn within the timed stretch, so a keystroke's figure covers the new rows on
            // screen as well as the search.
            view->viewport()->grab();
            keyMs.push_back(elapsedMs(t));
        }
    }
    // All steps go into one set, 12 a round and 132 in the default 11 rounds, so the maximum is
    // the slowest single step of any kind.
    const Figures key = summarise(keyMs);
    std::printf("%d contacts: search keystroke incl. redraw:   median %8.3f ms, max %8.3f ms (%zu keystrokes)\n",
                count, key.medianMs, key.maxMs, keyMs.size());

    // quit() only asks the thread's event loop to end; wait() blocks until it has. A QThread
    // object destroyed while its thread still runs would abort the process.
    if (QThread* worker = hub().m_pThreadCallSignalSDK) {
        worker->quit();
        worker->wait();
    }
    return 0;
}
