#pragma once
// The meeting quality monitor: the computer's and the connection's figures,
// the local user's sending figures beside one remote user's receiving
// figures (chosen in the picker, or the loudest and the largest video), and
// the share streams. It measures nothing: it formats what the hub holds and
// refreshes when the room asks and, while shown, every second.

#include "ZelRTCStatistics.h"

#include <QDialog>

#include <string>

class DlgQosUserSearch;
class MessageTip;
class QLabel;
class QMouseEvent;
class QPushButton;
class QWidget;

class DlgQosMonitor : public QDialog {
    Q_OBJECT
public:
    explicit DlgQosMonitor(QWidget* parent = nullptr);
    ~DlgQosMonitor() override;

    // Every figure anew: overall, up, down and share.
    void updateQosInfo();
    // The picker's rows anew, then the chosen row's name and state icons.
    void updateAttendeInfo();
    // Drags the window: the room hands over presses and moves on it.
    void testMove(QMouseEvent* event);
    // The library's figures of the machine into the hub's statistics (the
    // quality report reads them too); an unknown one keeps the hub's.
    static void adoptMachineFigures();

    // The labels and buttons the user sees.
    struct Form {
        QWidget* frame = nullptr;
        QPushButton* pushButtonClose = nullptr;
        QLabel *lbCPU_val = nullptr, *lbProcessCpu = nullptr, *lbOtherCpu = nullptr;
        QLabel *lbMemory_val = nullptr, *lbProcessMem = nullptr, *lbOtherMem = nullptr;
        QLabel *lbNetwork = nullptr, *lbNetwork_val = nullptr;
        QLabel *lbPortUp = nullptr, *lbPortDown = nullptr, *lbLossUp = nullptr, *lbLossDown = nullptr;
        QWidget* wgtAttendeeSelector = nullptr;
        QLabel* lbAttendeeName = nullptr;
        QPushButton *btnAudio = nullptr, *btnVideo = nullptr, *btnArrowDown = nullptr;
        QLabel* labelTips = nullptr;
        QLabel *lbAudioCodeUp = nullptr, *lbAudioCodeDown = nullptr, *lbMicDB = nullptr, *lbSpeakerDB = nullptr;
        QLabel *lbResUp = nullptr, *lbResDown = nullptr, *lbFrameUp = nullptr, *lbFrameDown = nullptr;
        QLabel *lbVideoCodeUp = nullptr, *lbVideoCodeDown = nullptr;
        QLabel *lbShareResUp = nullptr, *lbShareResDown = nullptr, *lbShareFrameUp = nullptr;
        QLabel *lbShareFrameDown = nullptr, *lbShareCodeUp = nullptr, *lbShareCodeDown = nullptr;
    };
    const Form& form() const { return m_form; }
    DlgQosUserSearch* picker() const { return m_pUserSearch; }
    MessageTip* hintBubble() const { return m_pTip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_pushButtonClose_clicked();
    void on_btnArrowDown_clicked();

private:
    void buildForm();
    void updateInfoOverall();
    void updateLocalUpQos();
    void updateSelUserDownQos(const std::string& strUserId, ZelCloudRTCRemoteStatistics& stats);
    void updateAutoDownQos();
    void updateShareQos();
    void setUpLabelsEmpty();
    void setDownLabelsEmpty();

    Form m_form;
    MessageTip* m_pTip = nullptr;
    DlgQosUserSearch* m_pUserSearch = nullptr;
    int m_iTimerId = 0;
};
