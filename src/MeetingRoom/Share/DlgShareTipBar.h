#pragma once
// The floating share tip bar: one for the process. While the local user
// shares it tells so at the top of the room's screen and carries the button
// that ends the share.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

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

    // What the bar says now.
    QString tipText() const;
    // Asks to end the local share, as the share toolbar's end button does.
    QPushButton* endShareButton() const { return m_pBtnEndShare; }
    // The text for the share the local user runs (share status of the library).
    static QString TipTextFor(int iShareStatus);

signals:
    void sigShowShareTipBar(bool bShow);
    void sigClickApplyTip();
    void sigPrivilegeApply(int iApplyCount);
    // Its unread-chat tip was clicked.
    void sigClickMsgTip();

private:
    explicit DlgShareTipBar(QWidget* parent);
    // Shown only while the local user shares; placed at the top centre of
    // the room's screen.
    void onShowShareTipBar(bool bShow);
    void onEndShareClicked();

    QLabel* m_pLabelTip = nullptr;
    QPushButton* m_pBtnEndShare = nullptr;
    int m_iApplyCount = 0;
    bool m_bUpper = true;
};
