// The room's small windows: the side-panel frame and its container, the
// minimised meeting window and the screen time tag.
#include "TestSupport.h"

#include "CGlobal.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTimeTag.h"
#include "MeetingRoom/Session/LocalMedia.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "QGlobalData.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// Drives four small widgets of the room directly, without joining a meeting: a test builds the
// widget, works it through slots, clicks or hub signals, and reads back its visibility, size,
// signals and "css" property. The time-tag tests feed the tag through the timing fields of the
// QGlobalData singleton, which outlive a test and are therefore reset after each one. There,
// setTimer has to come before the start or stop signal, since the signals carry no figures
// themselves. Most widgets are not shown, so many checks read isHidden() instead of isVisible().
class TstMeetingRoomParts : public QObject {
    Q_OBJECT

    static void setTimer(qint64 startOffsetMs, int countdownMs, bool running)
    {
        QGlobalData& hub = QGlobalData::Instance();
        // The start is relative to the current tick count, so an offset of -5000 means a timer
        // that has been running for five seconds, with no need to wait for them.
        hub.m_i64TimingStart = CGlobal::Instance().GetTickCount() + startOffsetMs;
        hub.m_iCountdown = countdownMs;
        hub.m_bTimingRunning = running;
    }

private slots:
    // Puts the hub back to a stopped timer with a countdown of -1, the same values the tests use
    // for a stop, so that no test starts with the figures of the one before.
    void cleanup() { setTimer(0, -1, false); }

    // ---- side-panel frame ----
    void frameStartsDocked()
    {
        ResizeableWindowWidget frame;
        QCOMPARE(int(frame.windowStyle()), int(ResizeableWindowStyle_Full));
        // The frame is not shown in this test, so isVisible() would be false for its children
        // whatever their state; isHidden() tells whether the row itself was hidden.
        QVERIFY(frame.titleRow()->isHidden());
        QCOMPARE(frame.titleRow()->height(), 0);
        QVERIFY(frame.framePopup()->isHidden());
    }

    void onlyTopStyleRestyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("hidden") << 0;
        QTest::newRow("top") << 1;
        QTest::newRow("docked") << 2;
        QTest::newRow("pop-up") << 4;
    }
    void onlyTopStyleRestyles()
    {
        QFETCH(int, style);
        ResizeableWindowWidget frame;
        frame.setResizeableWindowStyle(ResizeableWindowStyle(style));
        QCOMPARE(int(frame.windowStyle()), style);
        // Style 1 expects a right margin of 11, the css "top" and a hidden title close button.
        // Styles 0, 2 and 4 expect margin 0, no css and a close button that is not hidden.
        const bool top = style == 1;
        QCOMPARE(frame.centerRightMargin(), top ? 11 : 0);
        // A property that was not set reads as an empty string, and QString() compares equal to
        // that, so an unset and an emptied css both pass.
        QCOMPARE(frame.frame()->property("css").toString(), top ? QStringLiteral("top") : QString());
        QCOMPARE(frame.titleCloseButton()->isHidden(), top);
    }

    void dropButtonTogglesThePopup()
    {
        ResizeableWindowWidget frame;
        frame.resize(319, 400);
        frame.show();
        QTest::mouseClick(frame.dropButton(), Qt::LeftButton);
        QVERIFY(frame.framePopup()->isVisible());
        QCOMPARE(frame.dropButton()->property("css").toString(), QStringLiteral("active"));
        QTest::mouseClick(frame.dropButton(), Qt::LeftButton);
        QVERIFY(!frame.framePopup()->isVisible());
        QVERIFY(frame.dropButton()->property("css").toString().isEmpty());
        // In the pop-up window style the button does nothing.
        frame.setResizeableWindowStyle(ResizeableWindowStyle_Float);
        // The second click left the popup closed, so a working button would open it now; staying
        // closed shows that the style blocks it.
        QTest::mouseClick(frame.dropButton(), Qt::LeftButton);
        QVERIFY(!frame.framePopup()->isVisible());
    }

    void popupButtonsSignal()
    {
        ResizeableWindowWidget frame;
        QSignalSpy closed(&frame, &ResizeableWindowWidget::pushClose);
        QSignalSpy floated(&frame, &ResizeableWindowWidget::floatAttendee);
        // Opened first so that the last check proves one of the slots closed it. Both close slots
        // share the signal pushClose, hence its count of 2 against one floatAttendee.
        frame.showPopup();
        frame.on_pushButtonClose_clicked();
        frame.on_pushButtonTitleClose_clicked();
        frame.on_pushButtonFloat_clicked();
        QCOMPARE(closed.count(), 2);
        QCOMPARE(floated.count(), 1);
        QVERIFY(frame.framePopup()->isHidden());
    }

    void contentFollowsTheSize()
    {
        ResizeableWindowWidget frame;
        auto* list = new QWidget;
        frame.setCenterWidget(list);
        QSignalSpy visible(&frame, &ResizeableWindowWidget::visibleSignal);
        frame.resize(319, 500);
        frame.show();
        // The content is two pixels smaller than the frame each way: 319 - 2 = 317 and 500 - 2 =
        // 498. The docked title row has height 0 and takes nothing from it.
        QCOMPARE(frame.frameContent()->size(), QSize(317, 498));
        QCOMPARE(list->size(), QSize(317, 498));
        // The spy was in place before the resize, so resizing and showing together raise the
        // signal one time; hiding adds the second, with false as its argument.
        QCOMPARE(visible.count(), 1);
        frame.hide();
        QCOMPARE(visible.count(), 2);
        QCOMPARE(visible.at(1).at(0).toBool(), false);
        frame.resize(0, 100);   // not laid out, no crash
    }

    void containerCorners_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("docked") << false;
        QTest::newRow("own window") << true;
    }
    void containerCorners()
    {
        QFETCH(bool, window);
        QWidget host;
        auto* box = new MeetingRoomDialog_WidgetAttendeeAndChat(&host);
        box->resize(100, 100);
        // The box has a parent in both rows, so the flags decide: Qt::Tool turns it into a window
        // of its own, while the frameless hint alone leaves it a plain child of host.
        if (window)
            box->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        else
            box->setWindowFlags(Qt::FramelessWindowHint);
        QCOMPARE(box->isWindowStyle(), window);
        box->setBackColor(QColor(Qt::red));
        QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
        // On a transparent image, an alpha of 0 after rendering means the box left that pixel out,
        // which is how a rounded corner shows. The box is 100 by 100, so its corner pixels lie at
        // 0 and 99.
        image.fill(Qt::transparent);
        box->render(&image);
        // Docked, only the bottom-right corner is rounded; as its own window all four.
        QCOMPARE(qAlpha(image.pixel(0, 0)) == 0, window);
        // Comparing with window checks both ways: docked, this corner has to be painted, and as a
        // window it has to be left out.
        QCOMPARE(qAlpha(image.pixel(99, 0)) == 0, window);
        QCOMPARE(qAlpha(image.pixel(0, 99)) == 0, window);
        QVERIFY(qAlpha(image.pixel(99, 99)) == 0);
    }

    // ---- minimised window ----
    void minimisedWindowLooks()
    {
        MeetingRoomMinDialog min(nullptr);
        QCOMPARE(min.size(), QSize(240, 179));
        QVERIFY(!min.parentWidget());
        // The buttons show the local media state it is given.
        LocalMedia media;
        media.setMicrophone(true);
        media.setCamera(true);
        // Both devices were switched on before this call, so the checks that follow show the
        // window taking over an existing state; the later switches show it following changes.
        min.setLocalMedia(&media);
        QVERIFY(min.getMicrophone());
        QVERIFY(min.getCamera());
        QVERIFY(min.microphoneButton()->property("css").toString().isEmpty());
        media.setMicrophone(false);
        QVERIFY(!min.getMicrophone());
        QCOMPARE(min.microphoneButton()->property("css").toString(), QStringLiteral("unactive"));
        media.setCamera(false);
        QCOMPARE(min.cameraButton()->property("css").toString(), QStringLiteral("unactive"));
        // Its buttons only ask for the opposite.
        QSignalSpy micAsked(&min, &MeetingRoomMinDialog::sigMicrophoneClicked);
        // The microphone is off at this point, so the click asks for true. Nothing here answers
        // the signal, so the media state has to stay off: the button does not switch it itself.
        QTest::mouseClick(min.microphoneButton(), Qt::LeftButton);
        QCOMPARE(micAsked.count(), 1);
        QCOMPARE(micAsked.at(0).at(0).toBool(), true);
        QVERIFY(!media.microphone());
        // Folding twice returns to the first look.
        min.on_pushButton_fold_clicked();
        QVERIFY(min.isFold());
        QVERIFY(min.videoArea()->isHidden());
        QCOMPARE(min.toolbar()->property("css").toString(), QStringLiteral("simple"));
        min.on_pushButton_fold_clicked();
        QVERIFY(!min.isFold());
        QVERIFY(!min.videoArea()->isHidden());
        QVERIFY(min.toolbar()->property("css").toString().isEmpty());
        QVERIFY(min.foldButton()->property("css").toString().isEmpty());
    }

    void minimisedWindowDrags()
    {
        MeetingRoomMinDialog min(nullptr);
        min.move(100, 100);
        min.show();
        QVERIFY(QTest::qWaitForWindowExposed(&min, TestWaits::kHangMs));
        QSignalSpy clicked(&QGlobalData::Instance(), &QGlobalData::sigMainWndClicked);
        // Read back once the window is exposed, because a window manager may place it somewhere
        // other than (100, 100).
        const QPoint start = min.pos();
        // A right press starts no drag; any release reports the click.
        QTest::mousePress(&min, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        // For a move, Qt reports no changed button and gives the held ones separately, so
        // Qt::RightButton stands in the second button argument.
        QMouseEvent move(QEvent::MouseMove, QPoint(30, 30), min.mapToGlobal(QPoint(30, 30)), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&min, &move);
        QCOMPARE(min.pos(), start);
        QTest::mouseRelease(&min, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
        QCOMPARE(clicked.count(), 1);
        QTest::mousePress(&min, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QMouseEvent drag(QEvent::MouseMove, QPoint(30, 40), min.mapToGlobal(QPoint(30, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&min, &drag);
        // Pressed at (10, 10) and moved to (30, 40), the window must follow by (20, 30) to keep
        // the grabbed point under the pointer.
        QCOMPARE(min.pos(), start + QPoint(20, 30));
        QTest::mouseRelease(&min, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QCOMPARE(clicked.count(), 2);
    }

    void restoreBringsTheRoomBack()
    {
        QWidget room;
        MeetingRoomMinDialog min(nullptr);
        min.setParent(&room);
        // The room passed to setParent is remembered without becoming the Qt parent: the window
        // stays top-level, yet the restore still finds the room.
        QVERIFY(!min.parentWidget());
        min.show();
        min.on_pushButton_max_clicked();
        QVERIFY(!min.isVisible());
        // The room was not shown before, so its visibility comes from the restore itself.
        QVERIFY(room.isVisible());
    }

    // ---- time tag ----
    void timeTagStartsAndStops()
    {
        QWidget host;
        auto* tag = new MeetingRoomScreenTimeTag(&host);
        host.show();
        // Showing the host also shows children that were not explicitly hidden, so the tag must
        // have hidden itself.
        QVERIFY(tag->isHidden());
        QCOMPARE(tag->width(), 183);
        QSignalSpy width(tag, &MeetingRoomScreenTimeTag::sigScreenTimeTagWidthChange);
        setTimer(0, 90 * 60 * 1000, true);
        emit QGlobalData::Instance().sigMeetingTimeStart();
        QVERIFY(tag->isVisible());
        QVERIFY(tag->isTicking());
        QVERIFY(tag->isTimeTagShow());
        QCOMPARE(width.count(), 1);
        // Stop hides at once; a start before the next tick keeps the timer.
        setTimer(0, -1, false);
        emit QGlobalData::Instance().sigMeetingTimeStop();
        QVERIFY(tag->isHidden());
        setTimer(0, 60000, true);
        emit QGlobalData::Instance().sigMeetingTimeStart();
        // No events are processed between the stop and the second start, so no tick can end the
        // timer in between.
        QVERIFY(tag->isTicking());
        // A stop lets the timer end at its next tick.
        setTimer(0, -1, false);
        emit QGlobalData::Instance().sigMeetingTimeStop();
        QTRY_VERIFY(!tag->isTicking());
    }

    void timeTagRunsOut()
    {
        QWidget host;
        auto* tag = new MeetingRoomScreenTimeTag(&host);
        host.show();
        setTimer(-5000, 1000, true);   // over by four seconds
        QSignalSpy width(tag, &MeetingRoomScreenTimeTag::sigScreenTimeTagWidthChange);
        emit QGlobalData::Instance().sigMeetingTimeStart();
        QTRY_VERIFY(tag->isOverTime());
        QCOMPARE(tag->width(), 169);
        // The start reports the width once, and the change from 183 to 169 for over time adds
        // another; further reports are allowed.
        QVERIFY(width.count() >= 2);
        // A new start is back to counting down with the wider tag.
        setTimer(0, 60000, true);
        emit QGlobalData::Instance().sigMeetingTimeStart();
        // Checked without waiting: the start signal itself has to clear the over-time state.
        QVERIFY(!tag->isOverTime());
        QCOMPARE(tag->width(), 183);
    }

    void timeTagPaints_data()
    {
        QTest::addColumn<qint64>("startOffset");
        QTest::addColumn<int>("countdown");
        QTest::newRow("ninety minutes") << qint64(0) << 90 * 60 * 1000;
        QTest::newRow("last seconds") << qint64(0) << 5000;
        QTest::newRow("over time") << qint64(-5000) << 1000;
        // 99 hours are 99 * 3600 * 1000 = 356400000 ms; this row lies one second above that and
        // still fits an int.
        QTest::newRow("ninety-nine hours") << qint64(0) << 356400000 + 1000;
    }
    void timeTagPaints()
    {
        QFETCH(qint64, startOffset);
        QFETCH(int, countdown);
        setTimer(startOffset, countdown, true);
        // No start signal is sent and the tag is not shown. render() paints it all the same, from
        // the figures put into the hub beforehand.
        MeetingRoomScreenTimeTag tag;
        QImage image(tag.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        tag.render(&image);
        // The box covers the tag: its middle is painted.
        QVERIFY(qAlpha(image.pixel(tag.width() / 2, tag.height() / 2)) > 0);
    }
};

ZEL_TEST_MAIN(TstMeetingRoomParts)
#include "tst_meetingroomparts.moc"
