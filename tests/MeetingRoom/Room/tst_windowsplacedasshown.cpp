// The windows that place themselves each time they show (centred on the
// window of the moment) are placed before their native window is made or
// mapped: at their show event the widget and its platform window are
// already where the window shows, so nothing moves it between the making
// of its window and the map, while the window manager takes it in.
// 会议分享 is checked so in its own test.
#include "PlacedWhenShown.h"
#include "TestSupport.h"

#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"

#include <functional>
#include <memory>

using Make = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Make)

class TstWindowsPlacedAsShown : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void placedBeforeItsWindowIsMade_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("message box") << Make([] { return new DlgLumoMsgBox; });
        QTest::newRow("dual display") << Make([] { return new MultiDisplayConfigDlg; });
        QTest::newRow("check-in") << Make([] { return new MeetingRoomCheckInDialog; });
        QTest::newRow("network check") << Make([] { return new DlgNetCheck(true); });
        QTest::newRow("subtitle settings") << Make([] { return new MeetingMoreSettingsSubtitleSettingDlg; });
        QTest::newRow("layout") << Make([] { return new DlgLayoutSelection; });
        QTest::newRow("audio settings") << Make([] { return new MeetingMoreSettingsAudioSettingDlg; });
        QTest::newRow("meeting settings") << Make([] { return new MeetingMoreSettingsBasicSettingDlg(1); });
        QTest::newRow("centred toast") << Make([] { return new Toast(nullptr, true); });
    }
    void placedBeforeItsWindowIsMade()
    {
        QFETCH(Make, make);
        const std::unique_ptr<QWidget> w(make());
        PlacedWhenShown::check(w.get());
    }
};

ZEL_TEST_MAIN(TstWindowsPlacedAsShown)
#include "tst_windowsplacedasshown.moc"
