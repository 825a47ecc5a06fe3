#pragma once
// The two-entry pop-up above the clear button of the sharer's board:
// clear the annotations drawn on this side, or everyone's. Each entry asks
// in a non-blocking box and reports the answer as the hub signal
// sigWBBtnCleanScreen naming the menu's board.

#include <QPainterPath>
#include <QWidget>

class QFrame;
class QPushButton;

class DlgWhiteBoardToolCleanMenu : public QWidget {
    Q_OBJECT
public:
    explicit DlgWhiteBoardToolCleanMenu(QWidget* parent);

    QPushButton* cleanLocalButton() const { return m_pBtnCleanLocal; }
    QPushButton* cleanAllButton() const { return m_pBtnCleanAll; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ask(bool bDelSelf);

    QFrame* m_pFrameClean = nullptr;
    QPushButton* m_pBtnCleanLocal = nullptr;
    QPushButton* m_pBtnCleanAll = nullptr;
    QPainterPath m_pathTail;
};
