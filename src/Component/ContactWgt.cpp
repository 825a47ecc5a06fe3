/*
 * Stacks two labels of equal geometry, a head picture below and a short text above, and keeps both
 * at the widget's size. Either constructor ends in the six-argument one, and colours go through
 * the static showHead, which works on a label passed in. A mouse release sends the stored id out
 * through ItemClick.
 */
#include "Component/ContactWgt.h"

#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"
#include "QGlobalFunc.h"

#include <QLabel>
#include <QMouseEvent>

ContactWgt::ContactWgt(int iSize, unsigned int uId, QString qstrName, QWidget* parent, int iColor, int)
    : QWidget(parent), m_uId(uId), m_iColor(iColor), m_qstrName(std::move(qstrName))
{
    initComponentResources();
    iSize = qMax(iSize, 1);
    m_pCircleLabel = new QLabel(this);
    m_pCircleLabel->setObjectName(QStringLiteral("circleLable"));
    m_pCircleLabel->setGeometry(0, 0, iSize, iSize);

    m_pSurnameLabel = new QLabel(this);
    m_pSurnameLabel->setObjectName(QStringLiteral("surnameLabel"));
    m_pSurnameLabel->setAlignment(Qt::AlignCenter);
    m_pSurnameLabel->setTextFormat(Qt::PlainText);
    // A first character outside the basic plane takes two QChars, so both are kept; one alone
    // would be half a character.
    m_pSurnameLabel->setText(m_qstrName.isEmpty() ? tr("我") : m_qstrName.left(m_qstrName.at(0).isHighSurrogate() ? 2 : 1));
    m_pSurnameLabel->setGeometry(m_pCircleLabel->geometry());

    setFixedSize(iSize, iSize);
    GenerateResources(this, QStringLiteral(":/qss/component/contactwgt.qss"));
    // Comes after the geometry is set, because showHead scales the picture to the circle's current
    // size.
    setColor(iColor);
}

ContactWgt::ContactWgt(unsigned int uId, QString qstrName, QWidget* parent, int iColor)
    : ContactWgt(36, uId, std::move(qstrName), parent, iColor, 0)
{
    // An empty name keeps the "我" set by the delegated constructor.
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
    // The picture, or the fallback's corner radius, was made for the old size and has to be made
    // again.
    setColor(m_iColor);
}

QString ContactWgt::headImage(int iColor)
{
    switch (iColor) {
    case 0: return QStringLiteral(":/Image/login/headcolorpurple.svg");
    case 2: return QStringLiteral(":/Image/login/headcolorgreen.svg");
    case 3: return QStringLiteral(":/Image/login/headcolorpink.svg");
    case 4: return QStringLiteral(":/Image/login/zengjiacanhuiren.png");
    default: return QStringLiteral(":/Image/login/headcolorblue.svg");
    }
}

void ContactWgt::setColor(int iColor)
{
    m_iColor = iColor;
    showHead(m_pCircleLabel, iColor);
}

void ContactWgt::showHead(QLabel* pCircle, int iColor)
{
    // A 36 x 36 circle gets a 72 x 72 picture, which setScaledContents shrinks to fit. A missing
    // image stays null through the scaling.
    const QPixmap head = QPixmap(headImage(iColor))
                             .scaled(pCircle->size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!head.isNull()) {
        // Clears the plain circle an earlier call may have left.
        pCircle->setStyleSheet(QString());
        pCircle->setScaledContents(true);
        pCircle->setPixmap(head);
        return;
    }
    // Without the image a plain circle of the same colour.
    QString qstrColor;
    switch (iColor) {
    case 0: qstrColor = QStringLiteral("#8B7CF6"); break;
    case 2: qstrColor = QStringLiteral("#3CC48A"); break;
    case 3: qstrColor = QStringLiteral("#F27BA3"); break;
    default: qstrColor = QStringLiteral("#5998FF"); break;
    }
    // Half the width as radius makes a square label round: 36 gives 18px. The rule matches by
    // object name, so the label must be called "circleLable".
    pCircle->setStyleSheet(QStringLiteral("#circleLable{background:%1;border-radius:%2px;}")
                               .arg(qstrColor)
                               .arg(pCircle->width() / 2));
}

QString ContactWgt::circleText() const
{
    return m_pSurnameLabel->text();
}
