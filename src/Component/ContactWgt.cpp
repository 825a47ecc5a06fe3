#include "Component/ContactWgt.h"

#include "QGlobalFunc.h"

#include <QLabel>
#include <QMouseEvent>

ContactWgt::ContactWgt(int iSize, unsigned int uId, QString qstrName, QWidget* parent, int iColor, int)
    : QWidget(parent), m_uId(uId), m_iColor(iColor), m_qstrName(std::move(qstrName))
{
    iSize = qMax(iSize, 1);
    m_pCircleLabel = new QLabel(this);
    m_pCircleLabel->setObjectName(QStringLiteral("circleLable"));
    m_pCircleLabel->setGeometry(0, 0, iSize, iSize);

    m_pSurnameLabel = new QLabel(this);
    m_pSurnameLabel->setObjectName(QStringLiteral("surnameLabel"));
    m_pSurnameLabel->setAlignment(Qt::AlignCenter);
    m_pSurnameLabel->setStyleSheet(
        QStringLiteral("#surnameLabel{font-family:微软雅黑;font-size:14px;color:#FFFFFF;background:transparent;}"));
    m_pSurnameLabel->setTextFormat(Qt::PlainText);
    m_pSurnameLabel->setText(m_qstrName.isEmpty() ? tr("我") : m_qstrName.left(m_qstrName.at(0).isHighSurrogate() ? 2 : 1));
    m_pSurnameLabel->setGeometry(m_pCircleLabel->geometry());

    setFixedSize(iSize, iSize);
    setColor(iColor);
}

ContactWgt::ContactWgt(unsigned int uId, QString qstrName, QWidget* parent, int iColor)
    : ContactWgt(36, uId, std::move(qstrName), parent, iColor, 0)
{
    if (!m_qstrName.isEmpty())
        m_pSurnameLabel->setText(ConvertSurName(m_qstrName).toUpper());
}

void ContactWgt::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    emit ItemClick(int(m_uId));
}

void ContactWgt::setSize(const QSize& size)
{
    const QSize fixed = size.expandedTo(QSize(1, 1));
    m_pCircleLabel->setGeometry(0, 0, fixed.width(), fixed.height());
    m_pSurnameLabel->setGeometry(m_pCircleLabel->geometry());
    setFixedSize(fixed);
    setColor(m_iColor);
}

void ContactWgt::setColor(int iColor)
{
    m_iColor = iColor;
    QString qstrColor;
    switch (iColor) {
    case 0: qstrColor = QStringLiteral("#8B7CF6"); break;
    case 2: qstrColor = QStringLiteral("#3CC48A"); break;
    case 3: qstrColor = QStringLiteral("#F27BA3"); break;
    default: qstrColor = QStringLiteral("#5998FF"); break;
    }
    m_pCircleLabel->setStyleSheet(QStringLiteral("#circleLable{background:%1;border-radius:%2px;}")
                                      .arg(qstrColor)
                                      .arg(m_pCircleLabel->width() / 2));
}

QString ContactWgt::circleText() const
{
    return m_pSurnameLabel->text();
}
