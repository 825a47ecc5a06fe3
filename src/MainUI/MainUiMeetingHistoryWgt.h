#pragma once
// A row of the past-meeting list (time span, number and subject; grey while
// hovered; a click hands its record on) and the placeholder shown instead of
// the list when there are no past meetings or they failed to load.

#include "Common/MeetingDetailInfo.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;

class MainUiMeetingHistoryWgt : public QWidget {
    Q_OBJECT
public:
    MainUiMeetingHistoryWgt(QWidget* parent, int iId);
    ~MainUiMeetingHistoryWgt() override;

    // Shown elided to the label's width; the whole subject is kept.
    void SetTitle(const QString& qstrTitle);
    void SetStarter(const QString& qstrStarter, const QString& qstrStarterLabel, uint uIndex);
    void SetMeetingInfo(const MeetingDetailInfo& info);
    void SetID(int iId) { m_iId = iId; }
    int GetID() const { return m_iId; }
    void SetDateTime(const QString& qstrDateTime);

    QString title() const { return m_qstrTitle; }
    QString starterLabel() const { return m_qstrStarterLabel; }
    QLabel* titleLabel() const { return m_pLabelTitle; }
    QLabel* dateTimeLabel() const { return m_pLabelDateTime; }
    const MeetingDetailInfo& meetingInfo() const { return m_meetingInfo; }

signals:
    void historyWgtClicked(MeetingDetailInfo& meetingInfo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setHovered(bool bHover);

    QWidget* m_pCard = nullptr;
    QWidget* m_pInfo = nullptr;
    QWidget* m_pMiddle = nullptr;
    QLabel* m_pLabelDateTime = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    int m_iId = 0;
    QString m_qstrDateTime;
    QString m_qstrTitle;
    QString m_qstrStarter;
    QString m_qstrStarterLabel;
    MeetingDetailInfo m_meetingInfo;
    QPoint m_ptPress;
};

class MainUIMeetingHistoryBlankWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingHistoryBlankWgt(QWidget* parent = nullptr);
    // true: no past meetings; false: loading them failed.
    void setType(bool bEmpty);

    QLabel* imageLabel() const { return m_pLabelImage; }
    QLabel* textLabel() const { return m_pLabelText; }

private:
    QLabel* m_pLabelImage = nullptr;
    QLabel* m_pLabelText = nullptr;
};
