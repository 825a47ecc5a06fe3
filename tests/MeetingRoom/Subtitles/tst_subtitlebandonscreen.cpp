// The subtitle band over the user's own screen share on a real desktop:
// Xvfb under icewm with its task bar, with no compositing manager and under
// xcompmgr. The band and the annotation tools stand in the work area, the
// band above the tools and the picture in picture; the box shows its new words alone, nothing of the
// band shows while it has no box, and the band takes the focus from no one.
// What the screen shows is read from the X server's root window.
#include "OnEachDesktop.h"
#include "RoomFixture.h"
#include "ShareOnScreen.h"
#include "SharePickerDriver.h"
#include "../Whiteboard/WhiteboardTestSupport.h"

#include "../../Manager/ManagerTestSupport.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

using ShareOnScreen::near;
using ShareOnScreen::OtherProgram;
using X11Test::Compositor;

namespace {

constexpr int kHang = TestWaits::kHangMs;
// What lies under the band: another program's window of one colour, its
// pixels drawn by the X server itself.
const QColor kUnder(0x20, 0xA0, 0x60);

xcb_window_t idOf(const QWidget* w) { return xcb_window_t(w->winId()); }

// The band shown over the share, or null.
DlgV2SubtitleArea* shownBand()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* band = qobject_cast<DlgV2SubtitleArea*>(w); band && band->isVisible())
            return band;
    return nullptr;
}

// The band's box on the screen.
QRect boxOnScreen(DlgV2SubtitleArea* band)
{
    DlgV2Subtitle* box = band->subtitleWindow();
    return QRect(box->mapToGlobal(box->boxRect().topLeft()), box->boxRect().size());
}

DlgLumoMsgBox* shownPrompt(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w); box && box->isVisible())
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().contains(text))
                    return box;
    return nullptr;
}

// 开启字幕 from the share toolbar's more menu, and 确定 to its question.
bool turnSubtitlesOnWhileSharing()
{
    if (!ShareOnScreen::pressShareBar(DlgShareToolBar::BtnMore))
        return false;
    DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
    if (!QTest::qWaitFor([menu] { return menu->isVisible() && menu->rowRect(DlgShareToolMoreMenu::RowSubtitle).isValid(); },
                         kHang))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rowRect(DlgShareToolMoreMenu::RowSubtitle).center());
    DlgLumoMsgBox* ask = nullptr;
    if (!QTest::qWaitFor([&ask] { return (ask = shownPrompt(QStringLiteral("确定开启字幕？"))) != nullptr; }, kHang))
        return false;
    QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("pushButtonOK")), Qt::LeftButton);
    return ZelSim::settle() && QTest::qWaitFor([] { return CGlobalSubtitleData::bOpenV2Subtitle; }, kHang);
}

ZelSim::SpeechLine line(const char* wordId, const char* zh)
{
    ZelSim::SpeechLine l;
    l.wordId = wordId;
    l.userId = "u20001";
    l.name = "李四";
    l.zh = zh;
    return l;
}

} // namespace

class TstSubtitleBandOnScreen : public QObject {
    Q_OBJECT
    X11Test::Session m_session;
    ControllerTest::ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    NorvaneAppManager* m_manager = nullptr;

    // Inside: the host shares his screen.
    [[nodiscard]] bool sharing()
    {
        return m_room.join(RoomTest::Join::asHost())
            && SharePickerDriver::choose(m_room.room()->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display)
            && ZelSim::settle() && QTest::qWaitFor([] { return DlgShareTipBar::GetInstance(nullptr)->isVisible(); }, kHang);
    }

private slots:
    void initTestCase()
    {
        if (X11Test::inside()) {
            m_run.begin();
            // The program's manager: lines are taken while it is in a meeting.
            m_manager = new NorvaneAppManager(nullptr);
            QGlobalDataProcess::Instance().m_pAppManager = m_manager;
            return;
        }
        X11Test::startOrSkip(m_session);
    }
    void cleanupTestCase()
    {
        if (!X11Test::inside())
            return;
        ManagerTest::destroyManager(m_manager);
        m_run.end();
    }
    void init()
    {
        if (X11Test::skipInTheOtherRun())
            return;
        if (X11Test::inside()) {
            CGlobalSubtitleData::Reset();
            DlgV2Subtitle::CleanSubtitleList();
        }
    }
    void cleanup()
    {
        if (!X11Test::inside())
            return;
        if (CGlobalSubtitleData::bOpenV2Subtitle) {
            CGlobalSubtitleData::bOpenV2Subtitle = false;
            emit QGlobalData::Instance().sigOpenV2Subtitle(false, false);
        }
        QVERIFY(WhiteboardTest::closeBoardsAndRoom(m_room));
    }

    // Outside: the checks below, run inside the session on each desktop.
    void onEachDesktop_data() { X11Test::compositorRows({Compositor::None, Compositor::Xcompmgr}); }
    void onEachDesktop()
    {
        QFETCH(Compositor, compositor);
        X11Test::checkInside(m_session, compositor,
                             {QStringLiteral("bandAndToolsStandInTheWorkArea"),
                              QStringLiteral("theBoxShowsItsNewWordsAlone"),
                              QStringLiteral("nothingOfTheBandShowsWithoutABox"),
                              QStringLiteral("theBandTakesTheFocusFromNoOne")});
    }

    // Inside: the band along the bottom of the work area, clear of the task
    // bar, above the picture in picture, which comes with the share; with
    // the annotation's tools shown, the tools too, and the band above them.
    // The user moves the picture in picture: the band follows.
    void bandAndToolsStandInTheWorkArea_data()
    {
        QTest::addColumn<bool>("annotating");
        QTest::newRow("subtitles alone") << false;
        QTest::newRow("subtitles and annotation") << true;
    }
    void bandAndToolsStandInTheWorkArea()
    {
        QFETCH(bool, annotating);
        QVERIFY(sharing());
        QVERIFY(turnSubtitlesOnWhileSharing());
        QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
        QVERIFY(pip);
        QTRY_VERIFY(pip->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(pip, kHang));
        DlgWhiteBoardToolbar* tools = nullptr;
        if (annotating) {
            QVERIFY(ShareOnScreen::pressShareBar(DlgShareToolBar::BtnAnnotate));
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY(DlgWhiteBoard::GetAnnonateInstLocalSharePtr()
                        && (tools = DlgWhiteBoard::GetAnnonateInstLocalSharePtr()->toolbar())->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(tools, kHang));
        }
        DlgV2SubtitleArea* band = nullptr;
        QTRY_VERIFY((band = shownBand()));
        QVERIFY(QTest::qWaitForWindowExposed(band, kHang));
        X11Test::Probe probe;
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(workArea.height() < QGuiApplication::primaryScreen()->geometry().height(), "no task bar");
        const auto text = [](const char* what, const QRect& r) {
            return QStringLiteral("%1 at %2, %3 %4 x %5").arg(QLatin1String(what)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // Empty when the band, the tools and the small window stand as they
        // should, the band and its box as low as they can.
        const auto placed = [&](bool bLowest) {
            const QRect strip = probe.onScreen(idOf(band));
            const QRect small = probe.onScreen(idOf(pip));
            const QRect box = band->subtitleWindow()->boxRect().isNull() ? QRect() : boxOnScreen(band);
            QString where = text("the band", strip) + QLatin1String(", ") + text("its box", box) + QLatin1String(", ")
                          + text("the picture in picture", small) + QLatin1String(" in ") + text("the work area", workArea);
            bool ok = workArea.contains(strip) && !small.intersects(strip) && !small.intersects(box);
            ok = ok && (bLowest ? strip.bottom() == workArea.bottom() : strip.bottom() < small.top());
            if (tools) {
                const QRect bar = probe.onScreen(idOf(tools));
                where += QLatin1String(", ") + text("the tools", bar);
                ok = ok && workArea.contains(bar) && !bar.intersects(strip) && strip.bottom() < bar.top();
            }
            return ok ? QString() : where;
        };
        QTRY_VERIFY2(placed(false).isEmpty(), qPrintable(placed(false)));
        // A line long enough for two: the whole box lies in sight, above the
        // task bar and the picture in picture.
        ZelSim::speak(line("w1", "今天我们先回顾上周的进度，然后讨论下一阶段的安排，最后请各位提出问题，我们一起看看怎么解决"));
        QTRY_VERIFY(!band->subtitleWindow()->boxRect().isEmpty());
        QVERIFY(band->subtitleWindow()->paintedText().contains(QLatin1Char('\n')));
        QTRY_VERIFY(workArea.contains(boxOnScreen(band)));
        QTRY_VERIFY2(placed(false).isEmpty(), qPrintable(placed(false)));
        if (annotating)
            return;
        // The small window moved up out of the band's way, and back down.
        const QPoint low = pip->pos();
        pip->move(workArea.left() + 20, workArea.top() + 20);
        QTRY_VERIFY2(placed(true).isEmpty(), qPrintable(placed(true)));
        pip->move(low);
        QTRY_VERIFY2(placed(false).isEmpty(), qPrintable(placed(false)));
    }

    // Inside: the opening tip, a line long enough for two, a short one, and
    // another long one: each time the box on the screen shows what it
    // paints, the new words alone, none of the earlier ones left in it.
    void theBoxShowsItsNewWordsAlone()
    {
        QVERIFY(sharing());
        QVERIFY(turnSubtitlesOnWhileSharing());
        CGlobalSubtitleData::i64DisplayStayMS = 600000;   // no line leaves while it is looked at
        DlgV2SubtitleArea* band = nullptr;
        QTRY_VERIFY((band = shownBand()));
        QVERIFY(QTest::qWaitForWindowExposed(band, kHang));
        DlgV2Subtitle* box = band->subtitleWindow();
        X11Test::Probe probe;
        QString why;
        // The box's pixels on the screen against the band painted afresh
        // (over the black an opaque window is cleared to).
        const auto seenAsPainted = [&] {
            const QRect rc = box->boxRect().isNull() ? QRect() : QRect(box->mapTo(band, box->boxRect().topLeft()),
                                                                          box->boxRect().size());
            const QRect inner = rc.adjusted(2, 2, -2, -2);
            if (inner.isEmpty())
                return false;
            QImage painted(inner.size(), QImage::Format_RGB32);
            painted.fill(Qt::black);
            QPainter(&painted).drawPixmap(0, 0, band->grab(inner));
            const QImage seen = probe.image(probe.root(), inner.translated(band->mapToGlobal(QPoint(0, 0))));
            if (seen.size() != painted.size())
                return false;
            int differ = 0;
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x)
                    differ += !near(seen.pixel(x, y), painted.pixel(x, y), 2);
            why = QStringLiteral("%1 of %2 pixels of the box differ from its painting").arg(differ).arg(inner.width() * inner.height());
            return differ * 1000 < inner.width() * inner.height();
        };
        const char* const lines[][2] = {
            {"w1", "今天我们先回顾上周的进度，然后讨论下一阶段的安排，最后请各位提出问题，我们一起看看怎么解决"},
            {"w2", "好"},
            {"w3", "下面请产品部门介绍新版本的功能，测试部门说明发现的问题，运维部门讲一讲上线的计划和时间"},
        };
        for (const auto& said : lines) {
            ZelSim::speak(line(said[0], said[1]));
            QTRY_VERIFY(box->paintedText().contains(QString::fromUtf8(said[1]).left(4)));
            QVERIFY2(QTest::qWaitFor(seenAsPainted, kHang), qPrintable(QString::fromUtf8(said[0]) + QLatin1String(": ") + why));
        }
    }

    // Inside: subtitles on, the opening tip gone and no line said, the user
    // shares again: the band comes without a box, and the screen under it
    // shows what lies there, to the last pixel.
    void nothingOfTheBandShowsWithoutABox()
    {
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect under(workArea.left(), workArea.bottom() - 399, workArea.width(), 400);
        OtherProgram other(under, kUnder);
        QVERIFY(other.ok());
        QVERIFY(sharing());
        QVERIFY(turnSubtitlesOnWhileSharing());
        QTRY_VERIFY(!CGlobalSubtitleData::bShowSubtitleTip);
        QVERIFY(DlgV2Subtitle::shownLines().entries().isEmpty());
        // The share ended as the user ends it, and started anew.
        QVERIFY(ShareOnScreen::pressShareBar(DlgShareToolBar::BtnEndShare));
        DlgLumoMsgBox* end = nullptr;
        QTRY_VERIFY((end = shownPrompt(QStringLiteral("确认结束共享"))));
        QTest::mouseClick(end->findChild<QPushButton*>(QStringLiteral("pushButtonOK")), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!shownBand() && !DlgShareTipBar::GetInstance(nullptr)->isVisible());
        QVERIFY(SharePickerDriver::choose(m_room.room()->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display));
        QVERIFY(ZelSim::settle());
        DlgV2SubtitleArea* band = nullptr;
        QTRY_VERIFY((band = shownBand()));
        X11Test::Probe probe;
        QString why;
        const auto untouched = [&] {
            const QRect strip = probe.onScreen(idOf(band)) & under;
            const QImage seen = probe.image(probe.root(), strip);
            if (seen.isNull() || strip.isEmpty())
                return false;
            // Our other windows there (the share's bars and frame) are no band.
            const QRegion others = ShareOnScreen::ourWindowsBut(probe, band);
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x)
                    if (!others.contains(strip.topLeft() + QPoint(x, y)) && !near(seen.pixel(x, y), kUnder.rgb(), 8)) {
                        why = QStringLiteral("(%1, %2) shows %3")
                                  .arg(strip.x() + x)
                                  .arg(strip.y() + y)
                                  .arg(QColor(seen.pixel(x, y)).name());
                        return false;
                    }
            return true;
        };
        QVERIFY2(QTest::qWaitFor(untouched, kHang), qPrintable(why));
    }

    // Inside: the user turns the subtitles on while he shares; the band
    // comes and never takes the focus from the window he works in.
    void theBandTakesTheFocusFromNoOne()
    {
        QVERIFY(sharing());
        QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
        QVERIFY(turnSubtitlesOnWhileSharing());
        DlgV2SubtitleArea* band = nullptr;
        QTRY_VERIFY((band = shownBand()));
        QVERIFY(QTest::qWaitForWindowExposed(band, kHang));
        QTRY_VERIFY(X11Test::Probe().windowManagerCaughtUp(kHang));
        for (const QList<QVariant>& change : focus)
            QVERIFY2(change.at(0).value<QWindow*>() != band->windowHandle(), "the band took the focus");
        QVERIFY(!band->isActiveWindow());
        X11Test::Probe probe;
        const QVector<uint32_t> active = probe.values(probe.root(), "_NET_ACTIVE_WINDOW");
        QVERIFY(active.isEmpty() || active.first() != idOf(band));
    }
};

ZEL_TEST_MAIN(TstSubtitleBandOnScreen)
#include "tst_subtitlebandonscreen.moc"
