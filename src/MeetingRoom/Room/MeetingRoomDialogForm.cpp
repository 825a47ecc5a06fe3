/*
 * Builds the meeting room window's whole widget tree in one pass, from the dialog down to the
 * buttons. A title strip runs across the top; below it a video area with a toolbar shares the
 * width with a side panel for attendees and chat. The side panel holds one stacked widget, whose
 * first page contains a second one with the attendee lists. Parents are created before their
 * children, so Qt's parent ownership frees the tree with the dialog, while the form's members keep
 * plain pointers to it. No signals are connected here, so behaviour has to be attached after
 * setupUi has returned.
 */
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"

#include "Component/WidgetNoApply.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a widget or layout can be created, named and
// stored in one expression without a cast. The pointer must not be null.
template <class T>
T* named(T* w, const char* name)
{
    // The bytes are read as Latin-1, so names have to stay plain ASCII. Lookups by object name are
    // case-sensitive, which is why the mixed capitalisation in the names matters.
    w->setObjectName(QLatin1String(name));
    return w;
}

// Buttons made here share top 10 and height 28, so those in one row line up and only x and width
// differ. The position is absolute, so the parent must not manage them with a layout.
QPushButton* pageButton(QWidget* parent, const char* name, const QString& text, int x, int w)
{
    auto* btn = named(new QPushButton(text, parent), name);
    btn->setGeometry(x, 10, w, 28);
    // A click leaves the keyboard focus where it was, for example in the search field, and Tab
    // skips the button.
    btn->setFocusPolicy(Qt::NoFocus);
    return btn;
}

} // namespace

// Call it once per dialog, before any member is used, since they are all null until then. A second
// call would overwrite the pointers, and Qt refuses a second layout on a widget that already has
// one.
void Ui::MeetingRoomDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName(QStringLiteral("MeetingRoomDialog"));
    pDialog->resize(1200, 800);
    pDialog->setMinimumSize(400, 300);
    pDialog->setWindowTitle(QStringLiteral("Form"));
    // Passing the dialog to the constructor installs this as its top-level layout, so the room
    // widget follows the dialog's size, less the 8 pixel margin on each side.
    verticalLayout_7 = named(new QVBoxLayout(pDialog), "verticalLayout_7");
    verticalLayout_7->setSpacing(0);
    verticalLayout_7->setContentsMargins(8, 8, 8, 8);

    widgetMeetingRoom = named(new QWidget(pDialog), "widgetMeetingRoom");
    widgetMeetingRoom->setAutoFillBackground(true);
    verticalLayout_7->addWidget(widgetMeetingRoom);
    gridLayout_2 = named(new QGridLayout(widgetMeetingRoom), "gridLayout_2");
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; addLayout below gives it one, and with that the widgets placed in
    // it are managed inside widgetMeetingRoom.
    verticalLayoutMainAndSidebar = named(new QVBoxLayout(), "verticalLayoutMainAndSidebar");
    verticalLayoutMainAndSidebar->setSpacing(0);
    gridLayout_2->addLayout(verticalLayoutMainAndSidebar, 0, 0);

    windowTitleWidget = named(new WindowTitleWidget(widgetMeetingRoom), "windowTitleWidget");
    windowTitleWidget->setMinimumSize(844, 35);
    verticalLayoutMainAndSidebar->addWidget(windowTitleWidget);
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    // The stretch of 1 sends spare height to this row instead of to the title strip above it.
    verticalLayoutMainAndSidebar->addLayout(horizontalLayout, 1);

    verticalLayout = named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // Stretch 1 here, against 0 for the side panel, lets the video column take the spare width
    // when the window grows.
    horizontalLayout->addLayout(verticalLayout, 1);

    MeetingRoomDialogFrame = named(new QFrame(widgetMeetingRoom), "MeetingRoomDialogFrame");
    MeetingRoomDialogFrame->setAutoFillBackground(true);
    MeetingRoomDialogFrame->setFrameShape(QFrame::NoFrame);
    MeetingRoomDialogFrame->setFrameShadow(QFrame::Plain);
    MeetingRoomDialogFrame->setLineWidth(0);
    gridLayout_4 = named(new QGridLayout(MeetingRoomDialogFrame), "gridLayout_4");
    gridLayout_4->setSpacing(0);
    gridLayout_4->setContentsMargins(0, 0, 0, 0);
    widgetAttendeeVideoLayout =
        named(new AttendeeVideoLayout(MeetingRoomDialogFrame), "widgetAttendeeVideoLayout");
    widgetAttendeeVideoLayout->setAutoFillBackground(false);
    gridLayout_4->addWidget(widgetAttendeeVideoLayout, 0, 0);
    verticalLayout->addWidget(MeetingRoomDialogFrame);

    toolbarWidget = named(new ToolBarWidget(widgetMeetingRoom), "toolbarWidget");
    toolbarWidget->setMinimumSize(0, 76);
    // 16777215 is Qt's "no limit" for a widget dimension, so the width stays free while equal
    // minimum and maximum heights pin the toolbar at 76 pixels.
    toolbarWidget->setMaximumSize(16777215, 76);
    verticalLayout->addWidget(toolbarWidget);

    // The side panel gets no layout of its own. Its two children are placed by fixed geometry, so
    // resizing the frame does not resize them.
    frameAttendeeAndChat = named(new QFrame(widgetMeetingRoom), "frameAttendeeAndChat");
    frameAttendeeAndChat->setMinimumWidth(319);
    frameAttendeeAndChat->setMaximumWidth(0);
    frameAttendeeAndChat->setFrameShape(QFrame::StyledPanel);
    frameAttendeeAndChat->setFrameShadow(QFrame::Raised);
    frameAttendeeAndChat->setLineWidth(0);
    horizontalLayout->addWidget(frameAttendeeAndChat);

    titleWidget = named(new QWidget(frameAttendeeAndChat), "titleWidget");
    titleWidget->setGeometry(1, 1, 319, 40);
    titleWidget->setFixedSize(319, 40);
    pushButtonAttendee = named(new QPushButton(QStringLiteral("  参会者"), titleWidget), "pushButtonAttendee");
    // The two tabs split the 319 pixel strip: this one covers x 0 to 158 and the chat tab x 159 to
    // 317.
    pushButtonAttendee->setGeometry(0, 0, 159, 40);
    pushButtonChat = named(new QPushButton(QStringLiteral("  聊天"), titleWidget), "pushButtonChat");
    pushButtonChat->setGeometry(159, 0, 159, 40);
    // Auto-exclusive buttons act as a group when they share a parent, so checking one tab unchecks
    // the other. Both start unchecked, so code has to check one before a tab looks selected.
    for (QPushButton* tab : {pushButtonAttendee, pushButtonChat}) {
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        tab->setChecked(false);
    }
    // It spans x 250 to 297, inside the chat tab's area. Being created after the tabs, it lies
    // above them and receives the clicks there.
    pushButtonDrop = named(new WidgetForAttendeeBtnDrop(titleWidget), "pushButtonDrop");
    pushButtonDrop->setGeometry(250, 0, 48, 40);
    pushButtonDrop->setIconSize(QSize(20, 20));

    WidgetAttendeeAndChat =
        named(new MeetingRoomDialog_WidgetAttendeeAndChat(frameAttendeeAndChat), "WidgetAttendeeAndChat");
    // Starts at y 42, just under the title strip, which covers y 1 to 40.
    WidgetAttendeeAndChat->setGeometry(2, 42, 315, 701);
    auto* verticalLayout_3 = named(new QVBoxLayout(WidgetAttendeeAndChat), "verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    showTitlewidget = named(new QWidget(WidgetAttendeeAndChat), "showTitlewidget");
    // With the header fixed at 50 pixels, the stacked widget below it gets the remaining height.
    showTitlewidget->setFixedHeight(50);
    labelTitle = named(new QLabel(QStringLiteral("参会者"), showTitlewidget), "labelTitle");
    labelTitle->setGeometry(20, 10, 121, 21);
    pushButtonCloseAttendeeAndChat = named(new QPushButton(showTitlewidget), "pushButtonCloseAttendeeAndChat");
    pushButtonCloseAttendeeAndChat->setGeometry(280, 10, 20, 20);
    pushButtonCloseAttendeeAndChat->setFixedSize(20, 20);
    pushButtonCloseAttendeeAndChat->setIcon(QIcon(QStringLiteral(":/Image/close_20x20.svg")));
    pushButtonCloseAttendeeAndChat->setIconSize(QSize(20, 20));
    pushButtonCloseAttendeeAndChat->setFlat(true);
    verticalLayout_3->addWidget(showTitlewidget);
    stackedWidgetAttendeeAndChat = named(new QStackedWidget(WidgetAttendeeAndChat), "stackedWidgetAttendeeAndChat");
    verticalLayout_3->addWidget(stackedWidgetAttendeeAndChat);

    // Created without a parent; stackedWidgetAttendeeAndChat adopts it in addWidget further down.
    // As the first page added it gets index 0, which slotAttendeeAndChatTabBtnClick takes for the
    // attendee list.
    page = named(new QWidget(), "page");
    auto* verticalLayout_6 = named(new QVBoxLayout(page), "verticalLayout_6");
    auto* verticalLayoutAttendee = named(new QVBoxLayout(), "verticalLayoutAttendee");
    verticalLayout_6->addLayout(verticalLayoutAttendee);
    allAttendeeWidget = named(new QWidget(page), "allAttendeeWidget");
    verticalLayoutAttendee->addWidget(allAttendeeWidget);
    auto* verticalLayout_4 = named(new QVBoxLayout(allAttendeeWidget), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    attendeeSelectWidget = named(new QWidget(allAttendeeWidget), "attendeeSelectWidget");
    attendeeSelectWidget->setMinimumSize(319, 50);
    // The three buttons cover x 11 to 100, 120 to 200 and 220 to 300. Their counts are only
    // starting texts.
    pushButtonAllAttendee = pageButton(attendeeSelectWidget, "pushButtonAllAttendee", QStringLiteral("全部(1人)"), 11, 90);
    pushButtonNotMute = pageButton(attendeeSelectWidget, "pushButtonNotMute", QStringLiteral("未静音(0人)"), 120, 81);
    pushButtonApply = pageButton(attendeeSelectWidget, "pushButtonApply", QStringLiteral("申请(0人)"), 220, 81);
    labelDot = named(new QLabel(attendeeSelectWidget), "labelDot");
    // Lies over the right part of pushButtonApply (x 270 to 285 within 220 to 300) and stays
    // visible because it was created later.
    labelDot->setGeometry(270, 10, 16, 16);
    lineSelAttendee = named(new QFrame(attendeeSelectWidget), "lineSelAttendee");
    lineSelAttendee->setGeometry(40, 40, 41, 16);
    lineSelAttendee->setFrameShape(QFrame::HLine);
    lineSelAttendee->setFrameShadow(QFrame::Sunken);
    verticalLayout_4->addWidget(attendeeSelectWidget);

    searchWidget = named(new QWidget(allAttendeeWidget), "searchWidget");
    searchWidget->setMinimumSize(319, 50);
    searchLineEdit = named(new QLineEdit(searchWidget), "searchLineEdit");
    searchLineEdit->setGeometry(11, 6, 201, 35);
    searchLineEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pushButtonCancelSearch = pageButton(searchWidget, "pushButtonCancelSearch", QStringLiteral("取消"), 220, 81);
    pushButtonCancelSearch->setFlat(true);
    verticalLayout_4->addWidget(searchWidget);

    stackedWidgetAllAttendee = named(new QStackedWidget(allAttendeeWidget), "stackedWidgetAllAttendee");
    stackedWidgetAllAttendee->setMinimumWidth(319);
    verticalLayout_4->addWidget(stackedWidgetAllAttendee);
    // Builds one list page and stores its inner frame through the reference parameter, so the
    // matching member is set as a side effect. stackedWidgetAllAttendee must already exist,
    // because the page is added to it here and takes its parent from it.
    auto makePage = [this](const char* pageName, const char* frameName, ResizeableWindowWidget*& frame) {
        QWidget* p = named(new QWidget(), pageName);
        auto* column = new QVBoxLayout(p);
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        frame = named(new ResizeableWindowWidget(p), frameName);
        frame->setMinimumWidth(319);
        column->addWidget(frame);
        stackedWidgetAllAttendee->addWidget(p);
        return p;
    };
    // The order of these calls fixes the indexes 0, 1 and 2. slotAttendeeListPageBtnClick uses the
    // same numbers for the page buttons and the stored search texts, so a reordering has to be
    // made there too.
    widgetPageAttendee = makePage("widgetPageAttendee", "widgetAttendee", widgetAttendee);
    widgetPageMicOn = makePage("widgetPageMicOn", "widgetMicOn", widgetMicOn);
    widgetPageApply = makePage("widgetPageApply", "widgetApply", widgetApply);
    // A style sheet without a selector also reaches the page's children, so the borders go from
    // the whole page.
    widgetPageApply->setStyleSheet(QStringLiteral("border:none;"));
    widgetNoApply = named(new WidgetNoApply(widgetPageApply), "widgetNoApply");
    // Appended to the column that makePage created, so it comes after widgetApply on the same
    // page.
    widgetPageApply->layout()->addWidget(widgetNoApply);
    stackedWidgetAttendeeAndChat->addWidget(page);

    page_2 = named(new QWidget(), "page_2");
    auto* verticalLayout_8 = named(new QVBoxLayout(page_2), "verticalLayout_8");
    chatWidget = named(new QWidget(page_2), "chatWidget");
    verticalLayout_8->addWidget(chatWidget);
    // Second page added, so chat has index 1.
    stackedWidgetAttendeeAndChat->addWidget(page_2);

    stackedWidgetAttendeeAndChat->setCurrentIndex(0);
    // The inner stack starts on index 1, widgetPageMicOn, not on the first page that Qt would show
    // by default.
    stackedWidgetAllAttendee->setCurrentIndex(1);
}
