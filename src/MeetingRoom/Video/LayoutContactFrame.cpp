/*
 * Builds a list entry from labels at fixed positions and fills it through updateInfo, which takes
 * the circle's colour from colorOf. The public id, name and colour members are not written here;
 * whoever creates the entry sets them separately from updateInfo.
 */
#include "MeetingRoom/Video/LayoutContactFrame.h"

#include "Common/GenerateResources.h"

#include <QFrame>
#include <QLabel>

LayoutContactFrame::LayoutContactFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayoutContactFrame"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setGeometry(0, 0, 201, 51);
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setStyleSheet(QStringLiteral("background: ") + GenerateResources::GetDlgBkColor() +
                            QStringLiteral("; border-radius: 2px"));
    m_pLabelColor = new QLabel(m_pFrame);
    m_pLabelColor->setObjectName(QStringLiteral("labelColor"));
    m_pLabelColor->setGeometry(8, 5, 24, 24);
    // Same rectangle as the colour label but created later, so it is stacked above it; its
    // transparent background lets the circle show behind the letter.
    m_pLabel = new QLabel(m_pFrame);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(8, 5, 24, 24);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setText(QStringLiteral("Y"));
    m_pLabel->setStyleSheet(
        QStringLiteral("background:transparent;font-family:'Microsoft YaHei';font-size:12px;color: #FFFFFF;"));
    m_pLabelName = new QLabel(m_pFrame);
    m_pLabelName->setObjectName(QStringLiteral("labelName"));
    m_pLabelName->setGeometry(40, 0, 151, 34);
    // A name is shown as it is, markup and all.
    m_pLabelName->setTextFormat(Qt::PlainText);
    m_pLabelName->setStyleSheet(
        QStringLiteral("background:transparent;font-family:'Microsoft YaHei';font-size:14px;color: #FFFFFF; "));
}

QString LayoutContactFrame::colorOf(int iColorIndex)
{
    switch (iColorIndex) {
    case 0: return QStringLiteral("#7D63EE");
    case 1: return QStringLiteral("#76AAFF");
    case 2: return QStringLiteral("#5FCB92");
    case 3: return QStringLiteral("#C36DF1");
    default: return QStringLiteral("#76AAFF");
    }
}

void LayoutContactFrame::updateInfo(const QString& qstrName, int iColorIndex)
{
    // The label is 24 by 24, so a radius of 12, half its side, makes the square a circle.
    m_pLabelColor->setStyleSheet(QStringLiteral("background:%1;border-radius: 12px;").arg(colorOf(iColorIndex)));
    // An empty name keeps the letter shown before, at first the constructor's "Y", while the name
    // label is still cleared. "Anna" gives "A".
    if (!qstrName.isEmpty())
        m_pLabel->setText(qstrName.left(1));
    m_pLabelName->setText(qstrName);
}
