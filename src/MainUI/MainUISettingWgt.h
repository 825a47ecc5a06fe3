#pragma once
// The settings window of the main window (second page of its stack): a left
// column of eight items and the page of the chosen one. The About item shows
// the About page in use (the new-version page with a red dot once the
// library reported an upgrade the user did not skip, else the plain one).
// The Subtitles item is offered only to private-cloud accounts with the
// subtitle right. Hiding the window stops the camera preview.

#include "Component/NavBar_SettingWgt.h"

#include <QWidget>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class AudioProcessingOptions;
class QPushButton;
class QStackedWidget;
class MainUISettingAboutFrm;
class MainUISettingAbout2Wgt;
class MainUISettingFeedbackWgt;
class MainUISettingGeneralFrm;
class MainUISettingStorageWgt;
class MainUISettingVideoWgt;
class MainUi_Setting_AudioWgt;
class MainUi_Setting_MeetingRoomWgt;
class MainUiSubtitle;

class MainUISettingWgt : public QWidget {
    Q_OBJECT
public:
    // Ids of the left column's items.
    enum NavId {
        NavGeneral = 0,
        NavMeetingRoom = 1,
        NavAudio = 2,
        NavVideo = 3,
        NavSubtitles = 4,
        NavStorage = 5,
        NavAbout = 6,
        NavFeedback = 7,
    };

    explicit MainUISettingWgt(QWidget* parent = nullptr);
    ~MainUISettingWgt() override;

    // Acts as a press on the General item.
    void resetStatus();
    // Places the items; the Subtitles item only when offered.
    void reposBtn();
    // The About page item 6 shows: the new-version page or the plain one.
    QWidget* aboutPageInUse();
    bool newVersionKnown() const { return m_bNewVersion; }

    NavBar_SettingWgt* navButton(int id) const;
    unsigned int currentNavId() const { return m_uCurrentId; }
    // Null until the settings were first shown.
    QWidget* currentPage() const;
    QPushButton* closeButton() const { return m_pClose; }
    QPushButton* minButton() const { return m_pMin; }
    // The pages, each built (hidden) on its first use.
    MainUISettingGeneralFrm* generalPage();
    MainUi_Setting_MeetingRoomWgt* meetingRoomPage();
    MainUi_Setting_AudioWgt* audioPage();
    MainUISettingVideoWgt* videoPage();
    MainUiSubtitle* subtitlePage();
    MainUISettingStorageWgt* storagePage();
    MainUISettingFeedbackWgt* feedbackPage();

signals:
    void mySig_Min();
    void mySig_Close();
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void myReverseNormalSlot();
    void onSysUpdateEvent(int msg, uintptr_t wParam, uintptr_t lParam);
    void mySlotWhichItemSelect(unsigned int index);
    void on_pushButtonMin_clicked();
    void on_pushButtonClose_clicked();
    void myMinSlot();
    void myCloseSlot();
    void myNewVersionNotifySlot(bool hasNewVersion);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setAboutInUse(bool bNewVersion);
    template <class Page>
    Page* added(Page*& slot, Page* page);
    // The page of a left-column item, built when needed; or null when not built.
    QWidget* pageOf(unsigned int id);
    QWidget* builtPageOf(unsigned int id) const;

    QStackedWidget* m_pPages = nullptr;
    QPushButton* m_pMin = nullptr;
    QPushButton* m_pClose = nullptr;
    MainUISettingGeneralFrm* m_pGeneral = nullptr;
    MainUISettingStorageWgt* m_pStorage = nullptr;
    MainUi_Setting_AudioWgt* m_pAudio = nullptr;
    MainUi_Setting_MeetingRoomWgt* m_pMeetingRoom = nullptr;
    MainUISettingVideoWgt* m_pVideo = nullptr;
    MainUISettingFeedbackWgt* m_pFeedback = nullptr;
    // Hands the audio page's choices to the media helper from the start.
    AudioProcessingOptions* m_pAudioOptions = nullptr;
    MainUISettingAbout2Wgt* m_pAboutNew = nullptr;
    MainUISettingAboutFrm* m_pAboutPlain = nullptr;
    MainUiSubtitle* m_pSubtitle = nullptr;
    std::array<NavBar_SettingWgt*, 8> m_navItems{};
    unsigned int m_uCurrentId = 0;
    // Switched on the library's upgrade information, shown the next time
    // the About item is chosen.
    bool m_bNewVersion = false;
    // The last upgrade offer: version and release notes.
    std::optional<std::pair<QString, QString>> m_offer;
};
