/*
 * Builds a fixed 178 x 38 hint by hand: a blue body with a caption and a thin strip under it.
 * setText changes the caption and text reads it back from the label itself, so no second copy of
 * the string is kept.
 */
#include "MeetingRoom/Shell/MyBlueToolTip.h"

#include <QGridLayout>
#include <QLabel>

MyBlueToolTip::MyBlueToolTip(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MyBlueToolTip"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(178, 38);
    m_pWidget = new QWidget(this);
    m_pWidget->setObjectName(QStringLiteral("widget"));
    m_pWidget->setGeometry(0, 0, 178, 35);
    m_pWidget->setFixedSize(178, 35);
    // Has no selector, so it also reaches the label inside the body.
    m_pWidget->setStyleSheet(QStringLiteral("background-color:#5998FF;border-radius: 4px;"));
    auto* grid = new QGridLayout(m_pWidget);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    m_pLabel = new QLabel(m_pWidget);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setFixedHeight(20);
    m_pLabel->setStyleSheet(QStringLiteral(
        "font-family: Microsoft YaHei;\nfont-size: 14px;\ncolor: #FFFFFF;\ntext-align: center;"));
    m_pLabel->setText(tr("点击获取二维码邀请参会"));
    grid->addWidget(m_pLabel, 0, 0);
    // Fills the 3 pixels left under the body: 35 + 3 = 38. As a child of the dialog it stays out
    // of the body's blue style.
    m_pLabel2 = new QLabel(this);
    m_pLabel2->setObjectName(QStringLiteral("label_2"));
    m_pLabel2->setGeometry(0, 35, 178, 3);
    m_pLabel2->setFixedSize(178, 3);
    m_pLabel2->setAlignment(Qt::AlignCenter);
}

void MyBlueToolTip::setText(const QString& qstrText)
{
    m_pLabel->setText(qstrText);
    m_pLabel->adjustSize();
    m_pWidget->adjustSize();
    adjustSize();
}

QString MyBlueToolTip::text() const { return m_pLabel->text(); }
