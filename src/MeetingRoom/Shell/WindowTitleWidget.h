#pragma once
// The title bar of the frameless meeting room: the meeting number (or theme,
// or breakout group name), the running duration and the network level, with
// the window dots. It owns the room's maximised flag: the room's own
// maximised state is this flag, not Qt's window state.

#include <QWidget>

#include <memory>

class MeetingTitleSource;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class LoadingWgt;
class PopNetInfoDlg;
class WidgetMacTitle;

class WindowTitleWidget : public QWidget {
    Q_OBJECT
public:
    explicit WindowTitleWidget(QWidget* parent = nullptr);
    ~WindowTitleWidget() override;

    // The bar stays a bar also where it is not laid out (over a full-screen room).
    static constexpr int kBarHeight = 35;

    // What the bar reads of the meeting (the room's); without one it shows a
    // plain meeting outside any breakout group.
    void setTitleSource(std::shared_ptr<const MeetingTitleSource> pSource);
    void setMeetingNum(const QString& qstrText);
    void setMeetingDuration(const QString& qstrText);
    void setMeetingDuration(int iSeconds);
    void setNormalScreenStyle();
    void setMaximumStyle();
    void setFullScreenStyle();
    void setFullScreen(bool bFullScreen) { m_bFullScreenStyle = bFullScreen; }
    void ShowMeetingRoomMax();
    void showMaxBtn(bool bShow);
    void showMinBtn(bool bShow);
    void displayLoading(bool bShow);
    void updateNetInfoDlg();

    bool m_bMaximized = false;
    bool m_bFullScreenStyle = false;
    int m_iMeetingDuration = 0;
    int m_iNetLevel = 5;

    // Read by tests and the room.
    QLabel* meetingNumLabel() const { return m_pLabelMeetingNum; }
    QLabel* durationLabel() const { return m_pLabelDuration; }
    QPushButton* signalButton() const { return m_pBtnSignal; }
    LoadingWgt* loadingWidget() const { return m_pLoadingWgt; }
    PopNetInfoDlg* netInfoDlg() const { return m_pNetInfoDlg; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }
    QFrame* frame() const { return m_pFrame; }
    // The signal button's icon path, for the level last shown.
    QString signalIconPath() const { return m_qstrSignalIcon; }
    // Forgets the last network poll of all title bars.
    static void ResetNetStatusTime();

signals:
    void sigMeetingRoomMinimize();
    void sigMeetingRoomFullScreen();
    // Before the maximised flag is set: the room keeps its normal geometry.
    void sigMeetingRoomAboutToMaximize();
    void sigMeetingRoomMaximize();
    void sigMeetingRoomNormal();
    void sigMeetingClose();
    void sigBtnQosMonitorClicked();

public slots:
    void UpdateNetStatus();
    void slotTimeout();
    void slotSignalTimeout();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_pushButtonClose_clicked();
    void on_pushButtonMaximize_clicked();
    void on_pushButtonMinimize_clicked();
    void on_pushButtonSignal_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void setSignalIcon(const QString& qstrPath);
    static QString formatSeconds(qint64 llSeconds);
    bool inGroupDiscussion() const;

    QFrame* m_pFrame = nullptr;
    QHBoxLayout* m_pRow = nullptr;
    QPushButton* m_pBtnLogo = nullptr;
    QLabel* m_pLabelMeetingNum = nullptr;
    QLabel* m_pLabelDuration = nullptr;
    QPushButton* m_pBtnSignal = nullptr;
    QFrame* m_pFrameBtn = nullptr;
    QPushButton* m_pBtnMinimize = nullptr;
    QPushButton* m_pBtnMaximize = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    QTimer* m_pDurationTimer = nullptr;
    QTimer* m_pSignalTimer = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    LoadingWgt* m_pLoadingWgt = nullptr;
    PopNetInfoDlg* m_pNetInfoDlg = nullptr;
    QString m_qstrSignalIcon;
    std::shared_ptr<const MeetingTitleSource> m_pSource;
};
