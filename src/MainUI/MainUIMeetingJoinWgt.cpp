/*
 * Builds the form for joining a meeting by number and turns a press on the join button into
 * MeetingController::JoinMeeting(). With no meeting running the call goes out at once; otherwise
 * m_endWait holds it, and the fields are read again when it runs. displayLoading() locks the form
 * meanwhile, until a success signal or a timer unlocks it. The number box doubles as a small menu:
 * its last row is a command or a notice, so a changed text is examined before it is taken for a
 * number. Microphone and camera choices are loaded before their change signals are connected, then
 * saved at each toggle.
 */
#include "MainUI/MainUIMeetingJoinWgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/Toast.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/LoadingWgt.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "DataManager.h"
#include "Dialog/QDlgMessageBox.h"
#include "MainUI/MainUiResources.h"
#include "MainUI/MeetingEndWait.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"
#include "Common/SettingsFile.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>

namespace {
constexpr char kTipIcon[] = ":/Image/video/tishi_2x.png";
const QString kClearHistory = QStringLiteral("清空历史记录");
const QString kNoHistory = QStringLiteral("没有可选择的会议记录");
const QString kMicKey = QStringLiteral("JoinMeeting/IsOpenMic");
const QString kCamKey = QStringLiteral("JoinMeeting/IsOpenCam");
// Upper limit for the spinner and the locked form: slotTimeroutLoading() ends both after 3.5 s
// even when no success signal arrives.
constexpr int kLoadingMs = 3500;
// How long a refused join keeps the button off if sigCanJoinMeeting does not follow; the user can
// then try again.
constexpr int kJoinWaitMs = 10000;

} // namespace

MainUIMeetingJoinWgt::MainUIMeetingJoinWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUIMeetingJoinWgt"));
    setWindowTitle(QStringLiteral("MainUIMeetingJoinWgt"));
    resize(672, 580);
    // The sheet before the form: the number box polishes its parts as they
    // are made, and a sheet set after them would not reach those.
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetingjoinwgt.qss"));

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setGeometry(0, 0, 672, 540);

    m_pLabelTitle = new QLabel(QStringLiteral("加入会议"), m_pFrame);
    m_pLabelTitle->setObjectName(QStringLiteral("lblJoinMeeting"));
    m_pLabelTitle->setGeometry(40, 13, 201, 22);
    auto* prompt = new QLabel(QStringLiteral("请输入您要加入的会议号"), m_pFrame);
    prompt->setObjectName(QStringLiteral("lblMeetingNumber"));
    prompt->setGeometry(199, 112, 154, 20);

    m_pCbxNumber = new ComboBoxListForMainUi(m_pFrame);
    m_pCbxNumber->setObjectName(QStringLiteral("cbxMeetingNumber"));
    m_pCbxNumber->setEditable(true);
    m_pCbxNumber->setGeometry(200, 144, 272, 42);
    auto* view = new QListView(m_pCbxNumber);
    m_pCbxNumber->setView(view);
    // Must follow setView(), which moves the view into the box's popup container. Before that,
    // view->window() would be the window this page sits in, and the popup setup would hit that
    // one.
    WindowKind::setUp(view->window(), WindowKind::Kind::Popup, QString());

    m_pEditName = new QLineEdit(m_pFrame);
    m_pEditName->setObjectName(QStringLiteral("leMeetingName"));
    m_pEditName->setGeometry(200, 202, 272, 42);
    m_pEditName->setCursor(Qt::IBeamCursor);
    m_pEditName->setPlaceholderText(QStringLiteral("会议中显示的名字"));

    m_pCkxMic = new QCheckBox(QStringLiteral("麦克风"), m_pFrame);
    m_pCkxMic->setObjectName(QStringLiteral("ckxMicrophone"));
    m_pCkxMic->setGeometry(201, 264, 131, 20);
    m_pCkxCam = new QCheckBox(QStringLiteral("摄像头"), m_pFrame);
    m_pCkxCam->setObjectName(QStringLiteral("ckxCamera"));
    m_pCkxCam->setGeometry(402, 264, 131, 20);

    m_pBtnJoin = new QPushButton(QStringLiteral("加入会议"), m_pFrame);
    m_pBtnJoin->setObjectName(QStringLiteral("pbJoinMeeting"));
    m_pBtnJoin->setGeometry(200, 314, 272, 42);

    auto* spare = new QLineEdit(m_pFrame);
    spare->setObjectName(QStringLiteral("lineEditMeetingNumber"));
    spare->setGeometry(300, 20, 272, 0);
    spare->setPlaceholderText(QStringLiteral("请输入会议号"));

    m_pCkxCam->setChecked(true);

    m_pCbxNumber->lineEdit()->setPlaceholderText(QStringLiteral("请输入会议号"));
    // Typing is limited to 1 to 12 digits. A validator does not check text set by the program,
    // which is why the history box can still put its Chinese command rows into the field.
    m_pCbxNumber->lineEdit()->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,12}$"), Qt::CaseSensitive), m_pCbxNumber));
    m_pCbxNumber->SetPasterFilter(ComboBoxListForMainUi::PASTE_FILTER_NUMBER);
    m_pCbxNumber->setCompleter(nullptr);
    m_pCbxNumber->SetIsIndexStable(false);
    // Presses the box leaves unhandled stop here. Passed on to the page, they would reach
    // eventFilter() and take the focus away from the field being used.
    m_pCbxNumber->setAttribute(Qt::WA_NoMousePropagation);
    m_pEditName->setContextMenuPolicy(Qt::NoContextMenu);
    m_pEditName->setMaxLength(16);

    LibraryMessages::subscribe(this, &MainUIMeetingJoinWgt::on_middleLayerPostMsg);
    m_pEditName->setPlaceholderText(QStringLiteral("请设置您在会议中的名字"));
    m_pEditName->setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(m_pEditName, &QLineEdit::textChanged, this, &MainUIMeetingJoinWgt::onNameChanged);
    connect(m_pBtnJoin, &QPushButton::clicked, this, &MainUIMeetingJoinWgt::on_pbJoinMeeting_clicked);

    m_pLoadingTimer = new QTimer(this);
    m_pLoadingTimer->setSingleShot(true);
    connect(m_pLoadingTimer, &QTimer::timeout, this, &MainUIMeetingJoinWgt::slotTimeroutLoading);
    m_pJoinWaitTimer = new QTimer(this);
    m_pJoinWaitTimer->setSingleShot(true);
    connect(m_pJoinWaitTimer, &QTimer::timeout, this, [this] {
        m_pBtnJoin->setEnabled(true);
        m_pJoinWaitTimer->stop();
    });

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigJoinMeetingSuccess, this, &MainUIMeetingJoinWgt::slotJoinMeetingSuccess);

    m_pLoading = new LoadingWgt(m_pFrame);
    m_pLoading->setObjectName(QStringLiteral("joinLoading"));
    m_pLoading->hide();

    // Qt calls slots in the order connected, so the button is set before the handler below looks
    // at the text. Choosing kNoHistory enables the button first; the handler then empties the
    // field, this slot runs again with "" and disables it.
    connect(m_pCbxNumber, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_pBtnJoin->setEnabled(!text.isEmpty()); });
    connect(m_pCbxNumber, &QComboBox::currentTextChanged, this,
            &MainUIMeetingJoinWgt::on_cbxMeetingNumber_currentTextChanged);
    // Direct connections run inside the emit, on the emitting thread. Both slots change widgets
    // and timers, so these two signals have to be emitted on the GUI thread.
    connect(&hub, &QGlobalDataSignals::sigCanJoinMeeting, this, &MainUIMeetingJoinWgt::onCanJoinMeeting, Qt::DirectConnection);
    connect(&hub, &QGlobalDataSignals::sigCanNotJoinMeeting, this, &MainUIMeetingJoinWgt::onCanNotJoinMeeting,
            Qt::DirectConnection);

    installEventFilter(this);

    QString mic;
    QString cam;
    CGlobal& settings = CGlobal::Instance();
    // Without a stored choice the microphone starts off and the camera on.
    settings.GetSettingStr(mic, QStringLiteral("/user_data/sys_swtich_cfg.ini"), kMicKey, QStringLiteral("0"));
    settings.GetSettingStr(cam, QStringLiteral("/user_data/sys_swtich_cfg.ini"), kCamKey, QStringLiteral("1"));
    // Text that is no number gives 0 from toInt() and so leaves the box unchecked.
    m_pCkxMic->setChecked(mic.toInt() != 0);
    m_pCkxCam->setChecked(cam.toInt() != 0);

    // Connected only after the stored values are in the boxes; earlier, loading them would already
    // write the file.
    connect(m_pCkxMic, &QCheckBox::stateChanged, this, [this](int state) { SaveJoinMicSet(state != 0); });
    connect(m_pCkxCam, &QCheckBox::stateChanged, this, [this](int state) { SaveJoinCamSet(state != 0); });
}

MainUIMeetingJoinWgt::~MainUIMeetingJoinWgt() = default;

QString MainUIMeetingJoinWgt::ChoiceFilePath()
{
    return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_swtich_cfg.ini");
}

void MainUIMeetingJoinWgt::saveChoice(const QString& qstrKey, bool bOpen)
{
    // On this thread, one toggle after the other: writers of their own could
    // finish out of order and keep an older choice.
    SettingsFile::change(ChoiceFilePath(), [&](QSettings& settings) {
        // Stored as the text "1" or "0", which the constructor reads back with toInt().
        settings.setValue(qstrKey, bOpen ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void MainUIMeetingJoinWgt::SaveJoinMicSet(bool bOpen) { saveChoice(kMicKey, bOpen); }

void MainUIMeetingJoinWgt::SaveJoinCamSet(bool bOpen) { saveChoice(kCamKey, bOpen); }

void MainUIMeetingJoinWgt::InitControl()
{
    const QString name = QGlobalFunc::FilterEmojis(QGlobalFunc::GetJoinMeetingName());
    InitHistroyList();
    // 电脑用户 counts as no name: the field is left as it is, and when empty shows its placeholder
    // asking for one.
    if (!name.isEmpty() && name != QStringLiteral("电脑用户")) {
        m_pEditName->setText(name);
        // Keeps the filled-in name as the text onNameChanged() falls back to when it refuses an
        // edit.
        m_qstrAcceptedName = name;
    }
}

// Rebuilds the list from the stored history and closes it with one extra row. A negative iLimit
// means no limit, and empty entries are skipped without being counted. With iLimit 5 and eight
// usable numbers, rows 0 to 4 hold numbers and row 5 is kClearHistory. Callers block the box's
// signals, as clearing and filling change the current text.
void MainUIMeetingJoinWgt::fillHistory(int iLimit)
{
    m_pCbxNumber->clear();
    const std::vector<std::string> history = DataManager::GetInstance()->GetHistroyList();
    int added = 0;
    for (const std::string& entry : history) {
        const QString number = QString::fromStdString(entry);
        if (number.isEmpty())
            continue;
        if (iLimit >= 0 && added >= iLimit)
            break;
        m_pCbxNumber->addItem(number);
        ++added;
    }
    if (added > 0) {
        m_pCbxNumber->addItem(kClearHistory);
    } else {
        m_pCbxNumber->addItem(kNoHistory);
        // QComboBox makes the first row added to an empty box current, which would leave the
        // notice standing in the number field.
        m_pCbxNumber->setCurrentIndex(-1);
    }
}

void MainUIMeetingJoinWgt::InitHistroyList()
{
    qInfo("[APP]DuiSearchHistoryList::InitHistroyList========================");
    // Keeps the rebuild from reaching the currentTextChanged slots, which would take intermediate
    // texts for the user's choices.
    const QSignalBlocker blocker(m_pCbxNumber);
    fillHistory(-1);
    // Filling selects row 0; the page should open with an empty number field instead.
    m_pCbxNumber->setCurrentIndex(-1);
    m_pCbxNumber->setFocus();
    m_pCbxNumber->setAttribute(Qt::WA_NoMousePropagation);
}

void MainUIMeetingJoinWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window coming back from the Dock or the taskbar is no new visit of
    // the page: what the user typed stays.
    if (event->spontaneous())
        return;
    CZelAccountHelper::GetInstance()->GetUserInfoV2();
    const QSignalBlocker blocker(m_pCbxNumber);
    m_pLabelTitle->move(m_pLabelTitle->x(), 13);
    // Unlike InitHistroyList(), this shows five numbers at most and leaves the first one selected.
    fillHistory(5);
    // The blocker also silences the slot that drives the button, so an empty field has to be
    // handled by hand. This only disables; it does not enable the button again.
    if (m_pCbxNumber->currentText().isEmpty() || m_pEditName->text().isEmpty())
        m_pBtnJoin->setEnabled(false);
}

void MainUIMeetingJoinWgt::showTip(const QString& qstrText)
{
    Toast::showTipNew(this, qstrText, Toast::POS_BOTTOM, 0, -135, QLatin1String(kTipIcon), 3000);
}

// Checks the trimmed fields, number first, so blanks alone count as empty and the user sees one
// tip at a time. The form is locked only once both are filled.
void MainUIMeetingJoinWgt::on_pbJoinMeeting_clicked()
{
    QString name = m_pEditName->text().trimmed();
    QString number = m_pCbxNumber->currentText().trimmed();
    qInfo() << "[APP]on_pbJoinMeeting_clicked qstrMeetingNo:" << number;
    if (number.isEmpty()) {
        showTip(QStringLiteral("请输入会议号"));
        return;
    }
    if (name.isEmpty()) {
        showTip(QStringLiteral("请设置入会名称"));
        return;
    }
    displayLoading(true);
    if (MeetingEndWait::meetingOn()) {
        // The spinner's timer is independent of this wait: the form unlocks after 3.5 s even if
        // the join is still held, and isJoinPending() tells the two apart.
        m_endWait.wait([this] { joinWithTheFields(); });
        return;
    }
    // Drops a wait left from an earlier press, so that it cannot send a second join after this
    // one.
    m_endWait.cancel();
    m_pBtnJoin->setEnabled(false);
    MeetingController::Instance()->JoinMeeting(name, number, m_pCkxMic->isChecked(), m_pCkxCam->isChecked(), this);
}

void MainUIMeetingJoinWgt::displayLoading(bool bShow)
{
    if (!bShow) {
        slotTimeroutLoading();
        return;
    }
    // Button and spinner share m_pFrame as parent, so the button's geometry can be used directly.
    // The spinner is centred on the button, then moved 46 px left, beside the caption: a spinner
    // 20 px wide lands at x = 200 + 126 - 46 = 280.
    const QRect btn = m_pBtnJoin->geometry();
    m_pLoading->move(btn.x() + (btn.width() - m_pLoading->width()) / 2 - 46,
                     btn.y() + (btn.height() - m_pLoading->height()) / 2);
    m_pLoading->hide();
    m_pLoading->showNormal();
    m_pLoading->raise();
    // Locks the whole page, so number, name and choices cannot change while the spinner runs.
    setEnabled(false);
    m_pBtnJoin->setEnabled(false);
    m_pLoadingTimer->start(kLoadingMs);
}

// The single way out of the locked state, shared by the timer, the success signal and
// displayLoading(false). Stopping the timer first keeps an old timeout from ending a later spinner
// early.
void MainUIMeetingJoinWgt::slotTimeroutLoading()
{
    m_pLoadingTimer->stop();
    m_pLoading->hide();
    setEnabled(true);
    // The button was disabled on its own as well, and enabling the page does not undo that.
    m_pBtnJoin->setEnabled(true);
}

void MainUIMeetingJoinWgt::slotJoinMeetingSuccess() { slotTimeroutLoading(); }

void MainUIMeetingJoinWgt::onCanNotJoinMeeting()
{
    m_pJoinWaitTimer->stop();
    m_pBtnJoin->setEnabled(false);
    // start() on a running timer restarts it, so every refusal begins a full 10 s again.
    m_pJoinWaitTimer->start(kJoinWaitMs);
}

void MainUIMeetingJoinWgt::onCanJoinMeeting()
{
    // A waiting join goes out once the meeting is over (MeetingEndWait).
    if (!m_endWait.isWaiting()) {
        m_pBtnJoin->setEnabled(true);
        m_pJoinWaitTimer->stop();
    }
}

// Callback for m_endWait. It takes the fields and checkboxes as they are when the wait ends, so a
// number edited in the meantime is the one joined.
void MainUIMeetingJoinWgt::joinWithTheFields()
{
    QString name = m_pEditName->text().trimmed();
    QString number = m_pCbxNumber->currentText().trimmed();
    qInfo() << "MainUIMeetingJoinWgt sigCanJoinMeeting, qstrJoinName:" << name << ", qstrMeetingNo:" << number;
    MeetingController::Instance()->JoinMeeting(name, number, m_pCkxMic->isChecked(), m_pCkxCam->isChecked(), this);
}

void MainUIMeetingJoinWgt::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    // Library messages arrive whether or not this page is on screen; a hidden page must not show
    // tips for them.
    if (!isVisible())
        return;
    if (msg == WM_MEETING_NOT_START) {
        showTip(QStringLiteral("会议未开始，请与会议发起人确认"));
        m_pBtnJoin->setEnabled(true);
    } else if (msg == WM_JOINED_MEETING && wParam != 0) {
        m_pBtnJoin->setEnabled(true);
    }
}

// Undoes an edit that HasSurrogate() flags, as characters beyond 16 bits such as many emojis are.
// With "Li" accepted, adding an emoji puts "Li" back, and the button keeps its state. The accepted
// text itself always passes the check.
void MainUIMeetingJoinWgt::onNameChanged(const QString& qstrText)
{
    if (HasSurrogate(qstrText) && qstrText != m_qstrAcceptedName) {
        // Without the blocker, putting the old text back would call this slot again.
        const QSignalBlocker blocker(m_pEditName);
        m_pEditName->setText(m_qstrAcceptedName);
        return;
    }
    // The button follows whichever field changed last, here the name alone;
    // on_pbJoinMeeting_clicked() is where both are checked.
    m_pBtnJoin->setEnabled(!qstrText.isEmpty());
    m_qstrAcceptedName = qstrText;
}

void MainUIMeetingJoinWgt::on_cbxMeetingNumber_currentTextChanged(const QString& arg1)
{
    qInfo() << "[APP]on_cbxMeetingNumber_currentIndexChanged, arg1:" << arg1;
    // Handles the two rows that are not numbers. The clearing row stays in the field while the
    // question is open; onEndDlgMsg() replaces it afterwards.
    if (arg1.contains(kClearHistory)) {
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        // The connection outlives the answer, so it is removed before being made again. Otherwise
        // each new choice of this row would add one more call of onEndDlgMsg() per answer.
        disconnect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &MainUIMeetingJoinWgt::onEndDlgMsg);
        connect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &MainUIMeetingJoinWgt::onEndDlgMsg);
        m_bClearAsked = true;
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
        box->setUIStyle(true);
        box->CustomizeDialog(QStringLiteral("是否清空历史记录? "), QStringLiteral("确定"), QStringLiteral("取消"),
                             MsgDlgBox_ClearJoinHistory, QStringLiteral("提示"));
    } else if (arg1.contains(kNoHistory)) {
        // Emptying the field emits currentTextChanged again, so this handler is re-entered with ""
        // and takes the last branch.
        m_pCbxNumber->setCurrentIndex(-1);
    } else {
        emit m_pCbxNumber->sigDisplayTextMatch(arg1);
    }
}

// Receives the end of every question on the shared box, as the connection is kept. iMsgTag tells
// whose question it was, and m_bClearAsked makes foreign answers harmless once ours is settled.
void MainUIMeetingJoinWgt::onEndDlgMsg(int iEndType, int iMsgTag)
{
    if (iMsgTag != MsgDlgBox_ClearJoinHistory) {
        // The shared box went on to another question: ours was never
        // answered, so the clearing entry must not stay in the field.
        if (m_bClearAsked) {
            m_bClearAsked = false;
            restoreNumberAfterClearQuestion();
        }
        return;
    }
    m_bClearAsked = false;
    qInfo() << "[APP]MainUIMeetingJoinWgt::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
    if (iEndType == MsgBoxEnd_Accept) {
        // The stored history goes first, because InitHistroyList() refills the box from that
        // store.
        DataManager::GetInstance()->ClearMeetingHistoryByCustomerID(CZelAccountHelper::GetInstance()->GetCustomerId());
        InitHistroyList();
    } else {
        restoreNumberAfterClearQuestion();
    }
}

// Row 0 is a joined number here, since fillHistory() adds the clearing row only after at least one
// number. The text check leaves alone whatever else has come into the field.
void MainUIMeetingJoinWgt::restoreNumberAfterClearQuestion()
{
    if (m_pCbxNumber->currentText().contains(kClearHistory))
        m_pCbxNumber->setCurrentIndex(0);
}

// The page filters its own events: a press on its background, or one a child passed up, takes the
// focus out of both fields. The event is not consumed and goes on as usual.
bool MainUIMeetingJoinWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        m_pCbxNumber->clearFocus();
        m_pEditName->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}
