#pragma once
// The tool strip along the bottom of a whiteboard or annotation window,
// painted by itself. Every press becomes a hub signal naming the owning
// window; the owner positions it, chooses its mode and sets the current
// button.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>

class DlgWhiteBoardToolbar : public QDialog {
    Q_OBJECT
public:
    enum emWhiteBoardToolbarButton {
        BtnNone = 0,
        BtnHide = 1,
        BtnSelect = 2,
        BtnPen = 3,
        BtnHighlighter = 4,
        BtnLaser = 5,
        BtnText = 6,
        BtnPhoto = 7,
        BtnShape = 8,
        BtnErase = 9,
        BtnUndo = 10,
        BtnRedo = 11,
        BtnClean = 12,
        BtnSave = 13,
        BtnAnnotationAuth = 14,
        BtnExit = 15,
        BtnCount = 16
    };

    explicit DlgWhiteBoardToolbar(QWidget* owner);
    ~DlgWhiteBoardToolbar() override;

    // The local user owns the board (rights and exit shown, 800 wide), else
    // a viewer's 650 (annotation toolbars stay 800).
    void setLocalShare(bool bLocalShare);
    void setAnnonate(bool bAnnonate);
    // The compact margin, for good.
    void resizeFor720P();
    void setToolEnable(int id, bool bEnable);
    bool isToolEnabled(int id) const;
    void setCurBtnTypePress(int id) { m_iCurButton = id; }
    int getCurPressBtnType() const { return m_iCurButton; }
    int getPrePressButtonType() const { return m_iPrevButton; }
    int hoverButton() const { return m_iHoverButton; }
    QRect getBtnPenRect() const { return m_rcHit[BtnPen]; }
    QRect getBtnPenHighlighterRect() const { return m_rcHit[BtnHighlighter]; }
    QRect getBtnShapeRect() const { return m_rcHit[BtnShape]; }
    QRect getBtnCleanRect() const { return m_rcHit[BtnClean]; }
    // The hit rectangle of a button as last painted (null before the first
    // paint or for a button not shown).
    QRect buttonRect(int id) const;
    void setShapeType(int iKind);
    int shapeType() const { return m_iShapeType; }
    bool isLocalShare() const { return m_bLocalShare; }
    bool isAnnonate() const { return m_bAnnonate; }
    bool isLargeScreen() const { return m_bLargeScreen; }
    void InitImage() { LoadBtnSvg(true); }
    void InitSlotMap() {}
    // The buttons shown, left to right.
    QVector<int> shownButtons() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LoadBtnSvg(bool bFirst);
    void LoadShapeSvg(bool bFirst);
    void resetSizes();
    int hitButton(const QPoint& pt, const int* order, int count) const;
    void pressButton(int id);
    void pressClean();

    QWidget* m_pOwner;
    bool m_bLocalShare = true;
    bool m_bAnnonate = false;
    bool m_bLargeScreen = true;
    int m_iHoverButton = BtnNone;
    int m_iCurButton = BtnSelect;
    int m_iPrevButton = BtnSelect;
    int m_iShapeType = 0;
    std::array<bool, BtnCount> m_bEnabled;
    std::array<QRect, BtnCount> m_rcHit;
    QRect m_rcWindow;
    int m_iIconSize = 28;
    int m_iCellWidth = 54;
    int m_iLabelHeight = 22;
    std::array<QImage, BtnCount> m_imgNormal;
    std::array<QImage, BtnCount> m_imgOn;
    std::array<QImage, 7> m_imgShape;
    std::array<QImage, 7> m_imgShapeOn;
    QPoint m_ptDragFrom;
};
