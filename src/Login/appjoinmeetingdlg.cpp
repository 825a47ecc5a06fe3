/*
 * Builds the join page and carries the name, number and two choices through checks to
 * MeetingController::JoinMeeting. displayLoading locks the page before that call, and the success
 * signal or a timer unlocks it; m_bLoading is the state that joinMeeting tests. The number box is
 * filled from DataManager and ends in a row that is a command or a notice instead of a number,
 * which on_comboBox_currentTextChanged sorts out. refillChoices reads the saved name and choices
 * on each show, and OnJoinedMeeting writes the choices back once a meeting starts. Closing,
 * minimising and going back are signalled to the host.
 */
#include "Login/appjoinmeetingdlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/WindowIds.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/LoadingWgt.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "DataManager.h"
#include "Login/LoginPageParts.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {
constexpr int kLoadingMs = 3500;
// This text and the next are rows of the number list and also the marks by which
// on_comboBox_currentTextChanged recognises them. They hold no digits, so a typed number cannot
// match.
const QString kClearHistory = QStringLiteral("清空历史记录");
const QString kNoHistory = QStringLiteral("没有可选择的会议记录");
// A stored name equal to this counts as no name, so refillChoices leaves the field alone.
const QString kDefaultName = QStringLiteral("电脑用户");

} // namespace

// buildForm has to run before the rest, which configures the combo, the name field and the button
// it creates. The history is loaded before its change signal is connected, and the title strip is
// raised last so that widgets created after it do not cover it.
AppJoinMeetingDlg::AppJoinMeetingDlg(QWidget* parent) : LoginFormPage(parent)
{
    LoginPageParts::initResources();
    buildForm();
    // The kind first: dialog flags changed after the style sheet restyle the whole dialog.
    setWindowFlags(Qt::FramelessWindowHint);
    GenerateResources(this, QStringLiteral(":/qss/appjoinmeetingdlg.qss"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppJoinMeetingDlg::onClickMacBtn);

    setAttribute(Qt::WA_TranslucentBackground);

    auto* view = new QListView(m_pCombo);
    m_pCombo->setView(view);
    // setView moves the view into the combo's popup, so window() returns the popup from here on.
    // Asked earlier, it would return the window holding the combo, and the popup settings would
    // land there.
    if (QWidget* popup = view->window()) {
        WindowKind::setUp(popup, WindowKind::Kind::Popup, QString());
    }
    m_pCombo->setMaxVisibleItems(10);
    // Mouse events the combo does not use stop here instead of passing to the widgets behind it.
    m_pCombo->setAttribute(Qt::WA_NoMousePropagation);
    // Typing is held to 1 to 12 digits. The validator turns back edits by the user, not text set
    // by the program, so a picked command or notice row still reaches the field.
    m_pCombo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{1,12}$")), m_pCombo));
    m_pCombo->SetPasterFilter(ComboBoxListForMainUi::PASTE_FILTER_NUMBER);
    // An editable combo completes typed text from its rows by default: 12 could turn into a stored
    // 123456.
    m_pCombo->setCompleter(nullptr);
    m_pCombo->SetIsIndexStable(false);
    m_pCombo->SetDrawFrame(false);

    // Counts non-blank characters, so "Li Hua" uses 5 of the 16. Blanks alone can still be typed
    // as an unfinished entry, which is why joinMeeting trims the name and tests it for empty.
    m_pEditName->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\s*(?:\\S\\s*){1,16}$")), m_pEditName));
    m_pEditName->setPlaceholderText(QStringLiteral("请设置您在会议中的名字"));
    connect(m_pEditName, &QLineEdit::textChanged, this, &AppJoinMeetingDlg::onNameChanged);

    connect(m_pBtnJoin, &QPushButton::clicked, this, &AppJoinMeetingDlg::joinMeeting);

    InitHistroyList();
    connect(m_pCombo, &QComboBox::currentTextChanged, this, &AppJoinMeetingDlg::on_comboBox_currentTextChanged);

    connect(MeetingController::Instance(), &MeetingController::MeetingStarted, this, &AppJoinMeetingDlg::OnJoinedMeeting);
    LibraryMessages::subscribe(this, &AppJoinMeetingDlg::on_middleLayerPostMsg);

    m_pLoading = new LoadingWgt(this);
    m_pLoading->hide();
    m_pLoadingTimer = new QTimer(this);
    m_pLoadingTimer->setObjectName(QStringLiteral("loadingTimer"));
    connect(m_pLoadingTimer, &QTimer::timeout, this, &AppJoinMeetingDlg::slotTimeroutLoading);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigJoinMeetingSuccess, this,
            &AppJoinMeetingDlg::slotJoinMeetingSuccess);

    placeTitleRow();
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAddMeetingIdToHistory, this, &AppJoinMeetingDlg::addJoinedNumber);
    m_pMacTitle->raise();
}

void AppJoinMeetingDlg::buildForm()
{
    setObjectName(QStringLiteral("AppJoinMeetingDlg"));
    setFixedSize(340, 520);

    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("backFrame"));
    back->setFrameShape(QFrame::StyledPanel);
    back->setGeometry(0, 0, 340, 520);

    buildTitleRow(this, QStringLiteral("加入会议"), "labelTitle", QSize(321, 31));

    m_pFrameNumber = new QFrame(this);
    m_pFrameNumber->setObjectName(QStringLiteral("frameMeetingNumber"));
    m_pFrameNumber->setGeometry(40, 152, 260, 38);
    m_pCombo = new ComboBoxListForMainUi(m_pFrameNumber);
    m_pCombo->setObjectName(QStringLiteral("comboBox"));
    m_pCombo->setEditable(true);
    m_pCombo->setFocusPolicy(Qt::WheelFocus);
    m_pCombo->setGeometry(-6, 10, 276, 22);
    m_pCombo->setStyleSheet(QStringLiteral("border:none"));
    m_pCombo->setContextMenuPolicy(Qt::NoContextMenu);
    // lineEdit() is null until setEditable(true) has run.
    if (QLineEdit* edit = m_pCombo->lineEdit()) {
        edit->setPlaceholderText(QStringLiteral("请输入会议号"));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
    }

    m_pFrameName = new QFrame(this);
    m_pFrameName->setObjectName(QStringLiteral("frameMeetingName"));
    m_pFrameName->setGeometry(40, 202, 260, 36);
    m_pEditName = new QLineEdit(m_pFrameName);
    m_pEditName->setObjectName(QStringLiteral("lineEditMeetingName"));
    m_pEditName->setGeometry(0, 10, 260, 22);
    m_pEditName->setContextMenuPolicy(Qt::NoContextMenu);
    m_pEditName->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_pCheckMic = new QCheckBox(QStringLiteral("麦克风"), this);
    m_pCheckMic->setObjectName(QStringLiteral("checkBoxMicrophone"));
    m_pCheckMic->setGeometry(40, 248, 160, 20);
    m_pCheckCamera = new QCheckBox(QStringLiteral("摄像头"), this);
    m_pCheckCamera->setObjectName(QStringLiteral("checkBoxCamera"));
    m_pCheckCamera->setGeometry(234, 248, 100, 20);
    m_pCheckCamera->setChecked(true);

    m_pBtnJoin = new QPushButton(QStringLiteral("加入会议"), this);
    m_pBtnJoin->setObjectName(QStringLiteral("pushButtonJoinMeeting"));
    m_pBtnJoin->setGeometry(40, 307, 260, 44);
    m_pBtnJoin->setCursor(Qt::PointingHandCursor);

    // The title strip takes the place of the form's own buttons.
    auto* topMin = new QPushButton(this);
    topMin->setObjectName(QStringLiteral("pushButtonTopMin"));
    topMin->setGeometry(288, 12, 16, 16);
    topMin->setFocusPolicy(Qt::ClickFocus);
    topMin->hide();
    connect(topMin, &QPushButton::clicked, this, [this] { onClickMacBtn(1, nullptr); });
    auto* topClose = new QPushButton(this);
    topClose->setObjectName(QStringLiteral("pushButtonTopClose"));
    topClose->setGeometry(312, 12, 16, 16);
    topClose->setFocusPolicy(Qt::ClickFocus);
    topClose->hide();
    connect(topClose, &QPushButton::clicked, this, [this] { onClickMacBtn(0, nullptr); });

    setTabOrder(m_pEditName, m_pCheckMic);
    setTabOrder(m_pCheckMic, m_pCheckCamera);
    setTabOrder(m_pCheckCamera, m_pBtnJoin);
}

// Rebuilds the rows from the data manager, which is queried before its list is read. The last row
// is never a number: two stored numbers give three rows ending in the clear command, and an empty
// list gives the notice alone. addJoinedNumber relies on that last place.
void AppJoinMeetingDlg::InitHistroyList()
{
    DataManager* data = DataManager::GetInstance();
    data->QueryMeetingHistoryByCustomerId("a");
    const std::vector<std::string> history = data->GetHistroyList();

    // Unblocked, clearing and filling would send currentTextChanged and re-enter
    // on_comboBox_currentTextChanged, which itself calls this method.
    const QSignalBlocker block(m_pCombo);
    m_pCombo->clear();
    if (history.empty()) {
        m_pCombo->addItem(kNoHistory);
    } else {
        for (const std::string& number : history) {
            if (!number.empty())
                m_pCombo->addItem(QString::fromStdString(number));
        }
        m_pCombo->addItem(kClearHistory);
    }
    // Adding the first row to an empty combo selects it, so selection and text are emptied again.
    m_pCombo->setCurrentIndex(-1);
    m_pCombo->setEditText(QString());
}

// Receives typed text as well as picked rows. While the page is hidden it does nothing, so text
// changed by the program then has no consequences here.
void AppJoinMeetingDlg::on_comboBox_currentTextChanged(const QString& qstrText)
{
    if (!isVisible())
        return;
    if (qstrText.contains(kClearHistory)) {
        const std::string customerId = CZelAccountHelper::GetInstance()->GetCustomerId();
        DataManager* data = DataManager::GetInstance();
        data->ClearMeetingHistoryByCustomerID(customerId);
        data->QueryMeetingHistoryByCustomerId(customerId);
        InitHistroyList();
    } else if (qstrText.contains(kNoHistory)) {
        // The notice is not a number, so picking it leaves an empty field; the blocker keeps this
        // reset from coming back into the slot.
        const QSignalBlocker block(m_pCombo);
        m_pCombo->setCurrentIndex(-1);
        m_pCombo->setEditText(QString());
    } else {
        emit m_pCombo->sigDisplayTextMatch(qstrText);
    }
}

void AppJoinMeetingDlg::addJoinedNumber(const QString& qstrNumber)
{
    if (m_pCombo->findText(qstrNumber, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const QSignalBlocker block(m_pCombo);
    const QString qstrEdit = m_pCombo->currentText();
    // Goes in before the closing row: with 123, 456 and the clear command the count is 3, so the
    // new number takes index 2 and the command moves to 3.
    m_pCombo->insertItem(m_pCombo->count() > 0 ? m_pCombo->count() - 1 : 0, qstrNumber);
    // Puts back what the user had in the field, whatever the insertion did to it.
    m_pCombo->setEditText(qstrEdit);
}

// Loads the saved name and choices into the page. With an empty or default saved name, the field
// keeps the text it has.
void AppJoinMeetingDlg::refillChoices()
{
    const QString qstrName = QGlobalFunc::FilterEmojis(QGlobalFunc::GetJoinMeetingName());
    if (!qstrName.isEmpty() && qstrName != kDefaultName) {
        m_pEditName->setText(qstrName);
        m_qstrLastName = qstrName;
    }
    CGlobal& global = CGlobal::Instance();
    // The saved flags mean "off" and the boxes mean "on", hence the negations here and in
    // OnJoinedMeeting.
    m_pCheckCamera->setChecked(!global.IsKeepCameraOff());
    m_pCheckMic->setChecked(!global.IsKeepMute());
}

void AppJoinMeetingDlg::resetDefault()
{
    refillChoices();
}

void AppJoinMeetingDlg::clearCombobox()
{
    m_pCombo->setEditText(QString());
}

QString AppJoinMeetingDlg::meetingNumberText() const
{
    return m_pCombo->currentText();
}

// Undoes an edit that HasSurrogate reports by putting back the last accepted name: after "Li",
// adding an emoji outside the 16-bit range gives "Li" again.
void AppJoinMeetingDlg::onNameChanged(const QString& qstrText)
{
    if (HasSurrogate(qstrText)) {
        // setText re-enters this slot; the comparison ends the recursion even if the remembered
        // name is itself reported.
        if (qstrText != m_qstrLastName)
            m_pEditName->setText(m_qstrLastName);
        return;
    }
    m_qstrLastName = qstrText;
}

// Locks or unlocks the whole page, title strip included, and keeps m_bLoading in step with it.
void AppJoinMeetingDlg::displayLoading(bool bShow)
{
    m_bLoading = bShow;
    if (bShow) {
        LoginPageParts::showSpinnerOn(m_pLoading, m_pBtnJoin, 50);
        setEnabled(false);
        m_pBtnJoin->setEnabled(false);
        // This timer repeats, so the stop() in the other branch is what keeps it from firing again
        // every 3500 ms.
        m_pLoadingTimer->start(kLoadingMs);
    } else {
        m_pLoadingTimer->stop();
        m_pLoading->hide();
        setEnabled(true);
        // The button was disabled by its own call, so enabling the page alone would leave it
        // disabled.
        m_pBtnJoin->setEnabled(true);
    }
}

// Gives the page back when no success arrived in time. The join request itself is not cancelled.
void AppJoinMeetingDlg::slotTimeroutLoading()
{
    displayLoading(false);
}

void AppJoinMeetingDlg::slotJoinMeetingSuccess()
{
    displayLoading(false);
}

void AppJoinMeetingDlg::showNotice(const QString& qstrText)
{
    LoginPageParts::showNotice(this, qstrText, -35);
}

// Checks the name before the number, so with both empty the user sees the notice about the name.
void AppJoinMeetingDlg::joinMeeting()
{
    qInfo("[APP]AppJoinMeetingDlg::joinMeeting");
    // A join under way is never asked for twice (Enter, a queued click).
    if (m_bLoading)
        return;
    const QString qstrName = m_pEditName->text().trimmed();
    const QString qstrNumber = m_pCombo->currentText().trimmed();
    const bool bMic = m_pCheckMic->isChecked();
    const bool bCamera = m_pCheckCamera->isChecked();
    if (qstrName.isEmpty()) {
        showNotice(QStringLiteral("请设置入会名称"));
        qInfo("meetingNm is empty and return");
        return;
    }
    if (qstrNumber.isEmpty()) {
        showNotice(QStringLiteral("请输入会议号"));
        qInfo("meetingNumber is empty and return");
        return;
    }
    // Locked before the call, so that an answer arriving during JoinMeeting finds the lock to
    // lift; locking afterwards would undo that answer.
    displayLoading(true);
    MeetingController::Instance()->JoinMeeting(qstrName, qstrNumber, bMic, bCamera, this);
}

// The subscription lasts while other pages are shown, so the visibility test keeps the notice off
// a hidden page.
void AppJoinMeetingDlg::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    if (msg == WM_MEETING_NOT_START && isVisible())
        showNotice(QStringLiteral("会议未开始，请与会议发起人确认"));
}

// Saves the choices once a meeting has started, so a refused join leaves the saved ones unchanged.
void AppJoinMeetingDlg::OnJoinedMeeting()
{
    CGlobal& global = CGlobal::Instance();
    global.SetKeepCameraOff(!m_pCheckCamera->isChecked());
    global.SetKeepMute(!m_pCheckMic->isChecked());
}

void AppJoinMeetingDlg::goBack()
{
    clearCombobox();
    emit appJoinMeetingDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
}

// Shared by the title strip and the two hidden buttons, which pass a null button: 0 closes, 1
// minimises, and other codes are ignored.
void AppJoinMeetingDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appJoinMeetingDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    else if (iBtnType == 1)
        emit appJoinMeetingDlgManageSignal(APP_MSG_MINIMIZE, 0);
}

// Runs on every show event, so boxes changed without a meeting starting go back to the saved
// choices.
void AppJoinMeetingDlg::showEvent(QShowEvent* event)
{
    refillChoices();
    QDialog::showEvent(event);
}

void AppJoinMeetingDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
}

// Ignoring the event keeps the window open; what follows is up to the receiver of the signal.
void AppJoinMeetingDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    emit appJoinMeetingDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    event->ignore();
}
