#pragma once
// The share-source picker: the displays, a new whiteboard and the other
// programs' windows as tiles with thumbnails. Confirming asks the signalling
// for the permission of the chosen kind and closes; the room starts the
// chosen source once it is granted and calls TestShareType.

#include <QDialog>
#include <QPixmap>
#include <QScrollArea>

#include <memory>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QMouseEvent;
class QPushButton;
class WidgetMacTitle;

// A listed display: its position among the displays (its tile index too).
struct ShareScreenInfo {
    int iIndex = 0;
    QString qstrName;
    QPixmap pixmap;
};

// A listed window.
struct ShareWinInfo {
    unsigned long long winId = 0;   // native window, never 0
    QString qstrTitle;
    int iTileIndex = 0;
};

// The picker's scroll area: a slim scroll bar in the palette's colours.
class UScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit UScrollArea(QWidget* parent = nullptr);
signals:
    void scrollTo(int pos, int max);

protected:
    void scrollContentsBy(int dx, int dy) override;
};

class DlgSelectShareSource : public QDialog {
    Q_OBJECT
public:
    // Share types as confirmed: 1 display, 2 window, 3 whiteboard, 7 an HDMI
    // capture source (never chosen here).
    enum { TypeNone = 0, TypeScreen = 1, TypeWindow = 2, TypeBoard = 3, TypeHdmi = 7 };
    explicit DlgSelectShareSource(QWidget* parent = nullptr);
    ~DlgSelectShareSource() override;

    // Every meeting starts with the picker's options off: the computer's
    // sound and smooth-first. The room sets them so at its join, whether or
    // not the picker is built.
    static void ResetShareOptions();

    // Asks the signalling for the selected tile's permission; the share type
    // asked for, 0 when nothing was asked.
    int RequestShare();
    // Emits the hub's sigShareSelectConfirm for the chosen share: 1 with the
    // display's position, 2 with the window's, 3 and 7 with 0.
    void TestShareType();
    // The chosen display, or null.
    const ShareScreenInfo* GetShareScreenInfoPtr() const;
    // The chosen window, or null.
    const ShareWinInfo* GetShareWinInfoPtr() const;
    // The current rectangle of the window at that position of the window
    // list; the null rectangle for any other position.
    QRect getAppWndRect(int iIndex) const;
    // Gives the tile its unselected look (nothing outside the tile list).
    void UnselectItem(int iIndex);
    // Dragging the frameless picker: the room hands it every press and move
    // the picker receives.
    void testMove(QMouseEvent* event);

    // What the user sees and presses.
    const std::vector<QPushButton*>& tiles() const { return m_vecTiles; }
    QLabel* nameLabelOf(int iTile) const;
    QLabel* thumbnailOf(int iTile) const;
    int selectedIndex() const { return m_iSelIndex; }
    int boardTileIndex() const { return m_iBoardIndex; }
    int chosenType() const { return m_iShareType; }
    QPushButton* okButton() const { return m_pBtnOk; }
    QPushButton* cancelButton() const { return m_pBtnCancel; }
    QPushButton* smoothFirstButton() const { return m_pBtnSmoothFirst; }
    QPushButton* shareAudioButton() const { return m_pBtnShareAudio; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }
    UScrollArea* scrollArea() const { return m_pScrollArea; }

public slots:
    void on_pushButtonScreenShareOk_clicked();
    void on_pushButtonScreenShareCancel_clicked();
    void on_pushButtonClose_clicked();
    void on_pbShareAudio_clicked(bool bChecked);
    void on_pushButtonSmoothFirst_clicked(bool bChecked);
    void on_pushButtonVCDSetting_clicked(bool bChecked);
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void refresh();
    void clearTiles();
    void addTile(const QString& qstrText, const QPixmap& pixmap, bool bBoard);
    void selectTile(int iIndex);
    void setTileLook(int iIndex, bool bSelected);
    void unselectAndClose();
    static void setCheckLook(QPushButton* pButton, bool bChecked);

    QFrame* m_pFrame = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    QLabel* m_pTitle = nullptr;
    UScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pContainer = nullptr;
    QGridLayout* m_pGrid = nullptr;
    QPushButton* m_pBtnShareAudio = nullptr;
    QLabel* m_pLblShareAudio = nullptr;
    QPushButton* m_pBtnSmoothFirst = nullptr;
    QLabel* m_pLblSmoothFirst = nullptr;
    QPushButton* m_pBtnVCDSetting = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    QPushButton* m_pBtnOk = nullptr;

    // The tiles in display order (a tile's index is its place here) and
    // their name labels and thumbnails (null where a tile has none).
    std::vector<QPushButton*> m_vecTiles;
    std::vector<QLabel*> m_vecLabels;
    std::vector<QLabel*> m_vecThumbs;
    // The sources listed at the last show, kept until the next one: the
    // grant that reads them comes after the picker closed.
    std::vector<std::unique_ptr<ShareScreenInfo>> m_vecScreens;
    std::vector<std::unique_ptr<ShareWinInfo>> m_vecWins;
    int m_iBoardIndex = 0;
    int m_iSelIndex = 0;
    int m_iShareType = TypeNone;
    int m_iScreenPos = 0;
    int m_iWinPos = 0;
    QPoint m_ptDrag;   // global pointer position of the last press or drag step
};
