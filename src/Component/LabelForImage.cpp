/*
 * Keeps one image and stretches it over the label at each repaint, without regard to its
 * proportions.
 */
#include "Component/LabelForImage.h"

#include <QPainter>

LabelForImage::LabelForImage(QWidget* parent) : QLabel(parent) {}

void LabelForImage::setLabelBakImage(const QString& qstrPath)
{
    m_img.load(qstrPath);
    update();
}

void LabelForImage::setLabelBakImage(QImage& img)
{
    // Pixels are shared until one side changes them, so the caller's image may go away.
    m_img = img;
    update();
}

void LabelForImage::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_img.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(0, 0, width(), height()), m_img);
}
