#pragma once
// Assigning unassigned members to a group while the groups are created but
// not started: a painted check list of the unassigned members with a search
// field; "确定" asks the library to place every ticked member in the group.

#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"

#include <QWidget>

#include <vector>

class QAction;
class QLineEdit;
class QPushButton;

class AssignMyWidget : public QWidget {
    Q_OBJECT
public:
    explicit AssignMyWidget(QWidget* parent = nullptr);

    // Replaces all rows (members whose client lacks groups are left out); a
    // standing search runs again over the new rows.
    void UpdateDefaultGroupPerson(const QVector<DiscussionGroupMemberInfo>& members);
    void SearchDefaultListByText(const QString& qstrText);
    // The ticked rows of the whole list, also those the search hides.
    std::vector<DiscussionPersonData> GetCheckedPerson() const;

    // What the last paint drew: the rows, or the no-result text.
    std::vector<DiscussionPersonData> paintedRows() const;
    bool paintedNoResult() const { return m_bPaintedNoResult; }
    int scrollOffset() const { return m_iCurStartPosY; }
    QRect scrollBarRect() const { return m_rcScrollBar; }

signals:
    void SelectMember();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<int> shownRows() const;
    void checkOffset();
    void clampOffset();

    std::vector<DiscussionPersonData> m_vecAllPerson;
    std::vector<int> m_vecSearch;       // indices into m_vecAllPerson
    std::vector<int> m_vecShowPerson;   // indices painted last
    bool m_bSearch = false;
    QString m_qstrSearch;               // upper-cased
    bool m_bPaintedNoResult = false;
    int m_iCurStartPosY = 0;
    int m_iTotalHeight = 0;
    int m_iScrollBarLen = 0;
    QRect m_rcScrollBar;
    bool m_bScrollBarPress = false;
    bool m_bMousePress = false;
    QPoint m_ptLastPos;
};

class GroupDiscussionAssign : public QWidget {
    Q_OBJECT
public:
    explicit GroupDiscussionAssign(QWidget* parent = nullptr);

    void UpdateDefaultGroupPerson(const QString& qstrGroupId, const QVector<DiscussionGroupMemberInfo>& members);
    QString targetGroupId() const { return m_qstrGroupId; }
    AssignMyWidget* list() const { return m_pList; }
    QLineEdit* searchEdit() const { return m_pLineEditSearch; }
    QPushButton* okButton() const { return m_pPbOK; }
    QPushButton* cancelButton() const { return m_pPbCancel; }
    QAction* clearAction() const { return m_pClearAction; }

public slots:
    void UpdateBtnState();

protected:
    bool event(QEvent* event) override;

private slots:
    void on_pbOK_clicked();
    void on_pbCancel_clicked();

private:
    QLineEdit* m_pLineEditSearch = nullptr;
    AssignMyWidget* m_pList = nullptr;
    QPushButton* m_pPbCancel = nullptr;
    QPushButton* m_pPbOK = nullptr;
    QAction* m_pClearAction = nullptr;
    QString m_qstrGroupId;
};
