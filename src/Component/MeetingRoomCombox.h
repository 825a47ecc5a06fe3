#pragma once
// The painted combo boxes' drop-down list (MeetingRoomComboxList) and the
// combo box used inside a meeting (MeetingRoomCombox).
//
// The list is a borderless top-level window with one 32-pixel row per item
// of its combo box. A clicked row is announced through the hub signal
// QGlobalData::sigMeetingRoomComboxItemClick; every combo box hears it and
// acts only when it names itself. Main thread only.

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// One row of the list.
struct ComboxItemInfo {
    enum State { Normal = 0, Hovered = 1, Selected = 2, SelectedHovered = 3 };
    QString qstrText;
    QRect rcItem;   // written while painting
    int iState = Normal;
};

class MeetingRoomComboxList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kMargin = 6;
    // Height of a list of iRows rows: 6 pixels free above and below.
    static int heightForRows(int iRows) { return kRowHeight * iRows + 2 * kMargin; }

    // pParent is not used: the list is always a window of its own.
    MeetingRoomComboxList(QComboBox* pComboBox, QWidget* pParent);
    ~MeetingRoomComboxList() override;

    // Anchor widget, reported as the first argument of the item-click signal.
    void setParentWidget(QWidget* pWidget) { m_pParentWidget = pWidget; }
    QWidget* getParentWidgetPtr() const { return m_pParentWidget; }
    // The last flag is kept for callers' symmetry; nothing reads it.
    void setColor(const QColor& background, const QColor& hover, const QColor& text, bool bFlag);
    void setSelectImg(bool bShow, const QString& qstrPath);
    // Marks the row of the combo box's current index when its text is qstrText.
    void SetCurSelect(const QString& qstrText);
    void resetItemList();
    // Shows only the items that start with qstrText, ignoring case.
    void DisplayMatchText(const QString& qstrText);
    int Count() const { return m_listItems.size(); }
    void Clear();
    void AddItem(const QString& qstrText);

    // Read access for owners and tests.
    QString itemText(int i) const;
    int itemState(int i) const;
    QString matchText() const { return m_qstrMatchText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Its box keeps the focus and hands it Escape (closes), Return and
    // Enter (choose the marked row) and the arrows (move the mark).
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void markCurrent(const QString& qstrText);
    // The row chosen: announced, and the list closes.
    void choose(int iRow);
    // The row the keys are on: the hovered one, else the ticked one; -1.
    int keyRow() const;
    void moveKeyRow(int iStep);
    QString comboText(int i) const;

    QList<ComboxItemInfo*> m_listItems;
    QImage m_imgSelect;
    QString m_qstrMatchText;
    QWidget* m_pParentWidget = nullptr;
    QPointer<QComboBox> m_pComboBox;
    QColor m_colorBackground;
    QColor m_colorHover;
    QColor m_colorText;
    bool m_bShowSelectImg = true;
};

class MeetingRoomCombox : public QComboBox {
    Q_OBJECT
public:
    explicit MeetingRoomCombox(QWidget* parent = nullptr);
    ~MeetingRoomCombox() override;

    void setDefaultText(const QString& qstrText) { m_qstrDefaultText = qstrText; }
    QString defaultText() const { return m_qstrDefaultText; }
    void setParentWidget(QWidget* pWidget);

    // These hide QComboBox's own: they also rebuild an open list.
    void addItem(const QString& qstrText, int iUserValue);
    void addItem(const QString& qstrText);
    void clear();

    MeetingRoomComboxList* popupList() const { return m_pComboxList; }

signals:
    void sigResetItemList();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onItemClick(QWidget* pDlgPopup, QWidget* pComboBox, const QString& qstrItemText, int index);

    QString m_qstrDefaultText;
    QImage m_imgArrow;
    MeetingRoomComboxList* m_pComboxList = nullptr;
};
