#pragma once
// The start options pop-up of the start panel: the join range of the
// meeting ("所有人" or "组织内成员"), shown only for accounts of an
// organisation, and a button that closes it.

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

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

public slots:
    void on_pushButtonHide_clicked();

signals:
    void sigSaveMeetingRange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_pLabel = nullptr;
    QComboBox* m_pRange = nullptr;
    QPushButton* m_pHide = nullptr;
};
