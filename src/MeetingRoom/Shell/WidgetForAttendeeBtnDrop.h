#pragma once
// The pop-out button in the side panel's header: a painted 16 x 16 icon on
// the pop-up background, lit while the cursor is over it. What a press does
// is the room's.

#include <QImage>
#include <QPushButton>

class WidgetForAttendeeBtnDrop : public QPushButton {
    Q_OBJECT
public:
    explicit WidgetForAttendeeBtnDrop(QWidget* parent = nullptr);
    bool isHovered() const { return m_bHover; }
    // The square the icon is painted into, centred in the button.
    QRect iconRect() const;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgNormal;
    QImage m_imgHover;
    bool m_bHover = false;
};
