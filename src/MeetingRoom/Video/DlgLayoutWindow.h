#pragma once
// One numbered window (cell) of the custom-layout editor: an attendee
// dropped on it is shown by initial, colour and name.

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class DlgLayoutWindow : public QWidget {
    Q_OBJECT
public:
    explicit DlgLayoutWindow(QWidget* parent = nullptr);

    void updateInfo(const QString& qstrName, int iColorIndex, const QString& qstrUserId);
    void setFillValue(bool bFilled);
    void setLayoutWindowsInfo(int iIndex, int iLayoutType);
    // Hover over a filled cell: red border and the delete button.
    void setMouseMoveStyleSheet(bool bHover);
    // A drag is over the cell: blue border.
    void SetDrapMove(bool bOver);

    QString userId() const { return m_qstrUserId; }
    bool isFilled() const { return m_bFilled; }
    int windowIndex() const { return m_iIndex; }
    int layoutType() const { return m_iLayoutType; }
    QFrame* frame() const { return m_pFrame; }
    QLabel* labelColor() const { return m_pLabelColor; }
    QLabel* labelLetter() const { return m_pLabel; }
    QLabel* labelNickName() const { return m_pLabelNickName; }
    QPushButton* deleteButton() const { return m_pButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabelColor = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pLabelNickName = nullptr;
    QPushButton* m_pButton = nullptr;
    QString m_qstrUserId;
    bool m_bFilled = false;
    int m_iIndex = 0;
    int m_iLayoutType = 0;
};
