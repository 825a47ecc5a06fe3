/*
 * Builds an avatar chip from three stacked labels: the coloured circle, the short name over it and
 * a delete badge at the top right. The colour is looked up from the id once, in the constructor,
 * and drawn by ContactWgt::showHead. Hovering only toggles the badge; a mouse release emits the
 * id, and acting on it is left to the receiver.
 */
#include "Component/ContactDeleteWgt.h"

#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"
#include "Component/ContactWgt.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QLabel>
#include <QMouseEvent>

ContactDeleteWgt::ContactDeleteWgt(int iKind, unsigned int uId, QString qstrTag, int iFirst, int iSecond,
                                   QString qstrName, QWidget* parent, bool bShowDelete, unsigned int uExtra)
    : QWidget(parent),
      m_iKind(iKind),
      m_uId(uId),
      m_qstrTag(std::move(qstrTag)),
      m_iFirst(iFirst),
      m_iSecond(iSecond),
      m_qstrName(std::move(qstrName)),
      m_bShowDelete(bShowDelete),
      m_uExtra(uExtra)
{
    initComponentResources();
    setObjectName(QStringLiteral("ContactDeleteWgt"));
    GenerateResources(this, QStringLiteral(":/qss/contactdeletewgt.qss"));
    // Three pixels wider than the circle, so that the badge, which spans x 24 to 35, fits beside
    // its edge.
    resize(35, 32);

    m_pCircleLabel = new QLabel(this);
    m_pCircleLabel->setObjectName(QStringLiteral("circleLable"));
    m_pCircleLabel->setGeometry(0, 0, 32, 32);

    m_pSurnameLabel = new QLabel(this);
    m_pSurnameLabel->setObjectName(QStringLiteral("surnameLabel"));
    m_pSurnameLabel->setFont(QFont(QStringLiteral("Microsoft YaHei"), 8));
    m_pSurnameLabel->setAlignment(Qt::AlignCenter);
    // Names come from other people: never markup.
    m_pSurnameLabel->setTextFormat(Qt::PlainText);
    // Without a name the chip stands for the user and shows the word for "me".
    m_pSurnameLabel->setText(m_qstrName.isEmpty() ? tr("我") : ConvertSurName(m_qstrName).toUpper());
    m_pSurnameLabel->setGeometry(m_pCircleLabel->geometry());

    m_pDelete = new QLabel(this);
    m_pDelete->setObjectName(QStringLiteral("delete_2"));
    m_pDelete->setGeometry(24, 1, 11, 11);
    m_pDelete->setStyleSheet(QStringLiteral("border-radius: 5px;"));
    m_pDelete->setScaledContents(true);
    m_pDelete->setPixmap(QPixmap(QStringLiteral(":/Image/canhuirenshanchu2x .png")));
    m_pDelete->hide();

    // setId does not repeat this lookup, so a new id keeps the old colour until setColor is
    // called.
    setColor(QGlobalData::Instance().GetFaceColorByCustomerID(int(uId)));
}

void ContactDeleteWgt::setColor(int iColor)
{
    // Keeps the index within 0 to 3: 2 stays 2, while -1 or 7 becomes 1.
    m_iColor = iColor >= 0 && iColor <= 3 ? iColor : 1;
    ContactWgt::showHead(m_pCircleLabel, m_iColor);
}

void ContactDeleteWgt::setSize(const QSize& size)
{
    // At least one pixel each way, so an empty or negative size still gives a valid circle.
    const QSize fixed = size.expandedTo(QSize(1, 1));
    m_pCircleLabel->setGeometry(0, 0, fixed.width(), fixed.height());
    setFixedSize(fixed);
    // The head is drawn again because the circle label has just changed its size.
    setColor(m_iColor);
}

QString ContactDeleteWgt::circleText() const
{
    return m_pSurnameLabel->text();
}

void ContactDeleteWgt::showDelete(bool bShow)
{
    m_pDelete->setVisible(bShow);
    // Puts the badge above the circle and the name, which it overlaps.
    if (bShow)
        m_pDelete->raise();
}

void ContactDeleteWgt::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (m_bShowDelete && !m_pSurnameLabel->text().isEmpty())
        showDelete(true);
}

void ContactDeleteWgt::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_bShowDelete)
        showDelete(false);
}

void ContactDeleteWgt::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Emitted for a release of any mouse button.
    emit ItemClick(int(m_uId));
}
