#pragma once
// The quality monitor's attendee picker: a search line over the painted
// attendee list. It keeps the choice; it hides itself after every choice and
// whenever it loses activation, keeping its search text.

#include "MeetingRoom/Settings/QosAttendeeListWgt.h"

#include <QWidget>

class QAction;
class QFrame;
class QLineEdit;

class DlgQosUserSearch : public QWidget {
    Q_OBJECT
public:
    explicit DlgQosUserSearch(QWidget* parent = nullptr);
    ~DlgQosUserSearch() override;

    void UpdateAttendeeList();
    // A copy of the chosen row.
    QosPersonData GetSelectedPerson() const;
    // Chooses the first shown row (the default row unless a filter hides it).
    void SelectDefaultItem();

    QLineEdit* searchEdit() const { return m_pLineEditSearch; }
    listAttendeeWgt* list() const { return m_pList; }
    // Present only while there is a search text.
    QAction* clearAction() const { return m_pClearAction; }

signals:
    void sigAttendeeItemSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSearchTextChanged(const QString& qstrText);

    QFrame* m_pFrame = nullptr;
    QLineEdit* m_pLineEditSearch = nullptr;
    listAttendeeWgt* m_pList = nullptr;
    QAction* m_pSearchAction = nullptr;
    QAction* m_pClearAction = nullptr;
};
