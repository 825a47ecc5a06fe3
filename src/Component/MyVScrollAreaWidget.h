#pragma once
// A small hand-made vertical scroll area: a content frame taller than its
// visible container, moved up and down by a painted 8-pixel handle that
// follows the mouse wheel. Put content into getContentFrame().

#include <QWidget>

class QFrame;
class QPushButton;

class MyVScrollAreaWidget : public QWidget {
    Q_OBJECT
public:
    explicit MyVScrollAreaWidget(QWidget* parent = nullptr);

    // A height not above the container's hides the handle column and gives
    // the content the frame's size; otherwise the content takes that height
    // and the handle shows the visible share of it, at the top.
    void setVirtualAreaHeight(int iHeight);
    QWidget* getContentFrame() const;

    // Moves pWidget by iDelta / -15 pixels inside 0 .. iRangeHeight minus its
    // height and emits vscrollChange with its position in that range.
    void onWheelMove(QWidget* pWidget, int iRangeHeight, int iDelta);

    // The handle's size for a column, visible container and content height:
    // column × container / content, within 1 .. 2000; 0 when nothing scrolls.
    static int handleHeightFor(int iColumnHeight, int iContainerHeight, int iContentHeight);

    QPushButton* scrollHandle() const { return m_pHandle; }
    QWidget* handleColumn() const;
    QWidget* container() const;

signals:
    void vscrollChange(double percent);

public slots:
    // Fraction 0 to 1 of the hidden part of the content scrolled past.
    void scroll(double percent);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFrames();

    QFrame* m_pFrame = nullptr;
    QFrame* m_pFrameContainer = nullptr;
    QFrame* m_pFrameVScrollBarContainer = nullptr;
    QFrame* m_pFrameVirtualArea = nullptr;
    QPushButton* m_pHandle = nullptr;
    QPushButton* m_pPushButton = nullptr;
    QPushButton* m_pPushButton2 = nullptr;
};
