#pragma once
// The members chosen to annotate, painted as chips two to a row behind an
// add chip that opens the member picker; a chip's close circle takes its
// member out. The list mirrors the choice flags of the attendee records
// through the hub's radio signal and keeps user ids only: a member who
// leaves drops out within 200 ms, and nothing holds the record the hub
// deletes. Lives in the annotation rights dialog of one whiteboard window.

#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationItem.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class CVideoCtrl;
class DlgWhiteBoardMemberList;
class QFont;
class QPainter;
class QTimer;

class DlgWhiteBoardAnnotationList : public QWidget {
    Q_OBJECT
public:
    // pWhiteBoard: the whiteboard window whose logout releases the choice.
    DlgWhiteBoardAnnotationList(QWidget* parent, QWidget* pWhiteBoard);
    ~DlgWhiteBoardAnnotationList() override;

    // The chosen members' user ids, in the order they were chosen.
    const std::vector<std::string>& selectedUserIds() const { return m_vecUserIDs; }
    // The chosen members still in the meeting (those who left are dropped,
    // logged), in order.
    std::vector<CVideoCtrl*> liveMembers();

    DlgWhiteBoardMemberList* memberPicker() const { return m_pMemberPicker; }
    // The chips of the last paint, the add chip first.
    const std::vector<DlgWhiteBoardAnnotationItem>& paintedItems() const { return m_vecItems; }
    QString paintedName(size_t index) const { return index < m_vecNames.size() ? m_vecNames[index] : QString(); }
    int allItemHeight() const { return m_iAllItemHeight; }
    int scrollbarHeight() const { return m_iScrollbarH; }
    int startPos() const { return m_iStartPos; }
    QRect scrollbarRect() const { return m_rcScrollbar; }

    // The text cut with "..." to fit the width; empty when not even one
    // character and "..." fit.
    static QString getOmitText(const QString& qstrText, int iWidth, const QFont& font);

public slots:
    void slRemoveOfflineMembers();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onClickAnnotationItemAdd(QWidget* pSender);
    void onClickAnnotationItemRadioCheck(const QString& qstrUserID);
    void onLogoutWB(QWidget* pWB);
    void resetAllItemHeight();
    int clampedStart(int iStart) const;
    void drawSelMember(QPainter& painter, const QRect& rcChip, const std::string* pUserID);
    void drawScrollbar(QPainter& painter);

    QPointer<QWidget> m_pWhiteBoard;
    std::vector<std::string> m_vecUserIDs;
    std::vector<DlgWhiteBoardAnnotationItem> m_vecItems;
    std::vector<QString> m_vecNames;   // as painted, by chip
    int m_iAllItemHeight = 0;
    int m_iScrollbarH = 0;
    int m_iStartPos = 0;
    bool m_bDragging = false;
    QPoint m_ptLast;
    QRect m_rcScrollbar;
    DlgWhiteBoardMemberList* m_pMemberPicker = nullptr;
    QTimer* m_pOfflineTimer = nullptr;
};
