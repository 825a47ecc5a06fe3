#pragma once
// The chat panel's recipient picker: a painted combo box whose list opens
// above it in a frameless pop-up of its own. Rows are painted and hit-tested
// by hand; a click travels on the hub signal sigMeetingRoomComboxItemClick
// and only the picker it names acts on it. Main thread only.

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// The painted rows of the picker's entries.
class ComboBoxForChatUserItemList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;

    ComboBoxForChatUserItemList(QComboBox* combo, QWidget* parent);
    ~ComboBoxForChatUserItemList() override;

    void setColors(const QColor& background, const QColor& hover, const QColor& text);
    void setParentWidget(QWidget* owner) { m_pOwner = owner; }
    QWidget* getParentWidgetPtr() const { return m_pOwner; }
    void SetCurSelect(int index) { m_iCurrent = index; }
    void ClearShowList();
    // Current index and total height taken anew from the picker.
    void resetItemList();
    // Scrolls by -d, kept inside the list.
    void addCurStartPosY(int d);

    int scrollOffset() const { return m_iScroll; }
    int hoverIndex() const { return m_iHover; }
    // The rows drawn by the last paint (hit rectangle and entry index), for tests.
    QList<QPair<QRect, int>> shownRows() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        QString text;
        QRect hit;
        int index = -1;
    };
    int rowAt(const QPoint& pt) const;

    QList<Row*> m_rows;
    QPointer<QWidget> m_pOwner;
    QPointer<QComboBox> m_pCombo;
    QColor m_background{QStringLiteral("#4B4F58")};
    QColor m_hover{QStringLiteral("#19FFFFFF")};
    QColor m_text{QStringLiteral("#E0E0E0")};
    int m_iCurrent = -1;
    int m_iHover = -1;
    int m_iScroll = 0;
    int m_iTotalHeight = 0;
};

// The frameless pop-up window that holds the rows, with rounded corners.
class ComboBoxForChatUserItemListParentWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 205;

    ComboBoxForChatUserItemListParentWidget(QComboBox* combo, QWidget* parent);

    void setColor(const QColor& background, const QColor& hover, const QColor& text);
    // The height capped at the most the pop-up may be; the rows inside leave 2 px above and below.
    void setGeometry(int x, int y, int w, int h);
    ComboBoxForChatUserItemList* itemList() const { return m_pList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ComboBoxForChatUserItemList* m_pList = nullptr;
    int m_iMaxHeight = kMaxHeight;
    QColor m_background{QStringLiteral("#4B4F58")};
};

class ComboBoxForChatUserList : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxForChatUserList(QWidget* parent = nullptr);
    ~ComboBoxForChatUserList() override;

    // The pop-up stays where the window manager puts it; nothing to raise.
    void ComboboxRaiseToTop(QWidget*) {}
    ComboBoxForChatUserItemListParentWidget* popupWidget() const { return m_pPopup; }
    // The height the pop-up opens with for the current entries.
    int popupHeight() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onItemClick(QWidget* pDlgPopup, QWidget* pComboBox, const QString& text, int index);
    void layoutPopup();

    QPointer<ComboBoxForChatUserItemListParentWidget> m_pPopup;
    QImage m_imgArrow;
};
