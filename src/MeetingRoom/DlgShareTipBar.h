#pragma once
// The floating share tip bar: one for the process. Its look and counters
// come with screen sharing.

#include <QWidget>

class DlgShareTipBar : public QWidget {
    Q_OBJECT
public:
    // Creates the bar on first use.
    static DlgShareTipBar* GetInstance(QWidget* parent);
    // Zeroes its counters.
    void ResetData() { m_iApplyCount = 0; }
    int applyCount() const { return m_iApplyCount; }
    // The bar lies in the upper half of the meeting room's screen.
    bool IsUpperScreen() const { return m_bUpper; }
    void SetUpperScreen(bool bUpper) { m_bUpper = bUpper; }

signals:
    void sigShowShareTipBar(bool bShow);
    void sigClickApplyTip();
    void sigPrivilegeApply(int iApplyCount);
    // Its unread-chat tip was clicked.
    void sigClickMsgTip();

private:
    explicit DlgShareTipBar(QWidget* parent) : QWidget(parent) {}
    int m_iApplyCount = 0;
    bool m_bUpper = true;
};
