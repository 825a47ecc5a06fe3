#pragma once
// The applications page of the attendee panel: one painted row per pending
// application (to record, share, speak or open the camera), newest on top,
// with agree and refuse buttons. A repeated application of the same kind by
// the same user replaces the older row.

#include "MeetingRoom/Attendees/DlgAttendeeApplyItem.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"

#include <QList>
#include <QWidget>

#include <string>

class QFrame;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

class ApplyListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ApplyListWidget(QWidget* parent = nullptr);

    void addApply(const tagApplyInfo& info);
    // Removes every row of the same user and kind (an application settled
    // elsewhere).
    void updateApplyList(const tagApplyInfo& info);
    int getApplyCount() const { return m_lstItems.size(); }
    void clearApplyList();
    // Shows the rows whose name holds the text (letter case counts), hides
    // the others; returns how many show. An empty text shows all.
    int searchApplyByText(const QString& qstrText);
    void setResizeableWindowStyle(ResizeableWindowStyle eStyle);
    ResizeableWindowStyle windowStyle() const { return m_eStyle; }
    void refreshUI();
    // The rows in the order they were added (shown the other way round).
    const QList<DlgAttendeeApplyItem*>& items() const { return m_lstItems; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }

public slots:
    void slotAgreeBtnClicked(std::string strReqID);
    void slotRefuseBntClicked(std::string strReqID);

signals:
    // The request id of the application agreed to or refused.
    void sigAgreeBtnClick(std::string strReqID);
    void sigRefuseBtnClick(std::string strReqID);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeItem(DlgAttendeeApplyItem* pItem);
    bool takeByRequest(const std::string& strReqID);

    QList<DlgAttendeeApplyItem*> m_lstItems;
    QFrame* m_pFrame = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QVBoxLayout* m_pRowLayout = nullptr;
    QSpacerItem* m_pSpacer = nullptr;
    ResizeableWindowStyle m_eStyle = ResizeableWindowStyle_Full;
};
