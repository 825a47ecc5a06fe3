#pragma once
// The bar over the video area that names another attendee's share.

#include <QWidget>

class DlgShareOtherTipBar : public QWidget {
    Q_OBJECT
public:
    explicit DlgShareOtherTipBar(QWidget* parent = nullptr);
    // Shown only while another attendee shares.
    void Show(bool bShow);
    bool isWanted() const { return m_bWanted; }
    // Centred at the top of its parent.
    void MoveToParetCenter();

private:
    bool m_bWanted = false;
};
