#pragma once
// The host's dialog for creating breakout groups: the number of groups and
// how members are put into them, handed to the meeting library in one call.
// It keeps no breakout state; the library's answer shows the panel.

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class WidgetMacTitle;

class MeetingRoomGroupDiscussion : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussion(QWidget* parent = nullptr);

    // The most groups the meeting may have: the count's range is 1 to that
    // many (at least 1) and the tip names it.
    void SetMaxGroup(int iMaxGroups);

    QSpinBox* groupCount() const { return m_pSpinBoxGroups; }
    QLabel* groupLimitTip() const { return m_pLblGroupsToast; }
    QRadioButton* radio(int iAllocateType) const;
    QPushButton* createButton() const { return m_pPbSetUp; }
    QPushButton* cancelButton() const { return m_pPbCancel; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void on_pbSetUp_clicked();
    void on_pbCancel_clicked();
    void on_pbClose_clicked();
    void onSpinBoxGroupsValueChange(int iValue);

private:
    void buildForm();
    void lockCountEdit();

    bool m_bPressed = false;
    QPoint m_ptPress;
    QSpinBox* m_pSpinBoxGroups = nullptr;
    QLabel* m_pLblGroupsToast = nullptr;
    QRadioButton* m_pRadioAuto = nullptr;
    QRadioButton* m_pRadioHandle = nullptr;
    QRadioButton* m_pRadioFree = nullptr;
    QPushButton* m_pPbCancel = nullptr;
    QPushButton* m_pPbSetUp = nullptr;
    QPushButton* m_pPbClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
