/*
 * Draws one selectable entry of the column and reports when the user picks it. A mouse press runs
 * OnPushButtonClicked, which switches the look through showSelected and then emits mySigSelected
 * with the button's index. mySlotSelected is the counterpart: a button that hears another index
 * drops its own selection. The icons are static images shared by the buttons and loaded when the
 * first one is constructed.
 */
#include "MainUI/SelectButton.h"

#include "Component/LabelForImage.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLabel>

// These start as null images and stay so until LoadSvgImage fills them.
QImage SelectButton::s_imgMyMeeting;
QImage SelectButton::s_imgJoinMeeting;
QImage SelectButton::s_imgStartMeeting;
QImage SelectButton::s_imgHistoryMeeting;
QImage SelectButton::s_imgShareScreen;
QImage SelectButton::s_imgMeetingAssistant;

void SelectButton::LoadSvgImage()
{
    // This one image stands for all six: once it is loaded, later calls return at once.
    if (!s_imgHistoryMeeting.isNull())
        return;
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/MainSettings/MainSetMyMeeting.svg"), 48, 48, s_imgMyMeeting, false, 1.0);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/MainSettings/MainSetJoinMeeting.svg"), 48, 48, s_imgJoinMeeting, false, 1.0);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/MainSettings/MainSetStartMeeting.svg"), 48, 48, s_imgStartMeeting, false, 1.0);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/MainSettings/MainSetHistoryMeeting.svg"), 48, 48, s_imgHistoryMeeting, false, 1.0);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/MainSettings/MainSetShareScreen.svg"), 48, 48, s_imgShareScreen, false, 1.0);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/MainSettings/MainSetMeetingAssistant.svg"), 48, 48, s_imgMeetingAssistant, false,
                             1.0);
}

SelectButton::SelectButton(QWidget* parent, uint uIndex) : QWidget(parent), m_uIndex(uIndex)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("SelectButton"));
    setFixedSize(184, 42);
    m_pBackFrame = new QFrame(this);
    m_pBackFrame->setObjectName(QStringLiteral("backFrame"));
    // One pixel wider than the button, which clips it at 184. The bar below starts at 180 and is 4
    // wide, so it ends exactly at the button's edge.
    m_pBackFrame->setGeometry(0, 0, 185, 42);
    m_pBackFrame->setFrameShape(QFrame::NoFrame);
    m_pIcon = new LabelForImage(m_pBackFrame);
    m_pIcon->setObjectName(QStringLiteral("icon"));
    m_pIcon->setGeometry(21, 10, 22, 22);
    m_pIcon->setFixedSize(22, 22);
    m_pText = new QLabel(m_pBackFrame);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setGeometry(55, 11, 121, 20);
    m_pText->setFixedHeight(20);
    m_pLine = new QFrame(m_pBackFrame);
    m_pLine->setObjectName(QStringLiteral("line"));
    m_pLine->setGeometry(180, 0, 4, 42);

    // Must run before an image is handed to the icon label below, or the first button would pass
    // on a null image.
    LoadSvgImage();
    m_pLine->setStyleSheet(QStringLiteral("background: #5998FF;border: none;"));
    m_pLine->hide();
    m_pText->setStyleSheet(QStringLiteral("font-size:14px;font-family: PingFangSC-Regular;color:#2B2F37"));
    static const char* const kTexts[] = {"我的会议", "加入会议", "发起会议", "预约会议", "屏幕共享", "会控助手"};
    // Runs parallel to kTexts: index 3 pairs the fourth text with s_imgHistoryMeeting. A new entry
    // needs the same place in both arrays and a higher bound in the check below.
    QImage* const images[] = {&s_imgMyMeeting,      &s_imgJoinMeeting, &s_imgStartMeeting,
                              &s_imgHistoryMeeting, &s_imgShareScreen, &s_imgMeetingAssistant};
    // An index above 5 gets no text and falls back to the first image; it is still reported
    // unchanged by mySigSelected.
    if (uIndex <= 5) {
        m_pText->setText(QString::fromUtf8(kTexts[uIndex]));
        m_pIcon->setLabelBakImage(*images[uIndex]);
    } else {
        m_pIcon->setLabelBakImage(s_imgMyMeeting);
    }
    showSelected(false);
}

QString SelectButton::text() const { return m_pText->text(); }

// The one place that changes m_bSelected after construction, so flag, background and bar stay in
// step.
void SelectButton::showSelected(bool bSelected)
{
    m_bSelected = bSelected;
    m_pBackFrame->setStyleSheet(bSelected ? QStringLiteral("background: rgba(237,237,242,1);")
                                          : QStringLiteral("background: #F7F7FA;"));
    m_pLine->setVisible(bSelected);
}

void SelectButton::OnPushButtonClicked()
{
    if (m_bSelected)
        return;
    // Selected before the signal goes out, so a directly connected slot already sees isSelected()
    // as true.
    showSelected(true);
    emit mySigSelected(m_uIndex);
}

void SelectButton::updateButtonStyle() { showSelected(true); }

void SelectButton::selectOther() { showSelected(false); }

void SelectButton::mySlotSelected(uint index)
{
    // The own index is ignored, so the button that emitted the signal stays selected when the
    // signal reaches it as well.
    if (index != m_uIndex && m_bSelected)
        showSelected(false);
}

void SelectButton::mousePressEvent(QMouseEvent* event)
{
    // Selection happens on the press, with whichever mouse button, and does not wait for the
    // release.
    OnPushButtonClicked();
    QWidget::mousePressEvent(event);
}

void SelectButton::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }
