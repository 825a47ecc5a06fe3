/*
 * Declares a holder of pointers that a single setupUi call fills and that the dialog's code then
 * reads through its ui member. It has no destructor and frees nothing, because the widgets belong
 * to Qt's parent tree. The widget types are only forward declared, so a source that calls their
 * methods must include their headers itself.
 */
#pragma once
// The meeting room's form: its widgets with the object names the room's code
// and its style sheet use, built in code.

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class AttendeeVideoLayout;
class MeetingRoomDialog_WidgetAttendeeAndChat;
class ResizeableWindowWidget;
class ToolBarWidget;
class WidgetForAttendeeBtnDrop;
class WidgetNoApply;
class WindowTitleWidget;

namespace Ui {

// The Ui namespace keeps this class apart from the dialog class of the same name.
class MeetingRoomDialog {
public:
    // Fills the pointers below, taking pDialog as the root of the tree; it must not be null.
    void setupUi(QDialog* pDialog);

    // The pointers stay valid only as long as the dialog's widgets do; deleting a widget does not
    // reset its member.
    QVBoxLayout* verticalLayout_7 = nullptr;
    QWidget* widgetMeetingRoom = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QVBoxLayout* verticalLayoutMainAndSidebar = nullptr;
    WindowTitleWidget* windowTitleWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* MeetingRoomDialogFrame = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    AttendeeVideoLayout* widgetAttendeeVideoLayout = nullptr;
    ToolBarWidget* toolbarWidget = nullptr;
    QFrame* frameAttendeeAndChat = nullptr;
    QWidget* titleWidget = nullptr;
    QPushButton* pushButtonAttendee = nullptr;
    QPushButton* pushButtonChat = nullptr;
    WidgetForAttendeeBtnDrop* pushButtonDrop = nullptr;
    MeetingRoomDialog_WidgetAttendeeAndChat* WidgetAttendeeAndChat = nullptr;
    QWidget* showTitlewidget = nullptr;
    QLabel* labelTitle = nullptr;
    QPushButton* pushButtonCloseAttendeeAndChat = nullptr;
    // Index 0 is page, index 1 is page_2.
    QStackedWidget* stackedWidgetAttendeeAndChat = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;
    QWidget* allAttendeeWidget = nullptr;
    QWidget* attendeeSelectWidget = nullptr;
    QPushButton* pushButtonAllAttendee = nullptr;
    QPushButton* pushButtonNotMute = nullptr;
    QPushButton* pushButtonApply = nullptr;
    QLabel* labelDot = nullptr;
    QFrame* lineSelAttendee = nullptr;
    QWidget* searchWidget = nullptr;
    QLineEdit* searchLineEdit = nullptr;
    QPushButton* pushButtonCancelSearch = nullptr;
    // Lives inside page and holds widgetPageAttendee, widgetPageMicOn and widgetPageApply at
    // indexes 0 to 2.
    QStackedWidget* stackedWidgetAllAttendee = nullptr;
    QWidget* widgetPageAttendee = nullptr;
    QWidget* widgetPageMicOn = nullptr;
    QWidget* widgetPageApply = nullptr;
    // These three frames sit one inside each list page; their object names are compared in
    // showHideAttendeeChat.
    ResizeableWindowWidget* widgetAttendee = nullptr;
    ResizeableWindowWidget* widgetMicOn = nullptr;
    ResizeableWindowWidget* widgetApply = nullptr;
    WidgetNoApply* widgetNoApply = nullptr;
    QWidget* chatWidget = nullptr;
};

} // namespace Ui
