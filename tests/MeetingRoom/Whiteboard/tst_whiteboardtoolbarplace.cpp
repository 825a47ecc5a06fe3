// The annotation toolbar's place as the program knows it is where the X
// server shows it, once a window manager that frames windows as openbox
// does has taken it in (FramingWindowManager.h: the test is that manager,
// on an X server of its own, so that the order that misled the program
// under openbox happens every time). The subtitles over the own share,
// placed from the toolbar's place, stand above where it shows.
#include "TestSupport.h"

#include "FramingWindowManager.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "WindowManagerDisplay.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

// The subtitle band shown, or null.
DlgV2SubtitleArea* shownBand()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* band = qobject_cast<DlgV2SubtitleArea*>(w); band && band->isVisible())
            return band;
    return nullptr;
}

} // namespace

class TstWhiteboardToolbarPlace : public QObject {
    Q_OBJECT

private slots:
    void knownWhereItShows_data()
    {
        QTest::addColumn<bool>("madeElsewhere");
        QTest::addColumn<bool>("windowMadeAfter");
        // Qt raises a tool window just before mapping it, over windows made
        // after it.
        QTest::newRow("made where it shows, raised") << false << true;
        // Moved between the making of its window and the map.
        QTest::newRow("made elsewhere, moved before it shows") << true << false;
    }
    void knownWhereItShows()
    {
        if (!WindowManagerDisplay::isChild()) {
            WindowManagerDisplay::Session display;
            if (!display.startServer(QSize(1920, 1080)))
                QSKIP(qPrintable(QStringLiteral("no X server: ") + display.why()));
            WindowManagerDisplay::runRowInChild(display, "TstWhiteboardToolbarPlace");
            return;
        }
        QFETCH(bool, madeElsewhere);
        QFETCH(bool, windowMadeAfter);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        X11Test::FramingWindowManager manager;
        QVERIFY2(manager.ok(), "another window manager holds the display");
        TestSupport::ScopedUserData data;
        QWidget owner;
        DlgWhiteBoardToolbar bar(&owner);
        bar.setAnnonate(true);
        // Where the annotation over the own share puts it on this screen.
        const QPoint place(560, 994);
        if (madeElsewhere) {
            bar.move(100, 100);
            bar.winId();
        }
        bar.move(place);
        const auto id = xcb_window_t(bar.winId());
        QWidget later;
        if (windowMadeAfter)
            later.winId();
        // The subtitles over the own share, shown with its tip bar before
        // the annotation's tools.
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        DlgShareTipBar* tips = DlgShareTipBar::GetInstance(nullptr);
        tips->KeepSubtitleAbove(&bar);
        tips->show();
        QVERIFY(manager.takeIn(id, QRect(place, bar.size()), [&] { bar.showNormal(); }));
        X11Test::Probe x;
        const QRect shown = x.onScreen(id);
        QCOMPARE(shown.topLeft(), place);
        // The manager answers what the toolbar asks of it meanwhile.
        const bool known = manager.answerUntil(id, [&] { return bar.pos() == place; });
        QVERIFY2(known, qPrintable(QStringLiteral("the program places the toolbar at %1,%2, X shows it at %3,%4")
                                       .arg(bar.x())
                                       .arg(bar.y())
                                       .arg(place.x())
                                       .arg(place.y())));
        QCOMPARE(bar.mapToGlobal(QPoint(0, 0)), place);
        QWidget* subtitles = shownBand();
        QVERIFY(subtitles);
        QVERIFY2(!subtitles->geometry().intersects(shown),
                 qPrintable(QStringLiteral("the subtitles at %1,%2 %3x%4 lie over the toolbar")
                                .arg(subtitles->x())
                                .arg(subtitles->y())
                                .arg(subtitles->width())
                                .arg(subtitles->height())));
        tips->hide();
        tips->KeepSubtitleAbove(nullptr);
        CGlobalSubtitleData::bOpenV2Subtitle = false;
    }
};

ZEL_TEST_MAIN(TstWhiteboardToolbarPlace)
#include "tst_whiteboardtoolbarplace.moc"
