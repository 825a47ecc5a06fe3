#pragma once
// Frames of the meeting room's side panels.
//
// ResizeableWindowWidget holds one panel: a content area for the panel's real
// widget (its centre widget), a title row kept out of sight, a small pop-up
// with "关闭" and "弹出", and three named looks of its frame.
// MeetingRoomDialog_WidgetAttendeeAndChat is the container of the attendee
// and chat panels: it paints its own rounded background, with square corners
// where it touches the room while docked.

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// 0 hidden, 1 top style with a drop button, 2 docked at the room's right
// edge, 3 not used, 4 a separate pop-up window.
enum ResizeableWindowStyle {
    ResizeableWindowStyle_Hide = 0,
    ResizeableWindowStyle_Top = 1,
    ResizeableWindowStyle_Full = 2,
    ResizeableWindowStyle_Unused = 3,
    ResizeableWindowStyle_Float = 4,
};

class ResizeableWindowWidget : public QWidget {
    Q_OBJECT
public:
    explicit ResizeableWindowWidget(QWidget* parent = nullptr);

    void setTitle(const QString& qstrTitle);
    void setTopStyle();
    void setBottomStyle();
    void setFloatStyle();
    void setResizeableWindowStyle(ResizeableWindowStyle eStyle);
    ResizeableWindowStyle windowStyle() const { return m_eWindowStyle; }
    void setCenterWidget(QWidget* pWidget);
    QWidget* getCenterWidget() const { return m_pCenterWidget; }
    void setCenterWidgetChat(QWidget* pWidget);
    void showPopup();
    void hidePopup();
    void setMyShadow(bool bShadow);

    // Parts the room and tests reach.
    QFrame* frame() const { return m_pFrame; }
    QFrame* framePopup() const { return m_pFramePopup; }
    QFrame* frameContent() const { return m_pFrameContent; }
    QWidget* titleRow() const { return m_pWidgetTitle; }
    QLabel* titleLabel() const { return m_pLabelTitle; }
    QPushButton* dropButton() const { return m_pBtnDrop; }
    QPushButton* titleCloseButton() const { return m_pBtnTitleClose; }
    int centerRightMargin() const { return m_iCenterRightMargin; }

signals:
    void floatAttendee();
    void pushClose();
    void visibleSignal(bool bShow);

public slots:
    void on_pushButtonClose_clicked();
    void on_pushButtonTitleClose_clicked();
    void on_pushButtonFloat_clicked();
    void on_pushButtonDrop_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();

    QFrame* m_pFrame = nullptr;
    QWidget* m_pWidgetTitle = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QPushButton* m_pBtnTitleClose = nullptr;
    QPushButton* m_pBtnDrop = nullptr;
    QFrame* m_pFrameContent = nullptr;
    QFrame* m_pFramePopup = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    QPushButton* m_pBtnFloat = nullptr;
    QFrame* m_pFrameAttendee = nullptr;
    QWidget* m_pWidgetNameCircleList = nullptr;

    ResizeableWindowStyle m_eWindowStyle = ResizeableWindowStyle_Full;
    QWidget* m_pCenterWidget = nullptr;
    QWidget* m_pCenterWidgetChat = nullptr;
    int m_iCenterRightMargin = 0;
    int m_iChatTopMargin = 10;
};

class MeetingRoomDialog_WidgetAttendeeAndChat : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomDialog_WidgetAttendeeAndChat(QWidget* parent = nullptr);

    void setBackColor(const QColor& color);
    // Popped out into a window of its own.
    bool isWindowStyle() const { return (windowType() & 0x3) != 0; }
    QColor backColor() const { return m_backColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backColor = QColor(QStringLiteral("#383C44"));
};
