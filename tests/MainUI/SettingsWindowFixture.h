#pragma once
// The settings window reached as the user reaches it: the main window's
// settings entry, then an item of the settings' left column; and a row of
// one of its lists chosen with the mouse.

#include "TestSupport.h"

#include "Component/ComboBoxListForMainUi.h"
#include "Component/MeetingRoomCombox.h"
#include "MainUI/MainUISettingWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiNavWgtButton.h"

#include <QPushButton>

#include <memory>

struct SettingsWindowFixture {
    std::unique_ptr<MainUiDlg> main = std::make_unique<MainUiDlg>();

    // The main window shown with its settings page; null when it fails.
    MainUISettingWgt* open()
    {
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get(), TestWaits::kHangMs))
            return nullptr;
        QTest::mouseClick(main->GetNavWgtPtr()->settingButton(), Qt::LeftButton);
        MainUISettingWgt* settings = main->GetSettingWgtPtr();
        return settings->isVisible() ? settings : nullptr;
    }
    // The item of the settings' left column clicked; the page it shows.
    QWidget* choose(int navId)
    {
        MainUISettingWgt* settings = main->GetSettingWgtPtr();
        QTest::mouseClick(settings->navButton(navId), Qt::LeftButton);
        return settings->currentPage();
    }
    // Back to the meetings page: the settings window is hidden.
    void leave() { QTest::mouseClick(main->GetNavWgtPtr()->meetingButton(), Qt::LeftButton); }
};

// A row of the box's list, clicked as the user does.
inline bool pickRow(ComboBoxListForMainUi* box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    MeetingRoomComboxList* list = box->popupList();
    if (!list || !list->isVisible() || !QTest::qWaitForWindowExposed(list, TestWaits::kHangMs))
        return false;
    // The rows get their places when painted.
    list->grab();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(list->width() / 2, 6 + 32 * row + 16));
    return box->currentIndex() == row;
}
