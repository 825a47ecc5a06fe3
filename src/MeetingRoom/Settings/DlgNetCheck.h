#pragma once
// The network check dialog, in log-in style or in-meeting style: probes six
// services through the media library at every show and settles their rows
// one after another, at most one every two seconds. Closing it, or stopping
// a running check, asks the log-in window host (through the hub) to replace
// it by a fresh hidden one.

#include "Component/PlacedAsShown.h"
#include "MeetingRoom/Settings/NetCheckRun.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>

#include <array>
#include <vector>

class MessageTip;
class QLabel;
class QPushButton;
class QWidget;

class DlgNetCheck : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    DlgNetCheck(bool bRoomStyle, QWidget* parent = nullptr);
    ~DlgNetCheck() override;

    bool isRoomStyle() const { return m_bRoomStyle; }

    // The pace of every dialog: the tick of the spinner and the resolver,
    // the ticks between two settled rows, and how long answers are awaited.
    struct Timing {
        int iTickMs = 100;
        int iTicksPerRow = 20;
        int iAnswerWaitMs = NetCheckRun::kAnswerWaitMs;
    };
    static void setTiming(const Timing& timing);
    static Timing timing();

    // What the user sees.
    QLabel* headline() const { return m_pLabelNetInfo; }
    QLabel* statusIcon() const { return m_pLabelNetwork; }
    QLabel* resultLabel(int iRow) const { return m_results[size_t(iRow)]; }
    QLabel* rowNameLabel(int iRow) const { return m_names[size_t(iRow)]; }
    QLabel* spinner() const { return m_pLabelCheckLoading; }
    QLabel* publicTip() const { return m_pPubTip; }
    QLabel* privateTip() const { return m_pPrivateTip; }
    MessageTip* tipBubble() const { return m_pTip; }
    QPushButton* checkButton() const { return m_pButtonCheck; }
    QPushButton* closeButton() const { return m_pButtonClose; }
    QWidget* topPart() const { return m_pWidgetTop; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildForm();
    void InitSlotMap();
    void GenerateLoadingFrames();
    void StartDetect();
    void startProbes(quint64 run);
    void InitUIStatus();
    void SetCheckStatus(QLabel* pWgtStatus, int iStatus, const QString& qstrText);
    void TestCheckStatusByCheckID();
    void TestRaiseTop();
    void finishRun();
    void alignResults();
    void askToBeReplaced();
    void onDetectNetworkReachable(unsigned int checkId, const QString& text, bool bOk, int iMs);
    void onCheckButtonClicked();

    bool m_bRoomStyle = false;
    QWidget* m_pWidgetTop = nullptr;
    QWidget* m_pWidgetContent = nullptr;
    QLabel* m_pLabelNetwork = nullptr;
    QLabel* m_pLabelNetInfo = nullptr;
    QPushButton* m_pButtonClose = nullptr;
    std::array<QLabel*, NetCheckRun::kRows> m_names{};
    std::array<QLabel*, NetCheckRun::kRows> m_results{};
    QLabel* m_pPubTip = nullptr;
    QLabel* m_pPrivateTip = nullptr;
    QLabel* m_pLabelCheckLoading = nullptr;
    QPushButton* m_pButtonCheck = nullptr;
    MessageTip* m_pTip = nullptr;

    NetCheckRun m_run;
    QElapsedTimer m_clock;
    quint64 m_ullRun = 0;   // runs started; a probe scheduled for an older run is dropped
    int m_iTimerId = 0;
    std::vector<QPixmap> m_frames;
    bool m_bDragging = false;
    QPoint m_ptDrag;
    bool m_bReshowing = false;
};
