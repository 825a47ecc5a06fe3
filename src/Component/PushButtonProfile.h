#pragma once
// The round avatar button of the main window's navigation bar: the head
// image (head index below 0) or a coloured circle (index 0 to 3), with the
// button's text (the short name) in white in the middle.

#include <QImage>
#include <QPushButton>

class PushButtonProfile : public QPushButton {
    Q_OBJECT
public:
    explicit PushButtonProfile(QWidget* parent = nullptr);

    void setBakImgPath(const QString& qstrPath);
    // The caller repaints.
    void setHeadIdx(int iIdx);
    int headIdx() const { return m_iHeadIdx; }

    // The circle colour of an avatar index; indexes outside 0..3 wrap into
    // the table so that a stray value never reads past it.
    static QColor headColour(int iIdx);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_img;
    int m_iHeadIdx = 0;
};
