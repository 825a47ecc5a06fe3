#pragma once
// The header row of a day group in the meeting lists ("今天", "昨天" or
// "MM月dd日"), and the attendee scroll area that keeps wheel turns at its
// ends from scrolling the page around it.

#include <QScrollArea>
#include <QWidget>

class QFrame;
class QLabel;

class MeetingListDateTitle : public QWidget {
    Q_OBJECT
public:
    explicit MeetingListDateTitle(QWidget* parent = nullptr);

    void SetDateFirst(const QString& qstrText);
    void SetDateSecond(const QString& qstrText);
    // The first group of a list: no rule, 42 px high, texts at y 14.
    void HideLine();

    QLabel* firstLabel() const { return m_pLabelFirst; }
    QLabel* secondLabel() const { return m_pLabelSecond; }
    QFrame* line() const { return m_pLine; }

private:
    QWidget* m_pWidget = nullptr;
    QFrame* m_pLine = nullptr;
    QLabel* m_pLabelFirst = nullptr;
    QLabel* m_pLabelSecond = nullptr;
};

class MeetingDetailPersonsScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit MeetingDetailPersonsScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
