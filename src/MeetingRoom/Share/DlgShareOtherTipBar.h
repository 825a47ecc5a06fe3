#pragma once
// The bar shown while the user watches another attendee's screen or window
// share: "您正在观看 <name> 的共享" on green and a blue annotate button.
// Centred in the room's title bar, or over the extended-screen window at the
// top of the desktop while that window is shown.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class DlgShareOtherTipBar : public QWidget {
    Q_OBJECT
public:
    explicit DlgShareOtherTipBar(QWidget* parent = nullptr);

    // Names the sharer; the bar takes the text's width.
    void SetShareUserName(const QString& qstrName);
    QString text() const { return m_qstrText; }
    // Centres the bar where it belongs (the argument is not used).
    void MoveToParetCenter(int iUnused = 0);
    // Shows the bar only while another attendee's screen or window share runs.
    void Show(bool bShow);
    // The annotate button, as last painted (null before).
    QRect annotateRect() const { return m_rcAnnonate; }

signals:
    void sigClickAnnonate();
    void sigShowTipBar(bool bShow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onClickAnnonate();
    void onCommentsStart();
    // Out of screen capture while a whiteboard saves a picture.
    void onWBSave();
    void onWBSaveEnd();

    QString m_qstrText;
    QFont m_font;
    int m_iTextWidth = 0;
    QImage m_imgAnnonate;
    QRect m_rcAnnonate;
    bool m_bCaptureExcluded = false;
};
