// The windows that place themselves each time they show (centred on the
// window of the moment) are placed before their native window is made or
// mapped: at their show event the widget and its platform window are
// already where the window shows, so nothing moves it between the making
// of its window and the map, while the window manager takes it in.
#include "TestSupport.h"

#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"

#include <QWindow>

#include <functional>
#include <memory>

namespace {

using Make = std::function<QWidget*()>;

// Where the widget and its platform window were as the widget heard of its showing.
struct AtShow : QObject {
    QPoint widget{-1, -1};
    QPoint window{-1, -1};
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            widget = w->pos();
            window = w->windowHandle() ? w->windowHandle()->geometry().topLeft() : QPoint(-1, -1);
        }
        return false;
    }
};

} // namespace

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
        QTest::newRow("meeting share") << Make([] { return new MainUIMeetingShareDlg; });
    }
    void placedBeforeItsWindowIsMade()
    {
        QFETCH(Make, make);
        const std::unique_ptr<QWidget> w(make());
        AtShow atShow;
        w->installEventFilter(&atShow);
        for (int showing = 0; showing < 2; ++showing) {
            // Elsewhere before, as a dragged window is.
            w->move(3, 3);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaits::kHangMs));
            QVERIFY(w->pos() != QPoint(3, 3));
            QCOMPARE(atShow.widget, w->pos());
            QCOMPARE(atShow.window, w->pos());
            w->hide();
        }
    }
};

ZEL_TEST_MAIN(TstWindowsPlacedAsShown)
#include "tst_windowsplacedasshown.moc"
