/*
 * Builds a row of the past-meeting list and the placeholder page that stands in for the list. The
 * row keeps a copy of its meeting record, writes the time line from it whenever it is shown, and
 * hands it out on a click. Hovering is noticed by an event filter on the two inner widgets, while
 * press and release are handled by the row itself and compared by position. SetMeetingInfo should
 * therefore run before the row is shown, as it does not touch the labels.
 */
#include "MainUI/MainUiMeetingHistoryWgt.h"

#include "Common/GenerateResources.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalFunc.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>

MainUiMeetingHistoryWgt::MainUiMeetingHistoryWgt(QWidget* parent, int iId) : QWidget(parent), m_iId(iId)
{
    setObjectName(QStringLiteral("MainUiMeetingHistoryWgt"));
    setWindowTitle(QStringLiteral("Form"));
    // The width is shared out exactly: 606 less margins of 16 on both sides, 450 for the info part
    // and 118 for the middle part leaves 6 for the gap. The height of 62 less margins of 6 leaves
    // the 50 that both parts need at least.
    setFixedWidth(606);
    setFixedHeight(62);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_pCard = new QWidget(this);
    m_pCard->setObjectName(QStringLiteral("widget"));
    m_pCard->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_pCard);
    auto* inner = new QHBoxLayout(m_pCard);
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->setContentsMargins(16, 6, 16, 6);

    m_pInfo = new QWidget(m_pCard);
    m_pInfo->setObjectName(QStringLiteral("infoWidget"));
    m_pInfo->setFixedWidth(450);
    m_pInfo->setMinimumHeight(50);
    m_pInfo->setMaximumHeight(87);
    m_pLabelDateTime = new QLabel(QStringLiteral("日期"), m_pInfo);
    m_pLabelDateTime->setObjectName(QStringLiteral("dateTimeLabel"));
    m_pLabelDateTime->setTextFormat(Qt::PlainText);
    m_pLabelDateTime->setGeometry(0, 4, 160, 16);
    m_pLabelDateTime->setStyleSheet(QStringLiteral("font-size:14px;color:#83878F;"));
    m_pLabelTitle = new QLabel(QStringLiteral("主题"), m_pInfo);
    m_pLabelTitle->setObjectName(QStringLiteral("titleLabel"));
    m_pLabelTitle->setTextFormat(Qt::PlainText);
    m_pLabelTitle->setGeometry(0, 32, 450, 21);
    m_pLabelTitle->setStyleSheet(QStringLiteral("#titleLabel{color:#2C3037;font-family:PingFangSC-Regular;"
                                                "font-size:16px;font-weight:400;line-height:16px;}"));
    inner->addWidget(m_pInfo);

    m_pMiddle = new QWidget(m_pCard);
    m_pMiddle->setObjectName(QStringLiteral("middleWidget"));
    m_pMiddle->setFixedWidth(118);
    m_pMiddle->setMinimumHeight(50);
    m_pMiddle->setMaximumHeight(87);
    m_pMiddle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    inner->addWidget(m_pMiddle);

    // Gives the card its white background before the first mouse event arrives.
    setHovered(false);
    m_pInfo->installEventFilter(this);
    m_pMiddle->installEventFilter(this);
}

MainUiMeetingHistoryWgt::~MainUiMeetingHistoryWgt() { m_meetingInfo.Clear(); }

void MainUiMeetingHistoryWgt::SetTitle(const QString& qstrTitle)
{
    m_qstrTitle = qstrTitle;
    // Plain text, one line: a subject is never markup.
    const QString line = OneLine(qstrTitle);
    // The label shows the elided line, while title() still returns the full subject.
    m_pLabelTitle->setText(m_pLabelTitle->fontMetrics().elidedText(line, Qt::ElideRight, m_pLabelTitle->width()));
}

void MainUiMeetingHistoryWgt::SetStarter(const QString& qstrStarter, const QString& qstrStarterLabel, uint)
{
    m_qstrStarter = qstrStarter;
    m_qstrStarterLabel = qstrStarterLabel;
}

void MainUiMeetingHistoryWgt::SetMeetingInfo(const MeetingDetailInfo& info)
{
    // The old record is cleared before the copy, so info must not refer to this row's own record.
    m_meetingInfo.Clear();
    m_meetingInfo = info;
}

void MainUiMeetingHistoryWgt::SetDateTime(const QString& qstrDateTime)
{
    m_qstrDateTime = qstrDateTime;
    // This text lasts until the next show event, which writes the line anew from the record.
    m_pLabelDateTime->setText(qstrDateTime);
}

void MainUiMeetingHistoryWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Gives for example "09:00-10:30  123456". Passing the three strings to one arg call replaces
    // them in a single pass, so a percent sign in a value is not taken for a placeholder.
    const QString text = QStringLiteral("%1-%2  %3")
                             .arg(m_meetingInfo.m_dtStartTime.toString(QStringLiteral("hh:mm")),
                                  m_meetingInfo.m_dtEndTime.toString(QStringLiteral("hh:mm")),
                                  QString::fromStdString(m_meetingInfo.m_strMeetingID));
    m_pLabelDateTime->setText(text);
    m_pLabelDateTime->adjustSize();
    m_pLabelDateTime->move(m_pLabelDateTime->x(), 2);
    // The subject follows the real height of the time label: if that is 20 high, the subject moves
    // to y = 26.
    m_pLabelTitle->move(m_pLabelTitle->x(), m_pLabelDateTime->height() + 6);
}

void MainUiMeetingHistoryWgt::setHovered(bool bHover)
{
    // The #widget selector matches the card's object name, so renaming the card would lose both
    // backgrounds. The hover grey has alpha 0x64, 100 of 255, and lets about 39 percent of the
    // colour through.
    setStyleSheet(bHover ? QStringLiteral("#widget{border-radius:8px;background-color:#64E6E9ED;}")
                         : QStringLiteral("#widget{background-color: white;}"));
    setProperty("hover", bHover);
}

bool MainUiMeetingHistoryWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pInfo || watched == m_pMiddle) {
        // Moving from one part to the other sends Leave and Enter, so the grey is set again.
        // Moving onto a label inside the info part sends that part no Leave.
        if (event->type() == QEvent::Enter)
            setHovered(true);
        else if (event->type() == QEvent::Leave)
            setHovered(false);
    }
    // The events are passed on, not consumed, so the inner widgets still work as usual.
    return QWidget::eventFilter(watched, event);
}

void MainUiMeetingHistoryWgt::mousePressEvent(QMouseEvent* event)
{
    m_ptPress = event->globalPos();
    QWidget::mousePressEvent(event);
}

void MainUiMeetingHistoryWgt::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A click counts only if the pointer is released on the very pixel where it was pressed; a
    // drag of one pixel sends nothing. Directly connected receivers get a reference to the row's
    // own record, so changes they make stay in the row.
    if (event->globalPos() == m_ptPress)
        emit historyWgtClicked(m_meetingInfo);
}

MainUIMeetingHistoryBlankWgt::MainUIMeetingHistoryBlankWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUIMeetingHistoryBlankWgt"));
    setWindowTitle(QStringLiteral("MainUIMeetingHistoryBlankWgt"));
    resize(672, 600);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(0, 0, 672, 600);
    m_pLabelImage = new QLabel(frame);
    m_pLabelImage->setObjectName(QStringLiteral("lblImage"));
    m_pLabelImage->setScaledContents(true);
    m_pLabelImage->setMinimumSize(100, 100);
    m_pLabelImage->setMaximumSize(300, 300);
    // Picture and text share the centre line x = 311 (231 + 80 and 241 + 70), with 10 pixels
    // between them.
    m_pLabelImage->setGeometry(231, 116, 160, 160);
    m_pLabelText = new QLabel(QStringLiteral("没有历史会议"), frame);
    m_pLabelText->setObjectName(QStringLiteral("lblNoHistoryMetting"));
    m_pLabelText->setAlignment(Qt::AlignCenter);
    m_pLabelText->setGeometry(241, 286, 140, 20);
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetinghistoryblankwgt.qss"));
}

void MainUIMeetingHistoryBlankWgt::setType(bool bEmpty)
{
    // The picture is chosen by a style name and the text is set alongside, so both change together
    // when the page is reused for the other case.
    GenerateResources::SetNamedQss(m_pLabelImage, bEmpty ? QStringLiteral("black") : QStringLiteral("intel-error"));
    m_pLabelText->setText(bEmpty ? QStringLiteral("没有历史会议") : QStringLiteral("数据加载失败"));
}
