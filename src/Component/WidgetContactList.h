#pragma once
// Paints the hub's enterprise contact list from a start index: an index
// letter header the first time a letter is met since resetContactList, then
// one row per contact, until the widget's bottom.

#include <QSet>
#include <QString>
#include <QWidget>

class WidgetContactList : public QWidget {
    Q_OBJECT
public:
    explicit WidgetContactList(QWidget* parent = nullptr);

    // Forgets which index letters were drawn.
    void resetContactList();
    void setStartIndex(int iIdx) { m_iStartIdx = iIdx < 0 ? 0 : iIdx; }
    int startIndex() const { return m_iStartIdx; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iStartIdx = 0;
    QSet<QString> m_setDrawnLetters;
};
