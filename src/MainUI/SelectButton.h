#pragma once
// One item of the home page's left column: icon, text and the blue bar at
// the right edge that marks the selected item.

#include <QImage>
#include <QWidget>

class LabelForImage;
class QFrame;
class QLabel;

class SelectButton : public QWidget {
    Q_OBJECT
public:
    SelectButton(QWidget* parent, uint uIndex);

    // Selects and emits mySigSelected when not selected yet.
    void OnPushButtonClicked();
    // The selected look, without a signal.
    void updateButtonStyle();
    bool isSelected() const { return m_bSelected; }
    uint index() const { return m_uIndex; }
    QString text() const;

    static void LoadSvgImage();

signals:
    void mySigSelected(uint index);

public slots:
    void selectOther();
    void mySlotSelected(uint index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showSelected(bool bSelected);

    QFrame* m_pBackFrame = nullptr;
    LabelForImage* m_pIcon = nullptr;
    QLabel* m_pText = nullptr;
    QFrame* m_pLine = nullptr;
    uint m_uIndex = 0;
    bool m_bSelected = false;

    static QImage s_imgMyMeeting;
    static QImage s_imgJoinMeeting;
    static QImage s_imgStartMeeting;
    static QImage s_imgHistoryMeeting;
    static QImage s_imgShareScreen;
    static QImage s_imgMeetingAssistant;
};
