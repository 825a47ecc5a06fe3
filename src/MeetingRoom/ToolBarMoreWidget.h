/*
 * Holds a role that is set once at construction and read through role(), and declares the signals
 * that others connect to; only the check-in signal carries a value.
 */
#pragma once
// The toolbar's "more" menu; its items come with the toolbar.

#include <QWidget>

class ToolBarMoreWidget : public QWidget {
    Q_OBJECT
public:
    ToolBarMoreWidget(int iRole, QWidget* parent = nullptr);
    int role() const { return m_iRole; }

signals:
    void sigMoreSubtitleSettings();
    void sigMoreRecordClicked();
    void sigHideToolbarMoreMenu();
    void sigMoreAudioSetting();
    void sigMoreBasicMeetingSetting();
    void sigMoreVideoSetting();
    void sigMoreGroupDiscussion();
    void sigMoreCheckIn(bool bStartCheckIn);

private:
    int m_iRole = 0;
};
