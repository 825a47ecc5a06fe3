#pragma once
// One entry of the planned list: an optional date title for the first
// meeting of a day, the time line with the number, the subject, a mark for
// recurring meetings and one button that starts (organiser) or enters it.

#include <QDateTime>
#include <QPoint>
#include <QWidget>

#include <string>

class QFrame;
class QLabel;
class QPushButton;

class MainUiMeetingPlannedWgt : public QWidget {
    Q_OBJECT
public:
    MainUiMeetingPlannedWgt(QWidget* parent, int id);
    ~MainUiMeetingPlannedWgt() override;

    void SetID(int iId) { m_iAppointID = iId; }
    int GetAppointID() const { return m_iAppointID; }
    void SetTitleDay(const QString& qstrDay);
    void SetTitleDate(const QString& qstrDate);
    void ShowTitleDayAndDate(bool bShow);
    bool IsTitleShown() const { return m_bShowTitle; }
    void HideLine();
    void SetTitle(const QString& qstrTitle);
    void SetDateTime(const QString& qstrDateTime);
    void SetActionType(int iType);
    int ActionType() const { return m_action; }
    void SetMeetingInfo(const std::string& number, const std::string& code, const std::string& password,
                        const QDateTime& start, const QDateTime& end);
    void SetIsCycleMeeting(bool bCycle) { m_bCycle = bCycle; }
    QDateTime StartTime() const { return m_dtStart; }

    QPushButton* actionButton() const { return m_pActionButton; }
    QPushButton* cycleMark() const { return m_pCycleMeet; }
    QLabel* dateTimeLabel() const { return m_pDateTimeLabel; }
    QLabel* titleLabel() const { return m_pTitleLabel; }
    QLabel* titleDayLabel() const { return m_pTitleDay; }
    QLabel* titleDateLabel() const { return m_pTitleDate; }
    QWidget* titleArea() const { return m_pTitleArea; }
    QFrame* line() const { return m_pLine; }

    // Milliseconds of the steady clock at the last accepted button click
    // (the program's start at first) and at the last accepted entry.
    static qint64 s_llLastClickMs;
    static qint64 s_llLastEnterMs;
    static qint64 NowMs();

public slots:
    void on_actionButton_clicked();

signals:
    void meetingPlannedWgtSignalScheduleDetail(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void StartMeeting();
    void EnterMeeting();
    void updateDateAndMeetingID(const QString& qstrText);

    int m_iAppointID = 0;
    int m_action = 1;
    std::string m_strAMeetingID;
    std::string m_strAppointmentCode;
    std::string m_strPassword;
    QPoint m_pressPos;
    QDateTime m_dtStart;
    QDateTime m_dtEnd;
    bool m_bShowTitle = true;
    bool m_bCycle = false;

    QWidget* m_pTitleArea = nullptr;
    QLabel* m_pTitleDay = nullptr;
    QLabel* m_pTitleDate = nullptr;
    QFrame* m_pLine = nullptr;
    QWidget* m_pRow = nullptr;
    QWidget* m_pInfo = nullptr;
    QLabel* m_pDateTimeLabel = nullptr;
    QPushButton* m_pCycleMeet = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QWidget* m_pMiddle = nullptr;
    QWidget* m_pAction = nullptr;
    QPushButton* m_pActionButton = nullptr;
};
