/*
 * Shows one window of a custom layout: a coloured patch with the name's first character, the name
 * and a delete button. updateInfo sets the content, while setFillValue separately marks the cell
 * as occupied, which hovering depends on. The hover and drag-over methods write the same frame
 * style sheet, so the later call wins. For layout type 1, resizeEvent places the children by hand.
 */
#include "MeetingRoom/Video/DlgLayoutWindow.h"

#include "Common/GenerateResources.h"
#include "MeetingRoom/Video/LayoutContactFrame.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* kDeleteStyle = "background:#E24C4C;border-top-left-radius:0px;border-top-right-radius:0px;"
                           "border-bottom-left-radius:2px;border-bottom-right-radius:2px;color:#FFFFFF;";
constexpr int kAvatar = 36;
constexpr int kDeleteHeight = 28;
constexpr int kNameHeight = 31;
} // namespace

DlgLayoutWindow::DlgLayoutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgLayoutWindow"));
    resize(400, 300);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_pFrame);
    m_pLabelColor = new QLabel(m_pFrame);
    m_pLabelColor->setObjectName(QStringLiteral("labelColor"));
    // Starting places for this label and the ones below; resizeEvent replaces them once the layout
    // type is 1.
    m_pLabelColor->setGeometry(160, 80, 48, 48);
    m_pLabelColor->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    // Created after the colour label, so the character is drawn above the patch when both share
    // one rectangle.
    m_pLabel = new QLabel(m_pFrame);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(160, 60, 48, 48);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setStyleSheet(QStringLiteral(
        "background:transparent;font-family:'Microsoft YaHei';font-size:12px;color:#FFFFFF;border:none;"));
    m_pLabelNickName = new QLabel(m_pFrame);
    m_pLabelNickName->setObjectName(QStringLiteral("labelNickName"));
    m_pLabelNickName->setGeometry(0, 160, 401, 31);
    m_pLabelNickName->setAlignment(Qt::AlignCenter);
    // A name is shown as it is, markup and all.
    m_pLabelNickName->setTextFormat(Qt::PlainText);
    m_pLabelNickName->setText(tr("待添加"));
    m_pLabelNickName->setStyleSheet(QStringLiteral(
        "background:transparent;font-family:'Microsoft YaHei';font-size:14px;color:#FFFFFF;border:none;"));
    m_pButton = new QPushButton(m_pFrame);
    m_pButton->setObjectName(QStringLiteral("pushButton"));
    m_pButton->setGeometry(0, 250, 401, 51);
    m_pButton->setText(tr("删除"));
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/meetingroomlayoutwindow.qss"));
    // Set on the button itself, so it takes precedence over rules from a parent's style sheet.
    m_pButton->setStyleSheet(QLatin1String(kDeleteStyle));
    m_pButton->hide();
}

// Does not mark the cell as filled; the caller must also call setFillValue for hovering to work.
void DlgLayoutWindow::updateInfo(const QString& qstrName, int iColorIndex, const QString& qstrUserId)
{
    m_qstrUserId = qstrUserId;
    m_pLabelNickName->setText(qstrName);
    if (!qstrName.isEmpty())
        m_pLabel->setText(qstrName.left(1));
    m_pLabelColor->setStyleSheet(
        QStringLiteral("background:%1;border-radius: 24px;border:none;").arg(LayoutContactFrame::colorOf(iColorIndex)));
}

// Only stores the flag and redraws nothing. End a hover before clearing it, because
// setMouseMoveStyleSheet then returns early and would leave the red border and the button showing.
void DlgLayoutWindow::setFillValue(bool bFilled) { m_bFilled = bFilled; }

// Places nothing by itself: the type has to be set before the resize that should arrange the
// children.
void DlgLayoutWindow::setLayoutWindowsInfo(int iIndex, int iLayoutType)
{
    m_iIndex = iIndex;
    m_iLayoutType = iLayoutType;
}

void DlgLayoutWindow::setMouseMoveStyleSheet(bool bHover)
{
    // An empty cell has nobody to delete, so it gets neither the red border nor the button.
    if (!m_bFilled)
        return;
    m_pFrame->setStyleSheet(bHover ? QStringLiteral("QFrame#frame{background:#565E6C;border:1px solid #E24C4C;border-radius:2px;}")
                                   : QStringLiteral("QFrame#frame{background:#565E6C;border:1px solid #565E6C;border-radius:2px;}"));
    m_pButton->setVisible(bHover);
}

// Unlike hovering, this works on empty cells too, since they can also be the target of a drag. The
// delete button is left as it is.
void DlgLayoutWindow::SetDrapMove(bool bOver)
{
    m_pFrame->setStyleSheet(bOver ? QStringLiteral("QFrame#frame{background:#565E6C;border:1px solid #5998FF;border-radius:2px;}")
                                  : QStringLiteral("QFrame#frame{background:#565E6C;border:1px solid #565E6C;border-radius:2px;}"));
}

void DlgLayoutWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Other types keep the places set in the constructor.
    if (m_iLayoutType != 1)
        return;
    const int w = width();
    const int h = height();
    m_pButton->setGeometry(0, h - kDeleteHeight, w, kDeleteHeight);
    // In a 300 by 200 cell the patch sits at x = 132 and y = 82 - 10 = 72, ending at 108. The name
    // starts at (200 + 36) / 2 = 118, ten below it, and the button at 172.
    const QRect avatar((w - kAvatar) / 2, (h - kAvatar) / 2 - 10, kAvatar, kAvatar);
    m_pLabelColor->setGeometry(avatar);
    m_pLabel->setGeometry(avatar);
    m_pLabelNickName->setGeometry(0, (h + kAvatar) / 2, w, kNameHeight);
}
