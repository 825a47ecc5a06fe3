#include "Component/WidgetMacTitle.h"

#include "Common/GenerateResources.h"
#include "Component/PictureFile.h"

#include <QPainter>

#include <QPushButton>

namespace {

// A transparent, borderless dot drawn by its picture; under the mouse it
// shows the "_Tag" picture with the dot's symbol. Each picture is read when
// first painted: a strip not yet shown, or a dot not yet hovered, reads none.
class MacDot : public QPushButton {
public:
    MacDot(QWidget* parent, const QString& qstrColour)
        : QPushButton(parent), m_qstrColour(qstrColour)
    {
        // Round: what lies beneath shows at the corners.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool bHover = underMouse();
        QPixmap& pixmap = bHover ? m_pixHover : m_pixPlain;
        if (pixmap.isNull())
            pixmap = PictureFile::read(QStringLiteral(":/Image/Mac_%1Point%2.png")
                                           .arg(m_qstrColour, bHover ? QStringLiteral("_Tag") : QString()));
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), pixmap);
    }
    void enterEvent(QEvent* event) override
    {
        QPushButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QPushButton::leaveEvent(event);
        update();
    }

private:
    const QString m_qstrColour;
    QPixmap m_pixPlain;
    QPixmap m_pixHover;
};

QPushButton* makeDot(QWidget* parent, const char* objectName, int x, const QString& qstrColour, const QString& qstrName)
{
    auto* pBtn = new MacDot(parent, qstrColour);
    pBtn->setObjectName(QLatin1String(objectName));
    // Painted without text: a screen reader tells the dots apart by these.
    pBtn->setAccessibleName(qstrName);
    pBtn->setGeometry(x, 8, 12, 12);
    pBtn->setFocusPolicy(Qt::NoFocus);
    return pBtn;
}

} // namespace

WidgetMacTitle::WidgetMacTitle(QWidget* parent)
    : QWidget(parent)
{
    initCommonResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetMacTitle"));
    setWindowTitle(QStringLiteral("Form"));
    resize(66, 28);
    setFixedSize(66, 28);

    m_pBtnClose = makeDot(this, "pushButton_close", 8, QStringLiteral("Red"), tr("关闭"));
    m_pBtnMin = makeDot(this, "pushButton_min", 28, QStringLiteral("Yellow"), tr("最小化"));
    m_pBtnMax = makeDot(this, "pushButton_max", 48, QStringLiteral("Green"), QString());
    setMaximised(false);

    connect(m_pBtnClose, &QPushButton::clicked, this, &WidgetMacTitle::on_pushButton_close_clicked);
    connect(m_pBtnMin, &QPushButton::clicked, this, &WidgetMacTitle::on_pushButton_min_clicked);
    connect(m_pBtnMax, &QPushButton::clicked, this, &WidgetMacTitle::on_pushButton_max_clicked);

    // The owner shows the strip once it has placed it.
    hide();
}

void WidgetMacTitle::enableClose(bool bEnable)
{
    m_pBtnClose->setEnabled(bEnable);
}

void WidgetMacTitle::enableMax(bool bEnable)
{
    m_pBtnMax->setEnabled(bEnable);
    m_pBtnMax->setVisible(bEnable);
}

void WidgetMacTitle::setMaximised(bool bMaximised)
{
    m_pBtnMax->setAccessibleName(bMaximised ? tr("还原") : tr("最大化"));
}

void WidgetMacTitle::enableMin(bool bEnable)
{
    m_pBtnMin->setEnabled(bEnable);
    m_pBtnMin->setVisible(bEnable);
}

void WidgetMacTitle::on_pushButton_close_clicked()
{
    emit myClickMacButton(0, m_pBtnClose);
}

void WidgetMacTitle::on_pushButton_min_clicked()
{
    emit myClickMacButton(1, m_pBtnMin);
}

void WidgetMacTitle::on_pushButton_max_clicked()
{
    emit myClickMacButton(2, m_pBtnMax);
}

WidgetMacTitle* WidgetMacTitle::createCloseOnly(QWidget* host)
{
    auto* strip = new WidgetMacTitle(host);
    strip->enableMin(false);
    strip->enableMax(false);
    strip->move(0, 0);
    strip->show();
    strip->raise();
    return strip;
}
