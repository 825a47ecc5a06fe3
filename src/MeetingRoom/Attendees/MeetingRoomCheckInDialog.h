#pragma once
// The check-in dialog: for hosts, administrators and the attendee who
// launched the running check-in, how many attendees have checked in, who
// (the painted list) and the button that ends the check-in. One instance
// (s_pInst), made without parent by the meeting controller and deleted by
// the meeting room at its teardown; it follows the check-in signals all
// that time, hidden or not, so the list is current whenever it opens.

#include "Component/PlacedAsShown.h"

#include <QPoint>
#include <QWidget>

class MeetingRoomCheckInList;
class QFrame;
class QLabel;
class QPushButton;
class WidgetMacTitle;
struct CCustomerInfo;

class MeetingRoomCheckInDialog : public PlacedAsShown<QWidget> {
    Q_OBJECT
public:
    explicit MeetingRoomCheckInDialog(QWidget* parent = nullptr);
    ~MeetingRoomCheckInDialog() override;

    static MeetingRoomCheckInDialog* s_pInst;

    void SetParentWidget(QWidget* parent);
    // Keeps the dialog on top while the local user shares the whole screen.
    void TestRaiseTop();

    // A check-in was ended by the attendee of this record (null: unknown).
    // The record's owner has released it; the customer is a copy.
    void onFinishBroadcast(const CCustomerInfo* pFinisher);

    MeetingRoomCheckInList* list() const { return m_pList; }
    QLabel* titleLabel() const { return m_pTitle; }
    QPushButton* endButton() const { return m_pEndButton; }
    QPushButton* closeButton() const { return m_pCloseButton; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void connectSignals();
    void testMove(QMouseEvent* event);
    void onLaunchAnswer(const QString& qstrParam);
    void onListBroadcast(const QString& qstrParam);
    void onUpdateAnswer(const QString& qstrParam);
    void onUpdateBroadcast(const QString& qstrParam);
    void onUpdateEvent(const QString& qstrParam);
    void onFinishAnswer(int iRet);
    void onEndClicked();
    void onSigninNum(int iNum);

    QFrame* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    MeetingRoomCheckInList* m_pList = nullptr;
    QPushButton* m_pEndButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    Qt::WindowFlags m_savedFlags;
    bool m_bFlagsSaved = false;
    QPoint m_ptLastGlobal;
};
