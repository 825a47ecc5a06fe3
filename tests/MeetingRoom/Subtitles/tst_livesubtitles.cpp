// Live subtitles in a joined room: turned on from the more menu as the user
// does, the assistant's lines shown over the video (names and words as
// text) with the tiles still in sight under them, their expiry, one
// receiver whatever boxes come and go, the floating box's buttons, and the
// microphone's audio on its way to the assistant.
#include "RoomFixture.h"
#include "SharePickerDriver.h"
#include "WindowChecks.h"

#include "../../Manager/ManagerTestSupport.h"

#include "CGlobal.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "ZELScreenMod2.h"

#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {

DlgLumoMsgBox* lumoBox(const QString& textPart)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text().contains(textPart))
                        return box;
    return nullptr;
}

bool answer(const QString& textPart, bool ok)
{
    DlgLumoMsgBox* box = lumoBox(textPart);
    if (!box)
        return false;
    QTest::mouseClick(box->findChild<QPushButton*>(ok ? QStringLiteral("pushButtonOK") : QStringLiteral("pushButtonCancel")),
                      Qt::LeftButton);
    return true;
}

ToolBarMoreWidget* menu() { return room()->GetToolBarMorePtr(); }

bool clickMoreRow(const char* name)
{
    menu()->hide();
    ToolbarButton* more = room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore"));
    if (!more)
        return false;
    more->click();
    if (!QTest::qWaitFor([] { return menu()->isVisible(); }, TestWaits::kHangMs))
        return false;
    ToolbarMoreButton* row = menu()->item(name);
    if (!row || row->isHidden())
        return false;
    row->click();
    return true;
}

// The floating band shown while the user shares (null when none shows).
DlgV2SubtitleArea* shownBand()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* band = qobject_cast<DlgV2SubtitleArea*>(w); band && band->isVisible())
            return band;
    return nullptr;
}

AttendeeVideoLayout* videoArea() { return room()->form()->widgetAttendeeVideoLayout; }

DlgV2Subtitle* roomBox()
{
    DlgV2SubtitleArea* area = videoArea()->subtitleArea();
    return area ? area->subtitleWindow() : nullptr;
}

// What the box shows once it has painted again.
QString shown(DlgV2Subtitle* box)
{
    box->grab();
    return box->paintedText();
}

ZelSim::SpeechLine line(const char* wordId, const char* userId, const char* name, const char* zh, const char* en)
{
    ZelSim::SpeechLine l;
    l.wordId = wordId;
    l.userId = userId;
    l.name = name;
    l.zh = zh;
    l.en = en;
    return l;
}

// Pixels that differ between two pictures of one size (all of them when
// the sizes differ).
int changedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The platform's picture of the widget's rectangle: what the screen shows
// there, not a fresh render.
QImage onScreen(const QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->window()->windowHandle()->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The same rectangle painted afresh by the widget's parent and all it holds.
QImage paintedAfresh(const QWidget* w)
{
    return w->parentWidget()->grab(w->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The screen shows of the widget's rectangle what the widgets there paint:
// fewer than one pixel in a thousand differs.
bool screenShowsWhatIsPainted(const QWidget* w)
{
    return changedPixels(onScreen(w), paintedAfresh(w)) * 1000 < w->width() * w->height();
}

} // namespace

class TstLiveSubtitles : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    RoomTest::RoomFixture m_room;
    // Its in-meeting flag lets the assistant's lines through.
    NorvaneAppManager* m_manager = nullptr;

    // The host's own room, live subtitles switched on from the more menu.
    [[nodiscard]] bool joinWithSubtitles()
    {
        if (!m_room.join(RoomTest::Join::asHost()))
            return false;
        if (!clickMoreRow("toolButton_openV2Subtitle") || !answer(QStringLiteral("确定开启字幕？"), true))
            return false;
        return ZelSim::settle() && QTest::qWaitFor([] { return CGlobalSubtitleData::bOpenV2Subtitle; }, TestWaits::kHangMs);
    }

private slots:
    void initTestCase()
    {
        m_data = startControllerTests(&m_exits);
        m_manager = new NorvaneAppManager(nullptr);
        QGlobalDataProcess::Instance().m_pAppManager = m_manager;
    }
    void cleanupTestCase()
    {
        QVERIFY(m_room.close());
        ManagerTest::destroyManager(m_manager);
        m_data.reset();
    }
    void init()
    {
        CGlobalSubtitleData::Reset();
        DlgV2Subtitle::CleanSubtitleList();
    }
    void cleanup()
    {
        ZelSim::setCaptureRate(0);
        clearToasts();
        QVERIFY(m_room.close());
    }

    void turnedOnTheBoxShowsTheTipThenTheSpeakersWords()
    {
        QVERIFY(joinWithSubtitles());
        DlgV2Subtitle* box = roomBox();
        QVERIFY(box);
        QTRY_VERIFY(videoArea()->IsV2SubtitleVisible());
        QCOMPARE(shown(box), CGlobalSubtitleData::qstrOpenSubtitleTip);

        ZelSim::speak(line("w1", "u20001", "<u>李四", "大家好<br>", "hello"));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 1);
        const QString text = shown(box);
        QVERIFY2(text.contains(QStringLiteral("<u>李四:")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("大家好<br>")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("hello")));   // one language

        // Both languages of the utterance are kept, though each came alone.
        CGlobalSubtitleData::bOpenDulLanguage = true;
        const QString both = shown(box);
        QVERIFY2(both.contains(QLatin1String("hello")) && both.contains(QStringLiteral("大家好")), qPrintable(both));
    }

    // A speaker's words are a peer's text: no longer than a chat message may be.
    void aVeryLongUtteranceIsCutAndMarked()
    {
        QVERIFY(joinWithSubtitles());
        // Larger than any subtitle message can be: not read at all.
        const std::string huge(200000, 'a');
        ZelSim::speak(line("w0", "u20001", "李四", huge.c_str(), ""));
        const std::string words(3000, 'a');
        ZelSim::speak(line("w1", "u20001", "李四", words.c_str(), ""));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 1);
        const auto* items = CGlobalSubtitleData::GetSubtitleMapPtr();
        QVERIFY(items->find(QStringLiteral("w0")) == items->end());
        const auto it = items->find(QStringLiteral("w1"));
        QVERIFY(it != items->end());
        QCOMPARE(it->second.qstrMsgCh, QString(2000, QLatin1Char('a')) + QStringLiteral("……（消息超过2000字，其余部分未显示）"));
    }

    // The service ends speech recognition (2156): the subtitles it fed go
    // off, box and flags, as they came on when it started.
    void theServiceEndingRecognitionTurnsThemOff()
    {
        QVERIFY(joinWithSubtitles());
        QTRY_VERIFY(videoArea()->IsV2SubtitleVisible());
        ZelSim::post(2156);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!CGlobalSubtitleData::bOpenV2Subtitle);
        QTRY_VERIFY(!videoArea()->IsV2SubtitleVisible());
        QVERIFY(!CGlobal::Instance().m_bShowLiveSubtitle);
        QTRY_VERIFY(!ZelSim::subtitlesOn());
    }

    // While the user shares, the subtitle band floats over the bottom of
    // their screen: only its box is the band's, the rest of the screen shows.
    void whileSharingTheBandIsItsBoxAlone()
    {
        QVERIFY(joinWithSubtitles());
        QVERIFY(SharePickerDriver::choose(room()->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(shownBand());
        DlgV2SubtitleArea* band = shownBand();
        ZelSim::speak(line("w1", "u20001", "李四", "大家好", "hello"));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 1);
        DlgV2Subtitle* box = band->subtitleWindow();
        QTRY_VERIFY(!box->boxRect().isEmpty());
        const QRect rcBox(box->mapTo(band, box->boxRect().topLeft()), box->boxRect().size());
        QTRY_COMPARE(band->mask(), QRegion(rcBox));
        QVERIFY(rcBox.height() < band->height());
    }

    // Subtitles on and a line spoken: what the screen shows of the video
    // area is what its widgets paint, the module's tiles under the box
    // included; no part of the area keeps an earlier picture or goes blank.
    void subtitlesLeaveTheTilesInSight()
    {
        QVERIFY(joinWithSubtitles());
        AttendeeVideoLayout* area = videoArea();
        auto* tiles = area->findChild<QDlgMain*>();
        QVERIFY(tiles);
        QTRY_VERIFY(area->IsV2SubtitleVisible());
        QTRY_COMPARE(shown(roomBox()), CGlobalSubtitleData::qstrOpenSubtitleTip);
        QTRY_VERIFY(screenShowsWhatIsPainted(tiles));
        const QImage tipOnScreen = onScreen(tiles);

        ZelSim::speak(line("w1", "u20001", "李四", "大家好", "hello"));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 1);
        // The screen has taken the line once it differs from the tip's picture.
        QTRY_VERIFY(changedPixels(onScreen(tiles), tipOnScreen) > 0);
        QTRY_VERIFY(screenShowsWhatIsPainted(tiles));
    }

    void aLongNameIsCutInTheMiddle()
    {
        QVERIFY(joinWithSubtitles());
        ZelSim::speak(line("w1", "u20001", "欧阳晨潮小明同", "你好", ""));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 1);
        QVERIFY(shown(roomBox()).contains(QStringLiteral("欧阳晨...同:")));
    }

    void aSpeakersNextUtteranceReplacesTheLineAndLinesExpire()
    {
        QVERIFY(joinWithSubtitles());
        DlgV2Subtitle* box = roomBox();
        QVERIFY(box);
        CGlobalSubtitleData::i64DisplayStayMS = 60000;
        ZelSim::speak(line("w1", "u20001", "李四", "第一句", ""));
        ZelSim::speak(line("w2", "u10009", "赵主持", "主持人说", ""));
        ZelSim::speak(line("w3", "u20001", "李四", "第二句", ""));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 2);
        QString text = shown(box);
        QVERIFY(text.contains(QStringLiteral("主持人说")));
        QVERIFY(text.contains(QStringLiteral("第二句")));
        QVERIFY(!text.contains(QStringLiteral("第一句")));
        QVERIFY(text.indexOf(QStringLiteral("主持人说")) < text.indexOf(QStringLiteral("第二句")));

        CGlobalSubtitleData::i64DisplayStayMS = 200;   // the next tick ends them
        QTRY_VERIFY_WITH_TIMEOUT(DlgV2Subtitle::shownLines().entries().isEmpty(), TestWaits::kHangMs);
        QCOMPARE(shown(box), QString());
    }

    // One receiver and one expiry tick for the process: boxes made and
    // gone neither lose lines nor take them twice.
    void linesArriveOnceWhateverBoxesComeAndGo()
    {
        QVERIFY(joinWithSubtitles());
        auto* other = new DlgV2SubtitleArea(nullptr, true);
        auto* gone = new DlgV2SubtitleArea(nullptr, true);
        delete videoArea()->subtitleArea();   // the first box of the room
        delete gone;
        QVERIFY(!videoArea()->subtitleArea());
        QSignalSpy updates(&QGlobalData::Instance(), &QGlobalData::sigSubtitleHadUpdate);
        ZelSim::speak(line("w7", "u20001", "李四", "还在", ""));
        QTRY_COMPARE(DlgV2Subtitle::shownLines().entries().size(), 1);
        QCOMPARE(updates.count(), 1);
        other->resize(900, 300);
        other->show();
        QTRY_VERIFY(shown(other->subtitleWindow()).contains(QStringLiteral("还在")));
        CGlobalSubtitleData::i64DisplayStayMS = 100;
        QTRY_VERIFY_WITH_TIMEOUT(DlgV2Subtitle::shownLines().entries().isEmpty(), TestWaits::kHangMs);
        delete other;
    }

    void theFloatingBoxsButtons()
    {
        QVERIFY(joinWithSubtitles());
        DlgV2SubtitleArea area(nullptr, true);
        area.resize(900, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaits::kHangMs));
        ZelSim::speak(line("w9", "u20001", "李四", "按钮", ""));
        QTRY_VERIFY(shown(area.subtitleWindow()).contains(QStringLiteral("按钮")));
        DlgV2Subtitle* box = area.subtitleWindow();
        // The pointer comes over the box: its header with the buttons opens.
        const QPoint over = box->boxRect().center();
        QMouseEvent move(QEvent::MouseMove, over, box->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QVERIFY(box->isHovered());
        box->grab();
        // The header's notice whole, its characters' feet included.
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedPaintedTexts(box));
        QVERIFY(!box->closeRect().isNull());
        QVERIFY(!box->settingsRect().isNull());
        QVERIFY(box->sideRect().isNull());   // never on a floating box
        QSignalSpy buttons(&QGlobalData::Instance(), &QGlobalData::sigClickSubtitleItemBtn);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->closeRect().center());
        QCOMPARE(buttons.count(), 1);
        QCOMPARE(buttons.at(0).at(0).toInt(), 0);
        // Close turns live subtitles off through the library.
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!CGlobalSubtitleData::bOpenV2Subtitle);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus")).args,
                 QVariantList{false});
    }

    void theSideWindowPositionHandsTheLinesOver()
    {
        QVERIFY(joinWithSubtitles());
        CGlobalSubtitleData::iPosition = 1;
        QSignalSpy buttons(&QGlobalData::Instance(), &QGlobalData::sigClickSubtitleItemBtn);
        videoArea()->subtitleArea()->TestDisplay(true);
        QVERIFY(!videoArea()->IsV2SubtitleVisible());
        QCOMPARE(buttons.count(), 1);
        QCOMPARE(buttons.at(0).at(0).toInt(), 2);
    }

    // With the microphone open the box keeps the assistant's audio link up;
    // loud chunks then go to the assistant, none while in a breakout group.
    void theMicrophoneReachesTheAssistant()
    {
        QVERIFY(joinWithSubtitles());
        ZelSim::setCaptureLevels({12000, 12000}, true);
        QTRY_VERIFY_WITH_TIMEOUT(ZelSim::callCount(QStringLiteral("CZelAssistantHelper::CheckAudioConnect")) >= 1, TestWaits::kHangMs);
        QVERIFY(CZelAssistantHelper::GetInstance()->m_bAudioConnected);
        ZelSim::setCaptureRate(100);
        QTRY_VERIFY(ZelSim::sentAudio().chunks >= 2);
        QCOMPARE(ZelSim::sentAudio().peaks.last(), 12000);

        QVERIFY(ZelSim::setLocalGroup("g1"));
        ZelSim::setCaptureRate(0);
        const int sent = ZelSim::sentAudio().chunks;
        const int frames = ZelSim::deliveredAudioFrames();
        ZelSim::setCaptureRate(100);
        QTRY_VERIFY(ZelSim::deliveredAudioFrames() >= frames + 6);
        ZelSim::setCaptureRate(0);
        QCOMPARE(ZelSim::sentAudio().chunks, sent);
        QVERIFY(ZelSim::setLocalGroup(""));
    }
};

ZEL_TEST_MAIN(TstLiveSubtitles)
#include "tst_livesubtitles.moc"
