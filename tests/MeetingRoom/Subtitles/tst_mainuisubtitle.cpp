// The subtitle page of the settings window on its own, made as the window
// makes it (a 28-pixel header): it shows the store, the user's choices go to
// the store through the combo boxes' lists and the switch, the screen choice
// is refused without a second screen, and the store is saved once per change
// when the page is left. The font sample on its own too.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "Component/ComboBoxListForMainUi.h"
#include "Component/MeetingRoomCombox.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Subtitles/MainUiSubtitle.h"
#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"
#include "QGlobalData.h"
#include "ZelSim.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

namespace {

int saves() { return ZelSim::callCount(QStringLiteral("CGlobalSubtitleData::SaveSubtitleConfig")); }

// Opens the box's list and presses the row, as the user does.
bool pick(ComboBoxListForMainUi* box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    MeetingRoomComboxList* list = box->popupList();
    if (!list->isVisible() || !QTest::qWaitForWindowExposed(list, TestWaits::kHangMs))
        return false;
    list->grab();   // the rows get their places when painted
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(list->width() / 2, 6 + 32 * row + 16));
    return QTest::qWaitFor([list] { return !list->isVisible(); }, TestWaits::kHangMs);
}

void press(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, box->height() / 2)); }

} // namespace

class TstMainUiSubtitle : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<QWidget> m_window;
    MainUiSubtitle* m_page = nullptr;

    const MainUiSubtitle::Form& f() const { return m_page->form(); }

private slots:
    void initTestCase() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanupTestCase() { m_data.reset(); }
    void init()
    {
        ZelSim::reset();
        CGlobalSubtitleData::Reset();
        m_window = std::make_unique<QWidget>();
        m_window->resize(866, 641);
        m_page = new MainUiSubtitle(28, m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), TestWaits::kHangMs));
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        m_window.reset();
        ZelSim::removeAddedScreens();
    }

    void controlsMoveUpByTheHeader()
    {
        QCOMPARE(f().labelMainUiSubtitle->geometry(), QRect(40, 22, 181, 22));
        QCOMPARE(f().comboBox_srcLanguage->geometry(), QRect(392, 90 - 28, 240, 34));
        QCOMPARE(f().widgetFontExample->geometry(), QRect(40, 346 - 28, 592, 84));
    }

    // Choices reach the store at once; leaving the page saves them once.
    void choicesGoToTheStoreAndAreSavedOnHide()
    {
        QSignalSpy updates(&QGlobalData::Instance(), &QGlobalDataSignals::sigSubtitleHadUpdate);
        QSignalSpy fonts(&QGlobalData::Instance(), &QGlobalDataSignals::sigUpdateV2Subtitle);
        QVERIFY(pick(f().comboBox_srcLanguage, 1));
        QCOMPARE(CGlobalSubtitleData::iSrcLanguageType, 1);
        QCOMPARE(updates.count(), 1);
        QVERIFY(pick(f().comboBox_showPosition, 1));
        QCOMPARE(CGlobalSubtitleData::iPosition, 1);
        QCOMPARE(f().comboBox_fontSize->currentIndex(), 1);   // 20 stored
        QVERIFY(pick(f().comboBox_fontSize, 2));
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 16);
        QCOMPARE(fonts.count(), 1);
        press(f().checkBox_showDulLanguage);
        QVERIFY(CGlobalSubtitleData::bOpenDulLanguage);
        QCOMPARE(saves(), 0);
        m_page->hide();
        QCOMPARE(saves(), 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobalSubtitleData::SaveSubtitleConfig")).args,
                 (QVariantList{1, 1, 0, 16, true}));
        // Shown and hidden again without a change: nothing more is saved.
        m_page->show();
        m_page->hide();
        QCOMPARE(saves(), 1);
    }

    // Without a second screen the screen choice is refused with a tip and
    // the box shows the stored choice again; with one it is stored.
    void screenChoiceNeedsASecondScreen()
    {
        ToastProbe::ShownToasts shown;
        QVERIFY(pick(f().comboBox_showScreen, 2));
        QCOMPARE(shown.count(QStringLiteral("未检测到扩展屏设备")), 1);
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 0);
        QTRY_COMPARE(f().comboBox_showScreen->currentIndex(), 0);
        QCOMPARE(shown.count(QStringLiteral("未检测到扩展屏设备")), 1);
        QVERIFY(!m_page->isChanged());

        ZelSim::addScreen(QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1040));
        QVERIFY(pick(f().comboBox_showScreen, 2));
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 2);
        QCOMPARE(f().comboBox_showScreen->currentIndex(), 2);
    }

    // Shown again, the page shows the store as it is now: values outside a
    // list show its first entry, a stored extended screen without one goes.
    void shownAgainShowsTheStore_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("font");
        QTest::addColumn<QList<int>>("shown");   // language, position, screen, font items
        QTest::newRow("in range") << 1 << 1 << 0 << 16 << QList<int>{1, 1, 0, 2};
        QTest::newRow("font not listed") << 0 << 0 << 0 << 18 << QList<int>{0, 0, 0, 0};
        QTest::newRow("out of every list") << 7 << -3 << 9 << -1 << QList<int>{0, 0, 0, 0};
        QTest::newRow("extended screen without one") << 0 << 0 << 1 << 24 << QList<int>{0, 0, 0, 0};
    }
    void shownAgainShowsTheStore()
    {
        QFETCH(int, language);
        QFETCH(int, position);
        QFETCH(int, screen);
        QFETCH(int, font);
        QFETCH(QList<int>, shown);
        m_page->hide();
        CGlobalSubtitleData::iSrcLanguageType = language;
        CGlobalSubtitleData::iPosition = position;
        CGlobalSubtitleData::iShowScreenType = screen;
        CGlobalSubtitleData::iFontSizeType = font;
        m_page->show();
        QCOMPARE((QList<int>{f().comboBox_srcLanguage->currentIndex(), f().comboBox_showPosition->currentIndex(),
                             f().comboBox_showScreen->currentIndex(), f().comboBox_fontSize->currentIndex()}),
                 shown);
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 0);
    }

    // The same size again stores nothing new: no repaint request, no signal.
    void fontSampleSignalsOnlyAChange()
    {
        MainUiSubtitleFontExample sample;
        QSignalSpy fonts(&QGlobalData::Instance(), &QGlobalDataSignals::sigUpdateV2Subtitle);
        CGlobalSubtitleData::iFontSizeType = 24;
        sample.SetFontType(0);
        QCOMPARE(fonts.count(), 0);
        sample.SetFontType(2);
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 16);
        QCOMPARE(MainUiSubtitleFontExample::GetFontSize(), 16);
        QCOMPARE(fonts.count(), 1);
        // An index of no item (a cleared box) keeps the stored size.
        sample.SetFontType(-1);
        sample.SetFontType(3);
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 16);
        QCOMPARE(fonts.count(), 1);
    }

    // The page goes with unsaved changes: they are saved.
    void destroyedPageSavesItsChanges()
    {
        press(f().checkBox_showDulLanguage);
        m_window.reset();
        QCOMPARE(saves(), 1);
    }
};

ZEL_TEST_MAIN(TstMainUiSubtitle)
#include "tst_mainuisubtitle.moc"
