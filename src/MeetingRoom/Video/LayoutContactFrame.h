#pragma once
// One attendee entry of the custom-layout editor's list, dragged onto a cell.

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

class LayoutContactFrame : public QWidget {
    Q_OBJECT
public:
    explicit LayoutContactFrame(QWidget* parent = nullptr);
    // The circle in the index's colour, the initial and the name.
    void updateInfo(const QString& qstrName, int iColorIndex);

    // The avatar colour of an index (0 to 3; any other the second).
    static QString colorOf(int iColorIndex);

    QString m_qstrUserId;
    QString m_qstrName;
    int m_iColorIndex = 0;

    QLabel* labelColor() const { return m_pLabelColor; }
    QLabel* labelLetter() const { return m_pLabel; }
    QLabel* labelName() const { return m_pLabelName; }

private:
    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabelColor = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pLabelName = nullptr;
};
