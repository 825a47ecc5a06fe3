#pragma once
// A row of the toolbar's more pop-up: the icon at the left, the text after
// it, painted by itself; the row lights up while the pointer is over it.

#include <QColor>
#include <QImage>
#include <QPushButton>

class ToolbarMoreButton : public QPushButton {
    Q_OBJECT
public:
    explicit ToolbarMoreButton(QWidget* parent = nullptr);

    // Picture (skin prefix already applied) and text.
    void SetButtonParam(const QString& qstrIconPath, const QString& qstrText);

    QString buttonText() const { return m_qstrText; }
    QString iconPath() const { return m_qstrIconPath; }
    const QImage& icon() const { return m_imgIcon; }
    QColor backgroundColor() const { return m_bkColor; }
    static QColor hoverColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_qstrText;
    QString m_qstrIconPath;
    QImage m_imgIcon;
    QColor m_bkColor;
};
