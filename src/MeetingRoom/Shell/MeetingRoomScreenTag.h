#pragma once
// The check-in tag over the video area: says that a check-in runs and
// whether the local user has checked in (the hub's flag, read at each
// paint). Hides itself when the check-in ends; a click asks the room to
// react. Its width follows its text; a change is announced through the hub.

#include <QImage>
#include <QWidget>

class MeetingRoomScreenTag : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthNotSignedIn = 198;
    static constexpr int kWidthSignedIn = 185;
    static constexpr int kHeight = 32;

    explicit MeetingRoomScreenTag(QWidget* parent = nullptr);
    // The text the tag shows now.
    static QString text();

signals:
    void sigClickSignInTag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgTag;
    QImage m_imgJump;
};
