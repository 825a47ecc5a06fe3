/*
 * Paints the label by hand, so the text's measured width, not the label's own alignment or
 * word-wrap settings, decides between one line and wrapping.
 */
#include "Component/QMyLable.h"

#include <QFontMetrics>
#include <QPainter>

QMyLable::QMyLable(QWidget* parent) : QLabel(parent) {}

void QMyLable::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect rcText(5, 0, width() - 5, height());
    const int iTextWidth = painter.fontMetrics().horizontalAdvance(text());
    // The test is strict: a text exactly as wide as the space wraps.
    if (iTextWidth < width() - 5)
        painter.drawText(rcText, Qt::AlignRight | Qt::AlignVCenter, text());
    else
        painter.drawText(rcText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text());
}
