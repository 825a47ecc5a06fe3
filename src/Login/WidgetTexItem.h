#pragma once
// The consent line next to a log-in page's agreement check box:
// "我已阅读并同意 服务协议 和 隐私政策", the two agreement names as links.
// The link cells are known only once the line has been painted; before that
// a click does nothing.

#include <QRect>
#include <QWidget>

class WidgetTexItem : public QWidget {
    Q_OBJECT
public:
    explicit WidgetTexItem(QWidget* parent = nullptr);

    QRect serviceTextRect() const { return m_rcServiceText; }
    QRect privacyTextRect() const { return m_rcPrivacyText; }

signals:
    void sigClickService();
    void sigClickPrivacy();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect m_rcServiceText;
    QRect m_rcPrivacyText;
};
