#pragma once
// The painted attendee list of the quality monitor's picker: a "默认" row
// (the monitor's automatic choice) and one row per attendee with its
// microphone and camera state. It keeps the chosen row; a search text
// filters the rows by name.

#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

// One row of the picker, copied freely.
struct QosPersonData {
    bool bSelected = false;   // carries the check mark
    QRect rcRow;              // where the row was last painted
    QString qstrName;
    QString qstrUserId;       // empty for the default row
    int iAudioState = 0;      // 1 microphone open, 0 closed, 2 none
    int iCameraState = 0;     // 1 camera open, 0 closed, 2 none
    bool bIsDefault = false;
};

class listAttendeeWgt : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;

    explicit listAttendeeWgt(QWidget* parent = nullptr);
    ~listAttendeeWgt() override;

    // Rebuilds all rows from the hub's attendee order, keeping the chosen
    // user while it is listed, else falling back to the default row.
    void UpdateAttendeeList();
    // Sets (non-empty) or clears the name filter; case is ignored for Latin
    // letters. The results keep the rows' states of this moment.
    void SearchDefaultListByText(const QString& qstrText);
    // Chooses the first shown row and emits SelectMember; nothing without rows.
    void SelectDefault();

    const QosPersonData& chosen() const { return m_chosen; }
    const std::vector<QosPersonData>& allRows() const { return m_vecAll; }
    // The rows the list shows: the search results while searching, else all.
    const std::vector<QosPersonData>& shownRows() const;
    // The rows as last painted (or pressed), with their rectangles and marks.
    const std::vector<QosPersonData>& paintedRows() const { return m_vecShown; }
    bool isSearching() const { return m_bSearching; }
    int startPosition() const { return m_iStart; }

signals:
    void SelectMember();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeOverShownRows();
    void layOutShownRows();
    void chooseShownRow(size_t index);
    void clampStart();
    void resetStartIfPastEnd();
    int contentHeight() const;

    std::vector<QosPersonData> m_vecAll;
    std::vector<QosPersonData> m_vecSearch;
    std::vector<QosPersonData> m_vecShown;
    QosPersonData m_chosen;
    bool m_bSearching = false;
    int m_iStart = 0;
    QRect m_rcBar;
    bool m_bBarDrag = false;
    bool m_bListDrag = false;
    QPoint m_ptLast;
};
