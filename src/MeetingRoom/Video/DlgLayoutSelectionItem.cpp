/*
 * Draws one layout tile as a frame with a title, a picture button and a corner mark. A press or
 * click does not select the tile: it only emits a global signal carrying the tile, and the
 * listener answers with setSelect. The look depends on the skin flag, which is read whenever a
 * style is set, so a skin change shows only after the next styling call.
 */
#include "MeetingRoom/Video/DlgLayoutSelectionItem.h"

#include "Common/GenerateResources.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItemBackgroundImg.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kWidth = 161;
constexpr int kHeight = 123;

// Fills in the font size and the colour; the caller gives the size with its unit, as in "14pt".
// Both values go into one arg call, so a percent sign in the first could not be taken for a
// placeholder.
QString titleStyle(const QString& qstrColour, const char* pszSize)
{
    return QStringLiteral("#label_layoutName{background-color:rgba(255,255,255,0);font:%1 'PingFangSC-Regular';color:%2 ;}")
        .arg(QLatin1String(pszSize), qstrColour);
}
} // namespace

DlgLayoutSelectionItem::DlgLayoutSelectionItem(const QString& qstrPicture, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgLayoutSelectionItem"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setGeometry(0, 0, kWidth, kHeight);
    m_pTitle = new QLabel(m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("label_layoutName"));
    // Wider than the tile by 10 on each side: the label's centre is -10 + 181 / 2 = 80.5, the same
    // as the tile's, 161 / 2.
    m_pTitle->setGeometry(-10, 97, 181, 20);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pPicture = new DlgLayoutSelectionItemBackgroundImg(m_pFrame);
    m_pPicture->setObjectName(QStringLiteral("pushButton_layout"));
    m_pPicture->setGeometry(33, 24, 94, 58);
    m_pMark = new QPushButton(m_pFrame);
    m_pMark->setObjectName(QStringLiteral("pushButtonZelChatSelectTag"));
    m_pMark->setGeometry(100, 0, 14, 14);
    m_pMark->setStyleSheet(QStringLiteral("border-image: url(:/Image/skin2/VideoSvg/Share_SelectTag.png);"));
    // Moves the mark into the top right corner, at x = 161 - 14 = 147.
    m_pMark->move(m_pFrame->width() - m_pMark->width(), 0);
    m_pMark->hide();
    // The picture is rendered at the button's current size, so this must come after setGeometry
    // has made it 94 by 58.
    m_pPicture->setBackgroundImg(qstrPicture);
    connect(m_pPicture, &QPushButton::clicked, this, &DlgLayoutSelectionItem::on_pushButton_layout_clicked);
    applyUnselectedStyle();
}

void DlgLayoutSelectionItem::setLayoutTitle(const QString& qstrTitle) { m_pTitle->setText(qstrTitle); }

QString DlgLayoutSelectionItem::layoutTitle() const { return m_pTitle->text(); }

// Restores the plain look for the current skin and hides the mark. It leaves m_bSelected alone;
// setSelect keeps that flag.
void DlgLayoutSelectionItem::applyUnselectedStyle()
{
    const QString qstrLight = GenerateResources::GetFontColorLight();
    if (QGlobalFunc::m_bIsNewSkin)
        m_pFrame->setStyleSheet(QStringLiteral("#frame{border:1px solid #E5E5E5;border-radius:4px;background:#FFFFFF;"
                                               "font:14px 微软雅黑;color:%1 ;}")
                                    .arg(qstrLight));
    else
        m_pFrame->setStyleSheet(
            QStringLiteral("#frame{border:none;border-radius:6px;background: %1;font: 14px 微软雅黑;color:%2 ;}")
                .arg(GenerateResources::GetWidgetBkColor(), qstrLight));
    m_pTitle->setStyleSheet(titleStyle(qstrLight, "14pt"));
    m_pMark->hide();
}

// Has no early return for an unchanged value, so calling it again restyles the tile, for example
// after setEnabled has rewritten the title style.
void DlgLayoutSelectionItem::setSelect(bool bSelect)
{
    m_bSelected = bSelect;
    if (!bSelect) {
        applyUnselectedStyle();
        return;
    }
    const bool bLight = QGlobalFunc::m_bIsNewSkin;
    // The first arg fills the border width, and the second call fills the two places left. The
    // light skin gives a 1px border on #FFFFFF, the other a 0px border on #565E6C, so there the
    // background alone shows the selection.
    m_pFrame->setStyleSheet(QStringLiteral("#frame{border:%1px solid #00AAA6;border-radius:6px;background: %2;"
                                           "font: 14px 微软雅黑;color: %3 ;}")
                                .arg(bLight ? 1 : 0)
                                .arg(bLight ? QStringLiteral("#FFFFFF") : QStringLiteral("#565E6C"),
                                     GenerateResources::GetFontColorLight()));
    if (bLight) {
        m_pTitle->setStyleSheet(titleStyle(QStringLiteral("#00AAA6"), "14pt"));
        m_pMark->show();
    }
}

void DlgLayoutSelectionItem::setEnabled(bool bEnabled)
{
    // The qualified call is needed: a plain setEnabled here would call this method again without
    // end.
    QWidget::setEnabled(bEnabled);
    m_pPicture->setImgEnable(bEnabled);
    // Overwrites the title colour of a selected tile, so a caller that enables and selects must
    // call setSelect last.
    m_pTitle->setStyleSheet(titleStyle(GenerateResources::GetFontColorLight(), "14px"));
}

void DlgLayoutSelectionItem::on_pushButton_layout_clicked()
{
    emit QGlobalDataSignals::Instance().sigLayoutItemClick(this);
}

void DlgLayoutSelectionItem::mousePressEvent(QMouseEvent* event)
{
    // Presses on the frame and the title reach the tile because those widgets don't handle them.
    // The picture is a button and takes its own presses, reporting them through clicked on
    // release.
    if (event->button() == Qt::LeftButton)
        emit QGlobalDataSignals::Instance().sigLayoutItemClick(this);
}
