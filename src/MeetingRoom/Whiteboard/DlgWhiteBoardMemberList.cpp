/*
 * Builds a fixed 400 x 460 attendee picker and decides when its OK button may dismiss it. Text
 * typed in the search field goes straight to the embedded attendee list as that list's own filter,
 * and each show starts with an empty field. The chosen count and the limit are read from
 * AnnotationChoice when OK is pressed, so this window keeps no copy of the selection. OK either
 * hides the picker or leaves it open under a toast that names the problem.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardMemberList.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Whiteboard/AnnotationChoice.h"
#include "MeetingRoom/Whiteboard/AnnotationRightsStyle.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QAction>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kPickerToastMs = 3000;

// The name has to match an id selector in the window's style sheet, or the button loses its
// colours. Without a focus policy a click on the button leaves the keyboard focus where it was,
// for instance in the search field.
QToolButton* pickerButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Sets the widget's own sheet, then takes the style off and puts it on again so that the new rules
// are evaluated at once.
void repolishPickerWidget(QWidget* pWidget, const QString& qstrSheet)
{
    pWidget->setStyleSheet(qstrSheet);
    pWidget->style()->unpolish(pWidget);
    pWidget->style()->polish(pWidget);
}

} // namespace

DlgWhiteBoardMemberList::DlgWhiteBoardMemberList(QWidget* parent) : QWidget(parent)
{
    AnnotationChoice::initResources();
    setObjectName(QStringLiteral("DlgWhiteBoardMemberList"));
    setFixedSize(400, 460);
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("选择成员"), Qt::WindowStaysOnTopHint, 4);
    // One sheet on the window styles the children by object name, although they are created
    // further down. Eight-digit colours start with the alpha: #002A2E36 is fully transparent, so
    // the visible rounded panel is frameWidget, and #19FFFFFF is white at 25 of 255.
    setStyleSheet(QStringLiteral(
        "#DlgWhiteBoardMemberList{\n\tbackground-color: #002A2E36; \n\tborder-radius:4px;\n}"
        "#frameWidget{background-color: #2A2E36; border-radius:4px;}"
        "#label{font-size: 16px;color: #FFFFFF;}"
        "#searchLineEdit{background:#19FFFFFF;color:#E0E0E0;font-size:14px;border:none;border-radius:4px;}"
        "#toolButtonCancel{background-color:#565E6C;color:#FFFFFF;font-size:14px;border:none;border-radius:4px;}"
        "#toolButtonOk{background-color:#5998FF;color:#FFFFFF;font-size:14px;border:none;border-radius:4px;}"));

    m_pFrameWidget = new QFrame(this);
    m_pFrameWidget->setObjectName(QStringLiteral("frameWidget"));
    m_pFrameWidget->setGeometry(0, 0, 400, 460);
    m_pLabel = new QLabel(tr("参会者"), m_pFrameWidget);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(50, 10, 291, 21);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pSearchLineEdit = new QLineEdit(m_pFrameWidget);
    m_pSearchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_pSearchLineEdit->setGeometry(20, 40, 360, 35);
    m_pSearchLineEdit->setPlaceholderText(tr("搜索"));
    m_pSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSearchLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // No slot is connected to this magnifier action and its text is empty, so it serves as
    // decoration.
    m_pSearchLineEdit->addAction(new QAction(QIcon(QStringLiteral(":/Image/sousuo_2x.png")), QString(),
                                             m_pSearchLineEdit),
                                 QLineEdit::LeadingPosition);
    // Created here but not yet placed in the field; on_searchLineEdit_textChanged adds and removes
    // it. The line edit is its parent and so owns it even while the icon is not shown.
    m_pClearAction = new QAction(QIcon(QStringLiteral(":/Image/VideoSvg/btn_dele_search.svg")), QString(),
                                 m_pSearchLineEdit);
    m_pClearAction->setObjectName(QStringLiteral("actionClearSearch"));
    m_pFrame = new QFrame(m_pFrameWidget);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    // The frame ends at y 391, 16 pixels above the buttons at 407. The window size is fixed, so
    // plain coordinates do without a layout.
    m_pFrame->setGeometry(20, 80, 368, 311);
    m_pToolButtonCancel = pickerButton(m_pFrameWidget, "toolButtonCancel", tr("关闭"), QRect(120, 407, 80, 34));
    m_pToolButtonOk = pickerButton(m_pFrameWidget, "toolButtonOk", tr("确定"), QRect(210, 407, 80, 34));
    m_pPbClose = new QPushButton(m_pFrameWidget);
    m_pPbClose->setObjectName(QStringLiteral("pbClose"));
    m_pPbClose->setGeometry(370, 10, 20, 20);
    m_pPbClose->hide();

    m_pAttendeeList = new AttendeeMyWidget(m_pFrame);
    m_pAttendeeList->setGeometry(0, 0, m_pFrame->width(), m_pFrame->height());
    m_pAttendeeList->setBackColor(QColor(GenerateResources::GetDlgBkColor()));
    m_pAttendeeList->setForWhiteBoard(true);

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    // Has to follow the creation of the label, field, frame and buttons, because setNewStyle
    // dereferences them all.
    if (QGlobalFunc::m_bIsNewSkin)
        setNewStyle();

    connect(m_pToolButtonOk, &QToolButton::clicked, this, &DlgWhiteBoardMemberList::on_toolButtonOk_clicked);
    connect(m_pToolButtonCancel, &QToolButton::clicked, this, &DlgWhiteBoardMemberList::on_toolButtonCancel_clicked);
    connect(m_pPbClose, &QPushButton::clicked, this, &DlgWhiteBoardMemberList::on_pbClose_clicked);
    connect(m_pSearchLineEdit, &QLineEdit::textChanged, this,
            &DlgWhiteBoardMemberList::on_searchLineEdit_textChanged);
    connect(m_pClearAction, &QAction::triggered, m_pSearchLineEdit, &QLineEdit::clear);
    // Button type 0 hides the picker; other types are ignored.
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            hide();
    });
    WindowDragFilter::install(this, WindowDragFilter::Buttons::LeftOnly, WindowDragFilter::OnPress::Raise);
    hide();
}

DlgWhiteBoardMemberList::~DlgWhiteBoardMemberList() = default;

// Sheets set on the widgets themselves win over the window's sheet, which stays in place for the
// rest. The frame's rule names its id so that the white background does not spread to the
// children.
void DlgWhiteBoardMemberList::setNewStyle()
{
    repolishPickerWidget(m_pLabel, QStringLiteral("font-family: Microsoft YaHei;font-size: 16px;color: #262626;"
                                                  "background-color: #00FFFFFF; "));
    repolishPickerWidget(m_pSearchLineEdit, QStringLiteral("#searchLineEdit{font-family: Microsoft YaHei;font-size: "
                                                           "14px;background:#F7F7F7;border-radius:4px;}"));
    repolishPickerWidget(m_pFrameWidget, QStringLiteral("#frameWidget{background-color: #FFFFFF; border-radius:4px;}"));
    AnnotationRightsStyle::applyLightButtons(m_pToolButtonCancel, m_pToolButtonOk);
}

void DlgWhiteBoardMemberList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // If text was left from the last time, clearing it fires textChanged, which also resets the
    // list's filter and takes the clear icon away. An empty field sends no signal and needs none
    // of this.
    m_pSearchLineEdit->clear();
}

void DlgWhiteBoardMemberList::on_searchLineEdit_textChanged(const QString& qstrText)
{
    // The picker's own list only: the room's attendee panel keeps its search.
    m_pAttendeeList->setOwnSearch(qstrText);
    // This runs on each edit, but a widget holds the same action just once, so typing further
    // characters does not pile up clear icons.
    if (!qstrText.isEmpty())
        m_pSearchLineEdit->addAction(m_pClearAction, QLineEdit::TrailingPosition);
    else
        m_pSearchLineEdit->removeAction(m_pClearAction);
}

void DlgWhiteBoardMemberList::on_toolButtonOk_clicked()
{
    const int iChosen = AnnotationChoice::chosenCount();
    const int iLimit = AnnotationChoice::memberLimit();
    // A limit of 0 or less means no upper bound. With a limit of 3, choosing 4 shows the toast and
    // keeps the picker open, while exactly 3 passes.
    if (iLimit > 0 && iChosen > iLimit) {
        Toast::showTipMeetingRoom(tr("超过最大可选择数量"), this, nullptr, QString(), kPickerToastMs, true);
        return;
    }
    if (iChosen < 1) {
        Toast::showTipMeetingRoom(tr("请至少添加一个参会者"), this, nullptr, QString(), kPickerToastMs, true);
        return;
    }
    hide();
}

// Hides without the count checks of OK and leaves the selection in AnnotationChoice as it is.
void DlgWhiteBoardMemberList::on_toolButtonCancel_clicked() { hide(); }

void DlgWhiteBoardMemberList::on_pbClose_clicked() { close(); }
