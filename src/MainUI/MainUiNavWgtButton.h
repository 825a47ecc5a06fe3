#pragma once
// A painted button of the navigation bar: a 30 x 30 icon over an 18 px
// caption, in a pressed (page selected) or released look.

#include <QImage>
#include <QPushButton>
#include <QString>

class MainUiNavWgtButton : public QPushButton {
    Q_OBJECT
public:
    explicit MainUiNavWgtButton(QWidget* parent = nullptr);

    void SetButtonParam(const QString& qstrPressedIcon, const QString& qstrNormalIcon, const QString& qstrText);
    // The selected look; emits nothing.
    void SetButtonPress(bool bPress);
    bool IsButtonPress() const { return m_bPress; }
    QString ButtonText() const { return m_qstrText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgNormal;
    QImage m_imgPressed;
    QString m_qstrText;
    bool m_bPress = false;
};
