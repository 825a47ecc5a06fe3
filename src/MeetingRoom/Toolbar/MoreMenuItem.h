#pragma once
// A row of the menu of actions on one attendee: the icon at the left, the
// text after it, painted by itself; the row lights up while the pointer is
// over it, and actions that put somebody out read in the exit colour.

#include <QColor>
#include <QImage>
#include <QToolButton>

class MoreMenuItem : public QToolButton {
    Q_OBJECT
public:
    explicit MoreMenuItem(QWidget* parent = nullptr);

    // Picture (skin prefix already applied; empty: none), text and exit style.
    void SetButtonParam(const QString& qstrIconPath, const QString& qstrText, bool bExitStyle);
    void setText(const QString& qstrText);

    bool isExitStyle() const { return m_bExitStyle; }
    QColor backgroundColor() const { return m_bkColor; }
    QColor textColor() const;
    static QColor hoverColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgIcon;
    QColor m_bkColor;
    bool m_bExitStyle = false;
};
