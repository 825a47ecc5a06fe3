#pragma once
// The start options pop-up of the start panel: the join range of the
// meeting ("所有人" or "组织内成员", shown only for accounts of an
// organisation), three per-account switches stored at once for the signed-in
// customer, and a button that closes it.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class MessageTip;

class DlgMeetingRange : public QWidget {
    Q_OBJECT
public:
    explicit DlgMeetingRange(QWidget* parent = nullptr);

    int GetSelectRangeIdx() const;
    void SetSelectRange(int iIndex);

    // 0: a personal account; the join-range row is hidden when shown.
    int m_iCompanyId = 0;

    QComboBox* rangeBox() const { return m_pRange; }
    QLabel* rangeLabel() const { return m_pLabel; }
    QPushButton* hideButton() const { return m_pHide; }
    QCheckBox* cameraBox() const { return m_pCamera; }
    QCheckBox* watermarkBox() const { return m_pWatermark; }
    QCheckBox* forbidBox() const { return m_pForbid; }
    QLabel* forbidTip() const { return m_pForbidTip; }
    MessageTip* tipBubble() const { return m_pTip; }

public slots:
    void on_pushButtonHide_clicked();

signals:
    void sigSaveMeetingRange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onForbidScreenShot(int iState);
    void onHubMeetingRange(int iScope);
    static QString customerId();

    QLabel* m_pLabel = nullptr;
    QComboBox* m_pRange = nullptr;
    QCheckBox* m_pCamera = nullptr;
    QCheckBox* m_pWatermark = nullptr;
    QCheckBox* m_pForbid = nullptr;
    QLabel* m_pForbidTip = nullptr;
    QPushButton* m_pHide = nullptr;
    int m_iCameraRowY = 90;
    MessageTip* m_pTip = nullptr;
};
