/*
 * Takes a share code, checks it and passes it to MeetingController to join by that code. A click
 * locks the controls, then either starts at once or, while a meeting is on, parks the start in
 * m_endWait with its own copy of code and audio choice. The lock ends by m_unlockTimer or earlier
 * by sigCanJoinMeeting. When a library message reports a joined meeting and the page is visible,
 * on_middleLayerPostMsg sets the mute choice and announces the join with sigScreenShareJoin.
 */
#include "MainUI/MainUIScreenShareWgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "MainUI/MainUiResources.h"
#include "MainUI/MeetingEndWait.h"
#include "MainUI/ShareCode.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingMsg.h"

#include <QCheckBox>
#include <QColor>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegExpValidator>

namespace {
constexpr char kShareTipIcon[] = ":/Image/video/tishi_2x.png";

const char* audioChoiceText(bool b) { return b ? "true" : "false"; }
} // namespace

// Keeps the widgets out of the header. They are children of the page, directly or through frame,
// so Qt deletes them and Form holds plain pointers.
struct MainUIScreenShareWgt::Form {
    QFrame* frame = nullptr;
    QLabel* title = nullptr;
    QLabel* description = nullptr;
    QLabel* codeLabel = nullptr;
    QLineEdit* code = nullptr;
    QCheckBox* voice = nullptr;
    QPushButton* start = nullptr;

    explicit Form(QWidget* page)
    {
        page->setObjectName(QStringLiteral("MainUIScreenShareWgt"));
        page->setWindowTitle(QStringLiteral("Form"));
        page->resize(672, 600);
        frame = new QFrame(page);
        frame->setObjectName(QStringLiteral("frmFrameStartMeeting"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setGeometry(0, 0, 672, 580);
        // The selector has to match the object name set above, or the frame's own border shows
        // again.
        frame->setStyleSheet(QStringLiteral("#frmFrameStartMeeting{border:0px solid rgb(0,0,0);}"));
        title = label(QStringLiteral("lblScreenShare"), QStringLiteral("屏幕共享"), {40, 13, 491, 22});
        description = label(QStringLiteral("lblScreenShareDescription"),
                            QStringLiteral("投屏码在大屏终端共享屏幕菜单中的电脑应用投屏选项中"), {40, 39, 531, 20});
        codeLabel = label(QStringLiteral("lblScreenCode"), QStringLiteral("投屏码"), {199, 162, 201, 20});
        code = new QLineEdit(frame);
        code->setObjectName(QStringLiteral("leScreenCode"));
        code->setGeometry(200, 200, 272, 42);
        code->setPlaceholderText(QStringLiteral("请输入6位投屏码"));
        code->setStatusTip(QString());
        code->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
        voice = new QCheckBox(QStringLiteral("自动连接语音"), frame);
        voice->setObjectName(QStringLiteral("cbConnectVoice"));
        voice->setGeometry(50, 206, 111, 20);
        start = new QPushButton(QStringLiteral("开始共享"), frame);
        start->setObjectName(QStringLiteral("pbStartScreenShare"));
        start->setGeometry(200, 260, 272, 42);
    }

private:
    QLabel* label(const QString& name, const QString& text, const QRect& geometry)
    {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        l->setGeometry(geometry);
        return l;
    }
};

// Form is built in the initializer list, so the widgets and their object names exist before the
// style sheet is applied.
MainUIScreenShareWgt::MainUIScreenShareWgt(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Form>(this))
{
    MainUiResources::init();
    GenerateResources(this, QStringLiteral(":/qss/mainuiscreensharewgt.qss"));
    LibraryMessages::subscribe(this, &MainUIScreenShareWgt::on_middleLayerPostMsg);

    QLineEdit* code = m_form->code;
    code->setContextMenuPolicy(Qt::NoContextMenu);
    code->setAttribute(Qt::WA_MacShowFocusRect, false);
    code->setValidator(new QRegExpValidator(QRegExp(ShareCode::fieldPattern(), Qt::CaseSensitive), code));
    code->setMaxLength(ShareCode::kLength);
    QPalette palette = code->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(0xBC, 0xBD, 0xBF));
    code->setPalette(palette);
    // Hidden, so it stays unchecked: the microphone stays off on entry.
    m_form->voice->hide();
    installEventFilter(this);

    connect(m_form->start, &QPushButton::clicked, this, &MainUIScreenShareWgt::on_pbStartScreenShare_clicked);
    m_unlockTimer.setSingleShot(true);
    connect(&m_unlockTimer, &QTimer::timeout, this, [this] { setControlsEnabled(true); });

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // A direct connection runs the slot inside the emit, on the emitting thread; since the slot
    // touches widgets, the signal has to come from the GUI thread.
    connect(&hub, &QGlobalDataSignals::sigCanJoinMeeting, this, &MainUIScreenShareWgt::onCanJoinMeeting,
            Qt::DirectConnection);
}

// Defined here because unique_ptr needs the complete Form to delete it, and the header only
// declares it.
MainUIScreenShareWgt::~MainUIScreenShareWgt() = default;

QLineEdit* MainUIScreenShareWgt::codeEdit() const { return m_form->code; }

QCheckBox* MainUIScreenShareWgt::voiceCheck() const { return m_form->voice; }

QPushButton* MainUIScreenShareWgt::startButton() const { return m_form->start; }

// A waiting start is not affected, as it holds its own copy of the code.
void MainUIScreenShareWgt::InitContorl() { m_form->code->clear(); }

void MainUIScreenShareWgt::showTip(const QString& qstrText)
{
    Toast::showTipNew(this, qstrText, Toast::POS_BOTTOM, 0, -160, QLatin1String(kShareTipIcon), 3000);
}

void MainUIScreenShareWgt::setControlsEnabled(bool bEnabled)
{
    m_form->start->setEnabled(bEnabled);
    m_form->voice->setEnabled(bEnabled);
    m_form->code->setEnabled(bEnabled);
}

// Each call starts the timer over. The timeout unlocks the controls even when no answer to the
// start arrives.
void MainUIScreenShareWgt::lockControls()
{
    setControlsEnabled(false);
    m_unlockTimer.start(s_iControlsLockMs);
}

// An empty or incomplete code is refused before the lock, so the field stays open for correction.
void MainUIScreenShareWgt::on_pbStartScreenShare_clicked()
{
    qInfo() << "[APP]User Clicked CShareWithCodeDlg::OnBtnStartShareClicked";
    const bool bShareAudio = m_form->voice->isChecked();
    const QString qstrCode = m_form->code->text();
    if (qstrCode.isEmpty()) {
        showTip(tr("请输入投屏码"));
        return;
    }
    // The terminal shows six characters: a shorter code cannot be one.
    if (!ShareCode::isComplete(qstrCode)) {
        qInfo() << "[APP]share code of" << qstrCode.size() << "characters refused";
        showTip(tr("请输入6位投屏码"));
        return;
    }
    lockControls();
    if (MeetingEndWait::meetingOn()) {
        qInfo() << "InMeeting cant sharescreen";
        // The click's code and choice: the field may change or be cleared
        // before the meeting ends.
        m_endWait.wait([this, qstrCode, bShareAudio] {
            // The lock from the click lasts 4 seconds by default and may be long over when the
            // meeting ends, so it is taken again.
            lockControls();
            qInfo() << " sigCanJoinMeeting, qstrShareCode:" << qstrCode << ", bShareAudio:"
                    << audioChoiceText(bShareAudio);
            startShareByCode(qstrCode, bShareAudio);
        });
        return;
    }
    m_endWait.cancel();
    qInfo() << "[APP]sharecode:" << qstrCode << ",bShareAudio: " << audioChoiceText(bShareAudio);
    startShareByCode(qstrCode, bShareAudio);
}

// SetJoinByShareCode comes first: MyJoinByShareCode takes no arguments, so code and choice have to
// be handed over before it. If the environment test returns false, no join is made from here, and
// the controls come back by the timer or sigCanJoinMeeting.
void MainUIScreenShareWgt::startShareByCode(const QString& qstrCode, bool bShareAudio)
{
    MeetingController* controller = MeetingController::Instance();
    controller->SetJoinByShareCode(qstrCode, bShareAudio);
    if (controller->TestRoomNoOrShareCodeIsPrivateEnv(qstrCode, true, false))
        controller->MyJoinByShareCode();
}

void MainUIScreenShareWgt::onCanJoinMeeting()
{
    // A waiting start goes out once the meeting is over (MeetingEndWait).
    if (!m_endWait.isWaiting()) {
        m_unlockTimer.stop();
        setControlsEnabled(true);
    }
}

void MainUIScreenShareWgt::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    // Joins reported with a zero wParam or while the page is hidden are ignored, so a join made
    // from another page is not announced as a screen share.
    if (msg != WM_JOINED_MEETING || wParam == 0 || !isVisible())
        return;
    // Set before the signal, so receivers called directly find it in place. An unchecked box gives
    // true.
    CGlobal::Instance().SetCurKeepMute(!m_form->voice->isChecked());
    emit sigScreenShareJoin(APP_MSG_SCREEN_SHARE_JOIN, wParam);
}

void MainUIScreenShareWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_form->code->setFocus(Qt::OtherFocusReason);
}

// A press on the bare page takes the focus from the code field; a press in the field is not
// watched, so the focus stays there.
bool MainUIScreenShareWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress)
        m_form->code->clearFocus();
    return QWidget::eventFilter(watched, event);
}
