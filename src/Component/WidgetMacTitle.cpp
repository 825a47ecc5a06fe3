#include "Component/WidgetMacTitle.h"

#include "Common/GenerateResources.h"

#include <QPushButton>

namespace {

// Transparent, borderless dot drawn by its picture; hover shows the "_Tag"
// picture with the dot's symbol.
QString dotStyle(const QString& qstrName, bool bNamedNormal)
{
    const QString qstrPic = QStringLiteral(":/Image/Mac_%1Point.png").arg(qstrName);
    const QString qstrHover = QStringLiteral(":/Image/Mac_%1Point_Tag.png").arg(qstrName);
    QString qstrSheet = QStringLiteral("QPushButton{background-color:rgba(255,255,255,0);border-style:none;"
                                       "border-image:url(%1);}\n"
                                       "QPushButton:hover{border-image:url(%2);}\n")
                            .arg(qstrPic, qstrHover);
    if (bNamedNormal)
        qstrSheet += QStringLiteral("QPushButton:!hover{border-image:url(%1);}\n").arg(qstrPic);
    return qstrSheet;
}

QPushButton* makeDot(QWidget* parent, const char* objectName, int x, const QString& qstrColour, bool bNamedNormal)
{
    auto* pBtn = new QPushButton(parent);
    pBtn->setObjectName(QLatin1String(objectName));
    pBtn->setGeometry(x, 8, 12, 12);
    pBtn->setFocusPolicy(Qt::NoFocus);
    pBtn->setStyleSheet(dotStyle(qstrColour, bNamedNormal));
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

    m_pBtnClose = makeDot(this, "pushButton_close", 8, QStringLiteral("Red"), false);
    m_pBtnMin = makeDot(this, "pushButton_min", 28, QStringLiteral("Yellow"), false);
    m_pBtnMax = makeDot(this, "pushButton_max", 48, QStringLiteral("Green"), true);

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
