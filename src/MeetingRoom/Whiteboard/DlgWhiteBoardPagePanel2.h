#pragma once
// The whiteboard's page indicator "%1 / %2" with a previous and a next
// arrow. A press asks for the neighbouring page (hub sigWBChangeToPageIdx
// naming its board); the numbers come back from the kit's page reports. It
// sits at the board's lower right, clear of the picture in picture.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

class DlgWhiteBoardPagePanel2 : public QWidget {
    Q_OBJECT
public:
    explicit DlgWhiteBoardPagePanel2(QWidget* parent);

    void setPageParam(int iCurPage, int iPageCount);
    void setCanChangePage(bool bCan);
    void setCanUpdate(bool bCan);
    int getCurPageIdx() const { return m_iCurPage; }
    int pageCount() const { return m_iPageCount; }
    bool canChangePage() const { return m_bCanChangePage; }
    void set720P(bool b720P);
    // At the lower right of board (screen coordinates), left of the picture
    // in picture where that window lies there; placed anew as it comes,
    // goes or moves.
    void placeAtCorner(const QRect& board);
    // The arrows as last painted (null before).
    QRect nextRect() const { return m_rcNext; }
    QRect preRect() const { return m_rcPre; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgNext;
    QImage m_imgNextOn;
    QImage m_imgPre;
    QImage m_imgPreOn;
    bool m_bCanChangePage = false;
    bool m_bCanUpdate = false;
    int m_iCurPage = 1;
    int m_iPageCount = 10;
    QRect m_rcNext;
    QRect m_rcPre;
    QRect m_rcBoard;                  // the board it was last placed on
    QPointer<QWidget> m_pPicInPic;    // watched while it shows
};
