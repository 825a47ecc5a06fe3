#pragma once
// The settings window of the main window (second page of its stack): a left
// column of items and the page of the chosen one: General, Audio, Video,
// Storage and About. The About item shows the About page in use: the
// new-version page once the library reported an upgrade the user did not
// choose to skip, else the plain one. Hiding the window stops the camera
// preview the Video page started.

#include <QWidget>

#include <cstdint>

class QButtonGroup;
class QPushButton;
class QStackedWidget;
class MainUISettingAboutFrm;
class MainUISettingAbout2Wgt;
class MainUISettingGeneralFrm;
class MainUISettingStorageWgt;
class MainUISettingVideoWgt;
class MainUi_Setting_AudioWgt;

class MainUISettingWgt : public QWidget {
    Q_OBJECT
public:
    // Ids of the left column's items.
    enum NavId { NavGeneral = 0, NavAudio = 2, NavVideo = 3, NavStorage = 5, NavAbout = 6 };

    explicit MainUISettingWgt(QWidget* parent = nullptr);
    // Back to the General page.
    void resetStatus();
    // The About page shown: the new-version page or the plain one.
    QWidget* aboutPageInUse() const { return m_pAboutInUse; }

    QPushButton* navButton(int id) const;
    QWidget* currentPage() const;
    MainUISettingGeneralFrm* generalPage() const { return m_pGeneral; }
    MainUi_Setting_AudioWgt* audioPage() const { return m_pAudio; }
    MainUISettingVideoWgt* videoPage() const { return m_pVideo; }
    MainUISettingStorageWgt* storagePage() const { return m_pStorage; }

signals:
    void mySig_Min();
    void mySig_Close();
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void myReverseNormalSlot();
    void onSysUpdateEvent(int msg, uintptr_t wParam, uintptr_t lParam);
    void mySlotWhichItemSelect(int id);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void addNavItem(int id, const QString& text, int y);

    QButtonGroup* m_pNav = nullptr;
    QStackedWidget* m_pPages = nullptr;
    MainUISettingGeneralFrm* m_pGeneral = nullptr;
    MainUi_Setting_AudioWgt* m_pAudio = nullptr;
    MainUISettingVideoWgt* m_pVideo = nullptr;
    MainUISettingStorageWgt* m_pStorage = nullptr;
    MainUISettingAboutFrm* m_pAboutPlain = nullptr;
    MainUISettingAbout2Wgt* m_pAboutNew = nullptr;
    // Switched on the library's upgrade information, shown the next time
    // the About item is chosen.
    QWidget* m_pAboutInUse = nullptr;
};
