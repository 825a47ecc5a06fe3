#pragma once
// The side window's tab bar: one button per open tab ("字幕" type 0, "AI总结"
// type 1), the selected one with a menu icon whose pop-up offers "弹出",
// "设置" (subtitles only) and "关闭". Tabs open, close and get selected only
// through hub signals, so every window that drives the side window reaches
// the same bar.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class MeetingRoomSideWndTopTabButton;

class MeetingRoomSideWndTabMenu : public QWidget {
    Q_OBJECT
public:
    MeetingRoomSideWndTabMenu(QWidget* parent, MeetingRoomSideWndTopTabButton* button);

    struct Item {
        QRect rect;   // set when painted, for hit tests
        QString text;
        bool bHover = false;
        int iId = 0;
    };
    void AddMenuItem(const QString& text, int iId);
    const QVector<Item>& items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static constexpr int kItemHeight = 32;
    MeetingRoomSideWndTopTabButton* const m_pButton;
    QVector<Item> m_items;
};

class MeetingRoomSideWndTopTabButton : public QWidget {
    Q_OBJECT
public:
    MeetingRoomSideWndTopTabButton(const QString& text, int iTabType, QWidget* parent);

    int ButtonTabType() const { return m_iTabType; }
    QString text() const { return m_qstrText; }
    // 0 not selected, 1 selected, 2 selected with the pointer on the menu icon.
    int state() const { return m_iState; }
    void setState(int iState);
    QRect menuIconRect() const { return m_rcMenu; }
    void ShowMenu();
    MeetingRoomSideWndTabMenu* menu() const { return m_pMenu; }

    static constexpr int s_iImgW = 16;
    static constexpr int s_iImgH = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_qstrText;
    int m_iTabType = 0;
    QRect m_rcMenu;
    int m_iState = 0;
    MeetingRoomSideWndTabMenu* m_pMenu = nullptr;   // a child, made on first use

    static QImage s_imgMenuBtnNormal;
    static QImage s_imgMenuBtnHover;
};

class MeetingRoomSideWndTop : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomSideWndTop(QWidget* parent = nullptr);

    // Removes the first tab of the type; the last one gone tells the room
    // (sigSideWndCloseAllTab). A button removed by its own menu's press is
    // deleted once that press is handled.
    void RemoveBtnType(int iType);
    void ReposTabBtn();
    int GetTabCount() const { return m_lstButtons.size(); }
    int GetCurTabType() const;
    const QList<MeetingRoomSideWndTopTabButton*>& buttons() const { return m_lstButtons; }
    MeetingRoomSideWndTopTabButton* currentButton() const { return m_pCurButton; }
    MeetingRoomSideWndTopTabButton* buttonOfType(int iType) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addTab(const QString& text, int iType);
    void onClickTabButton(QWidget* pButton);
    void onClickAISummary(bool bOpen);

    QList<MeetingRoomSideWndTopTabButton*> m_lstButtons;
    MeetingRoomSideWndTopTabButton* m_pCurButton = nullptr;
};
