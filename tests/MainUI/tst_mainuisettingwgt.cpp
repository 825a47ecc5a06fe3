// The settings window reached from the main window: its left column shows
// the page of each item, the Subtitles item comes and goes with the
// private-cloud subtitle right, the About item carries a red dot while a new
// version is known, and the hidden header buttons close through the window.
#include "SettingsWindowFixture.h"

#include "CGlobal.h"
#include "GlobalSubtitleData.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "MainUI/MainUISettingFeedbackWgt.h"
#include "MainUI/MainUISettingGeneralFrm.h"
#include "MainUI/MainUISettingStorageWgt.h"
#include "MainUI/MainUISettingVideoWgt.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "MainUI/MainUi_Setting_MeetingRoomWgt.h"
#include "MeetingRoom/Subtitles/MainUiSubtitle.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QSignalSpy>
#include <QTextEdit>

namespace {
const char* kScenario = R"({
  "accounts": [ { "account": "pat", "password": "Pat-1234", "userId": "u9", "nickname": "Pat",
                  "customerId": "909", "private": true } ]
})";
} // namespace

class TstMainUiSettingWgt : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<SettingsWindowFixture> m_window;

    QWidget* expectedPage(int id) const
    {
        MainUISettingWgt* s = m_window->main->GetSettingWgtPtr();
        switch (id) {
        case MainUISettingWgt::NavGeneral: return s->generalPage();
        case MainUISettingWgt::NavMeetingRoom: return s->meetingRoomPage();
        case MainUISettingWgt::NavAudio: return s->audioPage();
        case MainUISettingWgt::NavVideo: return s->videoPage();
        case MainUISettingWgt::NavSubtitles: return s->subtitlePage();
        case MainUISettingWgt::NavStorage: return s->storagePage();
        case MainUISettingWgt::NavAbout: return s->aboutPageInUse();
        case MainUISettingWgt::NavFeedback: return s->feedbackPage();
        }
        return nullptr;
    }

    void logInPrivate()
    {
        QString error;
        QVERIFY2(ZelSim::loadScenario(kScenario, &error), qPrintable(error));
        CGlobal::Instance().m_iSessionCloudType = 2;
        CZelAccountHelper::GetInstance()->LoginV2("pat", "Pat-1234", 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsPrivateLoginUser());
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        CGlobalSubtitleData::bSelfTranslateRight = false;
        m_window = std::make_unique<SettingsWindowFixture>();
    }
    void cleanup()
    {
        m_window.reset();
        CGlobalSubtitleData::bSelfTranslateRight = false;
        CGlobal::Instance().m_iSessionCloudType = 0;
        ZelSim::reset();
        m_data.reset();
    }

    void eachItemShowsItsPage_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("meeting room") << int(MainUISettingWgt::NavMeetingRoom) << QStringLiteral("会议室");
        QTest::newRow("audio") << int(MainUISettingWgt::NavAudio) << QStringLiteral("音频");
        QTest::newRow("video") << int(MainUISettingWgt::NavVideo) << QStringLiteral("视频");
        QTest::newRow("storage") << int(MainUISettingWgt::NavStorage) << QStringLiteral("存储");
        QTest::newRow("about") << int(MainUISettingWgt::NavAbout) << QStringLiteral("关于");
        QTest::newRow("feedback") << int(MainUISettingWgt::NavFeedback) << QStringLiteral("问题反馈");
    }
    void eachItemShowsItsPage()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        QCOMPARE(settings->currentPage(), static_cast<QWidget*>(settings->generalPage()));
        QVERIFY(settings->navButton(MainUISettingWgt::NavGeneral)->isSelected());
        QCOMPARE(settings->navButton(id)->text(), text);

        QCOMPARE(m_window->choose(id), expectedPage(id));
        QVERIFY(expectedPage(id)->isVisible());
        for (int other = 0; other < 8; ++other)
            QCOMPARE(settings->navButton(other)->isSelected(), other == id);
        // Back to General by the item, and by the main window's reset.
        QCOMPARE(m_window->choose(MainUISettingWgt::NavGeneral), static_cast<QWidget*>(settings->generalPage()));
        m_window->choose(id);
        m_window->main->ResetMainUI();
        QCOMPARE(settings->currentPage(), static_cast<QWidget*>(settings->generalPage()));
    }

    // The grey column of items runs from the window's top to its bottom.
    void itemColumnSpansTheWindow()
    {
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        const auto* column = settings->findChild<QFrame*>(QStringLiteral("leftFrame"));
        QVERIFY(column && column->isVisible());
        QWidget* window = m_window->main.get();
        const QImage shown = window->grab().toImage();
        const int x = column->mapTo(window, QPoint(column->width() / 2, 0)).x();
        const QColor grey(QStringLiteral("#F7F7FA"));
        // Clear of the window's rounded corners; its first and last rows.
        for (int y : {1, shown.height() - 2}) {
            const QColor seen = shown.pixelColor(x, y);
            QVERIFY2(seen == grey, qPrintable(QStringLiteral("row %1 of the column shows %2").arg(y).arg(seen.name())));
        }
    }

    // The General and Storage pages lie on their window's ground as the
    // Audio page does: no framed box, no band of another colour along any edge.
    void pagesHaveNoFramedBox_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("general") << int(MainUISettingWgt::NavGeneral);
        QTest::newRow("storage") << int(MainUISettingWgt::NavStorage);
        QTest::newRow("audio") << int(MainUISettingWgt::NavAudio);
    }
    void pagesHaveNoFramedBox()
    {
        QFETCH(int, id);
        QVERIFY(m_window->open());
        QWidget* page = m_window->choose(id);
        QVERIFY(page->isVisible());
        // What the window shows where the page lies.
        QWidget* window = page->window();
        const QImage shown = window->grab(QRect(page->mapTo(window, QPoint(0, 0)), page->size())).toImage();
        if (!qEnvironmentVariableIsEmpty("ZEL_TEST_SAVE_PICTURES"))
            shown.save(QStringLiteral("/tmp/settings-page-%1.png").arg(id));
        // The ground: the empty lower right of the page.
        const QRgb ground = shown.pixel(shown.width() - 20, shown.height() - 20);
        QStringList bands;
        const int w = shown.width();
        const int h = shown.height();
        // Along each edge, the window's rounded corners left out.
        for (int d = 0; d < 3; ++d) {
            for (int x = 10; x < w - 10; ++x) {
                if (shown.pixel(x, d) != ground)
                    bands << QStringLiteral("top (%1, %2)").arg(x).arg(d);
                if (shown.pixel(x, h - 1 - d) != ground)
                    bands << QStringLiteral("bottom (%1, %2)").arg(x).arg(h - 1 - d);
            }
            for (int y = 10; y < h - 10; ++y) {
                if (shown.pixel(d, y) != ground)
                    bands << QStringLiteral("left (%1, %2)").arg(d).arg(y);
                if (shown.pixel(w - 1 - d, y) != ground)
                    bands << QStringLiteral("right (%1, %2)").arg(w - 1 - d).arg(y);
            }
        }
        QVERIFY2(bands.isEmpty(), qPrintable(QStringLiteral("%1 pixels off the ground %2, the first at %3")
                                                 .arg(bands.size())
                                                 .arg(QColor(ground).name(), bands.value(0))));
    }

    void theSelectedItemDoesNothingWhenPressedAgain()
    {
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        m_window->choose(MainUISettingWgt::NavStorage);
        QSignalSpy selected(settings->navButton(MainUISettingWgt::NavStorage), &NavBar_SettingWgt::mySigSelected);
        QCOMPARE(m_window->choose(MainUISettingWgt::NavStorage), static_cast<QWidget*>(settings->storagePage()));
        QCOMPARE(selected.count(), 0);
        QVERIFY(settings->navButton(MainUISettingWgt::NavStorage)->isSelected());
    }

    // Offered to a private-cloud account with the subtitle right only; the
    // rows below move by one row with it.
    void subtitlesItemFollowsTheSubtitleRight()
    {
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        NavBar_SettingWgt* subtitles = settings->navButton(MainUISettingWgt::NavSubtitles);
        NavBar_SettingWgt* storage = settings->navButton(MainUISettingWgt::NavStorage);
        QVERIFY(!subtitles->isVisible());
        QCOMPARE(storage->y(), 244);
        QCOMPARE(settings->navButton(MainUISettingWgt::NavFeedback)->y(), 346);

        CGlobalSubtitleData::bSelfTranslateRight = true;
        emit QGlobalDataSignals::Instance().sigSignalUpdateUserInfo();
        QVERIFY(!subtitles->isVisible());   // a public-cloud account
        logInPrivate();
        emit QGlobalDataSignals::Instance().sigSignalUpdateUserInfo();
        QVERIFY(subtitles->isVisible());
        QCOMPARE(subtitles->text(), QStringLiteral("字幕"));
        QCOMPARE(subtitles->y(), 244);
        QCOMPARE(storage->y(), 295);
        QCOMPARE(m_window->choose(MainUISettingWgt::NavSubtitles), static_cast<QWidget*>(settings->subtitlePage()));

        // The right goes while its page shows: General takes over.
        CGlobalSubtitleData::bSelfTranslateRight = false;
        emit QGlobalDataSignals::Instance().sigSignalUpdateUserInfo();
        QVERIFY(!subtitles->isVisible());
        QCOMPARE(storage->y(), 244);
        QCOMPARE(settings->currentPage(), static_cast<QWidget*>(settings->generalPage()));
        QVERIFY(settings->navButton(MainUISettingWgt::NavGeneral)->isSelected());
        QVERIFY(!subtitles->isSelected());
    }

    void newVersionPutsARedDotOnAbout()
    {
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        NavBar_SettingWgt* about = settings->navButton(MainUISettingWgt::NavAbout);
        QVERIFY(!about->hasRedDot());
        ZelSim::setUpgradeOffer("9.1.0", "说明", 1);
        ZelSim::post(WM_GETUPGRADEINFO_SUCCESS);
        QVERIFY(ZelSim::settle());
        QVERIFY(about->hasRedDot());
        // Kept when the item is chosen.
        m_window->choose(MainUISettingWgt::NavAbout);
        QVERIFY(about->hasRedDot());
        QCOMPARE(settings->currentPage(), settings->aboutPageInUse());

        ZelSim::setUpgradeOffer("9.1.0", "说明", 0);
        ZelSim::post(WM_GETUPGRADEINFO_SUCCESS);
        QVERIFY(ZelSim::settle());
        QVERIFY(!about->hasRedDot());
        QVERIFY(!settings->newVersionKnown());
    }

    // No page is built before the settings are first shown; then the chosen
    // item's page only, and each other page when its item is chosen.
    void pagesComeOnFirstUse()
    {
        QMainWindow* main = m_window->main.get();
        const auto built = [main] {
            return main->findChildren<MainUISettingGeneralFrm*>().size() + main->findChildren<MainUi_Setting_AudioWgt*>().size()
                   + main->findChildren<MainUISettingVideoWgt*>().size() + main->findChildren<MainUISettingStorageWgt*>().size()
                   + main->findChildren<MainUi_Setting_MeetingRoomWgt*>().size() + main->findChildren<MainUiSubtitle*>().size()
                   + main->findChildren<MainUISettingFeedbackWgt*>().size() + main->findChildren<MainUISettingAboutFrm*>().size()
                   + main->findChildren<MainUISettingAbout2Wgt*>().size();
        };
        m_window->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main, TestWaits::kHangMs));
        QCOMPARE(built(), 0);
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        QCOMPARE(built(), 1);
        QCOMPARE(main->findChildren<MainUISettingGeneralFrm*>().size(), 1);
        QCOMPARE(settings->currentPage()->geometry(), QRect(0, 0, 672, 600));
        m_window->choose(MainUISettingWgt::NavStorage);
        QCOMPARE(built(), 2);
        QCOMPARE(main->findChildren<MainUISettingStorageWgt*>().size(), 1);
        // A page built while the settings are up has its place at once.
        QCOMPARE(settings->currentPage()->geometry(), QRect(0, 0, 672, 600));
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavStorage);
        QCOMPARE(built(), 2);
    }

    // The new-version page, built when the About item is first chosen,
    // shows an offer made before it existed.
    void anOfferReachesTheAboutPageBuiltLater()
    {
        MainUISettingWgt* settings = m_window->main->GetSettingWgtPtr();
        ZelSim::setUpgradeOffer("9.1.0", "说明", 1);
        ZelSim::post(WM_GETUPGRADEINFO_SUCCESS);
        QVERIFY(ZelSim::settle());
        emit QGlobalDataSignals::Instance().sigUpdateInfo(QStringLiteral("9.1.0"), QStringLiteral("修复问题"));
        QVERIFY(m_window->main->findChildren<MainUISettingAbout2Wgt*>().isEmpty());
        QVERIFY(m_window->open());
        m_window->choose(MainUISettingWgt::NavAbout);
        auto* about = qobject_cast<MainUISettingAbout2Wgt*>(settings->currentPage());
        QVERIFY(about);
        QVERIFY(about->notesBox()->toPlainText().endsWith(QStringLiteral("9.1.0\n更新内容：\n修复问题")));
    }

    // "No new version" after a check asked from either About page clears
    // the manager's flag, also while no About page was built.
    void noUpdateEndsTheCheckWithoutAnAboutPage()
    {
        NorvaneAppManager::s_bClickCheckUpdate = true;
        emit QGlobalDataSignals::Instance().sigNoUpdate();
        QVERIFY(!NorvaneAppManager::s_bClickCheckUpdate);
        QVERIFY(m_window->main->findChildren<MainUISettingAboutFrm*>().isEmpty());
    }

    // Without a second screen the subtitles are set to the first one as the
    // window is made, before the Subtitles page is ever shown.
    void subtitlesGoToTheOnlyScreenFromTheStart()
    {
        m_window.reset();
        CGlobalSubtitleData::iShowScreenType = 1;
        m_window = std::make_unique<SettingsWindowFixture>();
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 0);
        QVERIFY(m_window->main->findChildren<MainUiSubtitle*>().isEmpty());
    }

    void feedbackTextIsEmptiedOnEveryEntry()
    {
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        m_window->choose(MainUISettingWgt::NavFeedback);
        QTextEdit* text = settings->feedbackPage()->textEdit();
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        TestSupport::typeIntoKeyboardFocus(QStringLiteral("abc"));
        QCOMPARE(text->toPlainText(), QStringLiteral("abc"));
        m_window->choose(MainUISettingWgt::NavGeneral);
        QVERIFY(!text->hasFocus());
        m_window->choose(MainUISettingWgt::NavFeedback);
        QVERIFY(text->toPlainText().isEmpty());
    }

    void headerButtonsGoThroughTheWindow()
    {
        MainUISettingWgt* settings = m_window->open();
        QVERIFY(settings);
        QVERIFY(!settings->closeButton()->isVisible());
        QVERIFY(!settings->minButton()->isVisible());
        // Closing hides the main window instead of ending the test's process.
        CGlobal::Instance().m_bCloseExitApp = false;
        QSignalSpy close(settings, &MainUISettingWgt::mySig_Close);
        QSignalSpy min(settings, &MainUISettingWgt::mySig_Min);
        settings->minButton()->click();
        QCOMPARE(min.count(), 1);
        settings->closeButton()->click();
        QCOMPARE(close.count(), 1);
        CGlobal::Instance().m_bCloseExitApp = true;
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiSettingWgt)
#include "tst_mainuisettingwgt.moc"
