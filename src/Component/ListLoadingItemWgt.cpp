/*
 * Turns a loading icon while a timer runs: start resets the angle, each tick draws the icon turned
 * a step further, and stop leaves the last picture standing.
 */
#include "Component/ListLoadingItemWgt.h"
#include "ui_ListLoadingItemWgt.h"

#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"

#include <QPainter>
#include <QPixmap>

ListLoadingItemWgt::ListLoadingItemWgt(QWidget* parent) : QWidget(parent), ui(new Ui::ListLoadingItemWgtClass)
{
    initComponentResources();
    ui->setupUi(this);
    GenerateResources(this, QStringLiteral(":/qss/listloadingitemwgt.qss"));
    connect(&m_timer, &QTimer::timeout, this, &ListLoadingItemWgt::onTimeout);
}

ListLoadingItemWgt::~ListLoadingItemWgt()
{
    delete ui;
}

void ListLoadingItemWgt::start()
{
    m_iAngle = 0;
    // 10 degrees every 20 ms makes a full turn in 36 ticks, about 720 ms.
    m_timer.start(20);
}

void ListLoadingItemWgt::stop()
{
    m_timer.stop();
}

void ListLoadingItemWgt::onTimeout()
{
    m_iAngle = (m_iAngle + 10) % 360;
    const QPixmap icon(QStringLiteral(":/Image/ic_loading.png"));
    if (icon.isNull())
        return;
    QPixmap turned(icon.size());
    // A new pixmap's content is undefined until filled.
    turned.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const qreal cx = icon.width() / 2.0;
        const qreal cy = icon.height() / 2.0;
        // Rotation is about the origin, so the icon's centre is moved there and back.
        painter.translate(cx, cy);
        painter.rotate(m_iAngle);
        painter.translate(-cx, -cy);
        painter.drawPixmap(0, 0, icon);
    }
    ui->lLoading->setPixmap(turned);
}
