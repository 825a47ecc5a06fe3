#pragma once
// The "屏幕共享" page of the home page: the user types the share code a
// large-screen terminal shows and shares this computer's screen to it. The
// page hands the code to the meeting controller, which enters the
// terminal's meeting by that code; a start asked for during a meeting waits
// for the meeting's end, with the code and the choice of the click.

#include "MainUI/MeetingEndWait.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

class MainUIScreenShareWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIScreenShareWgt(QWidget* parent = nullptr);
    ~MainUIScreenShareWgt() override;

    // Clears the share code; the home page calls it each time the page is chosen.
    void InitContorl();

    QLineEdit* codeEdit() const;
    QCheckBox* voiceCheck() const;
    QPushButton* startButton() const;
    // A start waits for the running meeting to end.
    bool isPending() const { return m_endWait.isWaiting(); }

    // How long the controls stay disabled after a start.
    static inline int s_iControlsLockMs = 4000;

signals:
    void sigScreenShareJoin(int message, uintptr_t wParam = 0);

public slots:
    void on_pbStartScreenShare_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam = 0, uintptr_t lParam = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Form;

    void onCanJoinMeeting();
    void startShareByCode(const QString& qstrCode, bool bShareAudio);
    void lockControls();
    void setControlsEnabled(bool bEnabled);
    void showTip(const QString& qstrText);

    std::unique_ptr<Form> m_form;
    QTimer m_unlockTimer;
    MeetingEndWait m_endWait;
};
