/*
 * Shows who has checked in and keeps the hub's check-in state in step with the meeting library.
 * The library's signals bring JSON texts, which are logged, parsed and handed to the list: a
 * launch answer or list broadcast replaces all rows, an update adds one. The list reports its
 * count back for the title. Ending goes through a confirmation and a request; the rows are cleared
 * and the dialog hidden only when the answer or the finish broadcast arrives. Showing, hiding and
 * window flags are also reported to the hub.
 */
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/CheckInResources.h"
#include "MeetingRoom/Attendees/CheckInText.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

MeetingRoomCheckInDialog* MeetingRoomCheckInDialog::s_pInst = nullptr;

namespace {
constexpr int kWidth = 520;
constexpr int kHeight = 500;

// What the log may hold of a received text, and what did not read.
void logText(const char* signal, const QString& text)
{
    qInfo().noquote() << "[APP]" << signal << CheckInText::forLog(text);
}

void logNotes(const char* signal, const QStringList& notes)
{
    for (const QString& n : notes)
        qWarning().noquote() << "[APP]" << signal << "value not used:" << n;
}

// An attendee object of the signal, or null (logged) when the text is no
// JSON object.
std::unique_ptr<tagCheckInItem> readItem(const char* signal, const QString& text, bool readType)
{
    // Logged before parsing, so that a text which fails to parse is on record too.
    logText(signal, text);
    auto item = std::make_unique<tagCheckInItem>();
    // A single unreadable value does not reject the attendee; it ends up in the notes and is
    // logged as not used.
    QStringList notes;
    if (!CheckInText::readAttendee(text, *item, readType, &notes)) {
        qWarning() << "[APP]" << signal << "parse json error: no JSON object, ignored";
        return nullptr;
    }
    logNotes(signal, notes);
    return item;
}

// Empty while the local user has no tile, so callers must expect an id that matches nobody.
std::string localUserId()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetUserID() : std::string();
}
} // namespace

MeetingRoomCheckInDialog::MeetingRoomCheckInDialog(QWidget* parent) : PlacedAsShown(parent)
{
    CheckInResources::init();
    buildForm();
    connectSignals();
    // Shown from the first show on.
    m_pEndButton->hide();
}

// Only the registered instance clears the pointer; destroying another dialog of this class leaves
// it alone.
MeetingRoomCheckInDialog::~MeetingRoomCheckInDialog()
{
    if (s_pInst == this)
        s_pInst = nullptr;
}

void MeetingRoomCheckInDialog::buildForm()
{
    setObjectName(QStringLiteral("MeetingRoomCheckInDialog"));
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("签到"));
    resize(kWidth, kHeight);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frameCheckIn"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setGeometry(0, 0, kWidth, kHeight);

    m_pTitle = new QLabel(tr("签到"), m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("labelCheckInTitle"));
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setGeometry(50, 20, 411, 22);

    m_pList = new MeetingRoomCheckInList(m_pFrame);
    m_pList->setGeometry(0, 62, kWidth, 371);

    m_pEndButton = new QPushButton(tr("结束签到"), m_pFrame);
    m_pEndButton->setObjectName(QStringLiteral("pushButtonEndCheckIn"));
    m_pEndButton->setGeometry(180, 446, 160, 34);

    m_pCloseButton = new QPushButton(m_pFrame);
    m_pCloseButton->setObjectName(QStringLiteral("pushButtonClose"));
    m_pCloseButton->setIconSize(QSize(20, 20));
    m_pCloseButton->setGeometry(480, 20, 20, 20);
    m_pCloseButton->hide();

    GenerateResources(this, QStringLiteral(":/qss/meetingroom/meetingroomcheckIndialog.qss"));

    // The close dot, shown as the other dialogs of its kind show theirs.
    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);

    // The dialog filters its own events so that a press or a drag on it can move the frameless
    // window, see testMove.
    installEventFilter(this);
}

// Every connection has this dialog or its base as receiver, so all of them end when it is
// destroyed.
void MeetingRoomCheckInDialog::connectSignals()
{
    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigLaunchSignIn, this, &MeetingRoomCheckInDialog::onLaunchAnswer);
    connect(sdk, &SDKSignal::sigFinishSignIn, this, &MeetingRoomCheckInDialog::onFinishAnswer);
    connect(sdk, &SDKSignal::sigSignInListBroadcast, this, &MeetingRoomCheckInDialog::onListBroadcast);
    connect(sdk, &SDKSignal::sigSignInUpdateResp, this, &MeetingRoomCheckInDialog::onUpdateAnswer);
    connect(sdk, &SDKSignal::sigSignInUpdateBroadcast, this, &MeetingRoomCheckInDialog::onUpdateBroadcast);
    connect(sdk, &SDKSignal::sigSignInUpdateEventBroadcast, this, &MeetingRoomCheckInDialog::onUpdateEvent);
    connect(m_pEndButton, &QPushButton::clicked, this, &MeetingRoomCheckInDialog::onEndClicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_pList, &MeetingRoomCheckInList::sigSigninNum, this, &MeetingRoomCheckInDialog::onSigninNum);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            hide();
    });
    QGlobalData& hub = QGlobalData::Instance();
    SaveCaptureExclusion::follow(this);
    connect(&hub, &QGlobalData::sigShowMainWidget, this, &QWidget::hide);
}

void MeetingRoomCheckInDialog::SetParentWidget(QWidget* parent)
{
    // The flags have to be given again: setParent without them would make the dialog an embedded
    // child of the new parent. Qt also hides a widget on this call, so the caller must show it
    // again.
    setParent(parent, Qt::Dialog | Qt::FramelessWindowHint);
}

void MeetingRoomCheckInDialog::onSigninNum(int iNum) { m_pTitle->setText(tr("签到 (%1人)").arg(iNum)); }

void MeetingRoomCheckInDialog::onLaunchAnswer(const QString& qstrParam)
{
    // The false leaves the check-in type unread for this answer; the update handlers pass true.
    std::unique_ptr<tagCheckInItem> item = readItem("sigLaunchSignIn", qstrParam, false);
    if (!item)
        return;
    // The launcher is checked in at once: its own row is the whole list.
    std::vector<tagCheckInItem> rows;
    rows.push_back(std::move(*item));
    m_pList->ReplaceCheckInList(std::move(rows));
    roomToast(tr("您已自动签到"));
}

void MeetingRoomCheckInDialog::onListBroadcast(const QString& qstrParam)
{
    logText("sigSignInListBroadcast", qstrParam);
    const std::string strLocal = CZelAccountHelper::GetInstance()->GetMeetingUserId();
    CheckInText::List list;
    QStringList notes;
    if (!CheckInText::readList(qstrParam, list, &notes)) {
        qWarning() << "[APP]sigSignInListBroadcast parse json error: no JSON object, ignored";
        return;
    }
    logNotes("sigSignInListBroadcast", notes);
    QGlobalData& hub = QGlobalData::Instance();
    // Each of these values is optional, and one that is absent from the text leaves the hub's
    // earlier value standing.
    if (list.creator) {
        hub.m_strAStartSignInUserID = *list.creator;
        // An empty local id is excluded, as it would otherwise equal an empty creator.
        if (!strLocal.empty() && *list.creator == strLocal)
            hub.m_bStartCheckIn = false;
    }
    if (list.shortUrl)
        hub.m_qstrSignShortUrl = *list.shortUrl;
    if (list.code)
        hub.m_strASignCode = *list.code;
    if (list.startTime)
        hub.m_i64SignStartTime = *list.startTime;
    const QString qstrLocal = QString::fromStdString(strLocal);
    // This has to run before the rows are moved into the list below. It only ever sets the flag; a
    // list without the local user does not clear it.
    for (const tagCheckInItem& row : list.rows)
        if (!qstrLocal.isEmpty() && row.qstrUuid == qstrLocal)
            hub.m_bSignedIn = true;
    m_pList->ReplaceCheckInList(std::move(list.rows));
    // Emitted last, so that receivers find the hub's new values and the new rows in place.
    emit hub.sigSignInTagWidthChange();
}

void MeetingRoomCheckInDialog::onUpdateAnswer(const QString& qstrParam)
{
    if (std::unique_ptr<tagCheckInItem> item = readItem("sigSignInUpdateResp", qstrParam, true))
        m_pList->AddOneSignIn(item.release());
}

void MeetingRoomCheckInDialog::onUpdateBroadcast(const QString& qstrParam)
{
    std::unique_ptr<tagCheckInItem> item = readItem("sigSignInUpdateBroadcast", qstrParam, true);
    if (!item)
        return;
    // The local user's own row came with the update answer.
    if (item->qstrUuid.toStdString() == localUserId()) {
        qInfo() << "[APP]sigSignInUpdateBroadcast: the local user's own check-in, listed already";
        return;
    }
    m_pList->AddOneSignIn(item.release());
}

void MeetingRoomCheckInDialog::onUpdateEvent(const QString& qstrParam)
{
    std::unique_ptr<tagCheckInItem> item = readItem("sigSignInUpdateEventBroadcast", qstrParam, true);
    if (!item)
        return;
    // Set after parsing, so it overrides any type the text carried.
    item->iType = 1;
    m_pList->AddOneSignIn(item.release());
}

void MeetingRoomCheckInDialog::onFinishAnswer(int iRet)
{
    qInfo() << "[APP]sigFinishSignIn, iRet:" << iRet;
    // On a failed request the rows and the dialog stay as they are, and the user can try again.
    if (iRet != 0)
        return;
    m_pList->ClearCheckInList();
    hide();
    DlgLumoMsgBox::ShowLumoMsgBox(tr("提示"), tr("签到已结束，签到记录您可以在会后导出的会议纪要中查看"), nullptr, this,
                                  true, tr("确定"), QString());
}

// Not among the connections made in connectSignals. pFinisher may be null, and its attendee may
// have no tile; both cases skip the message but still clear the rows and hide the dialog.
void MeetingRoomCheckInDialog::onFinishBroadcast(const CCustomerInfo* pFinisher)
{
    QGlobalData& hub = QGlobalData::Instance();
    const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    const std::string strLocal = local ? local->GetUserID() : std::string();
    // Without a local tile the user counts as an ordinary attendee, role 3, and so gets the toast
    // unless the ids match below.
    const int iLocalRole = local ? local->GetRole() : 3;
    const CVideoCtrl* finisher = nullptr;
    if (pFinisher) {
        const std::string strFinisher = CZelAccountHelper::GetInstance()->GetMeetingUserId(*pFinisher);
        finisher = hub.GetVideoCtrPtrByUserID(strFinisher);
        if (!finisher)
            qWarning() << "[APP]sigFinishSignInBroadcast: ended by an attendee not in the meeting, no message";
    } else {
        qWarning() << "[APP]sigFinishSignInBroadcast without a record: ended by an unknown attendee";
    }
    // A local finisher gets no message here, since onFinishAnswer already shows one for the
    // request.
    if (finisher && finisher != local) {
        const int iRole = finisher->GetRole();
        const QString qstrMsg = iRole == 1   ? tr("签到已被主持人结束")
                                : iRole == 2 ? tr("签到已被管理员结束")
                                             : tr("签到已被%1结束").arg(finisher->GetNickName());
        // The launcher and roles below 3, the host and the administrator, get a box to confirm;
        // everyone else gets a passing toast. The launcher's id is compared here and cleared only
        // afterwards, so the clearing must stay below this test.
        if (strLocal == hub.m_strAStartSignInUserID || iLocalRole < 3) {
            DlgLumoMsgBox* box = DlgLumoMsgBox::ShowDlgNonblockTip(tr("提示"), qstrMsg, nullptr, true, tr("确定"),
                                                                   QString());
            // A name is shown as it is written, markup included.
            if (box && box->messageLabel())
                box->messageLabel()->setTextFormat(Qt::PlainText);
        } else {
            roomToast(qstrMsg);
        }
    }
    hub.m_strAStartSignInUserID.clear();
    m_pList->ClearCheckInList();
    hide();
}

void MeetingRoomCheckInDialog::onEndClicked()
{
    // Confirming only sends the request. The dialog stays open until onFinishAnswer reports 0 or
    // the finish broadcast is handled.
    DlgLumoMsgBox::ShowLumoMsgBox(
        tr("提示"), tr("您确定要结束签到吗?"),
        [](int iType, void*) {
            qInfo() << "[APP]end check-in confirmation, iType:" << iType;
            if (iType == 1)
                CZelSignalHelper::GetInstance()->FinishCheckIn();
        },
        this, true, tr("确定"), tr("取消"));
}

// Keeps the dialog on top while the desktop is being shared, and gives it back its own flags
// otherwise. The flags are saved on the first call, before anything here changes them.
void MeetingRoomCheckInDialog::TestRaiseTop()
{
    if (!m_bFlagsSaved) {
        m_savedFlags = windowFlags();
        m_bFlagsSaved = true;
    }
    if (ShareManager::GetInstance()->IsShareSameToDesktop()) {
        // setWindowFlags hides the window, so it must be shown again, and that enters showEvent
        // and this method once more. The nested call finds the flag already set and changes
        // nothing, which ends the recursion; the comparison in the other branch does the same.
        if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
            setWindowFlags(m_savedFlags | Qt::WindowStaysOnTopHint);
            showNormal();
            raise();
        }
    } else if (windowFlags() != m_savedFlags) {
        setWindowFlags(m_savedFlags);
        showNormal();
        raise();
    }
    emit QGlobalData::Instance().sigWBDialogShow(this, true);
}

void MeetingRoomCheckInDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qInfo() << "[APP]MeetingRoomCheckInDialog::showEvent pushButtonEndCheckIn:" << m_pEndButton->geometry();
    // The constructor hid the button, and each show makes it visible again.
    m_pEndButton->show();
    TestRaiseTop();
}

void MeetingRoomCheckInDialog::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The counterpart of the true that TestRaiseTop sends on each show. Changing the flags of a
    // visible dialog hides it for a moment, so receivers may see a false between two trues.
    emit QGlobalData::Instance().sigWBDialogShow(this, false);
}

bool MeetingRoomCheckInDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here; it goes on to the base class, so normal handling still
    // takes place.
    if (watched == this && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove))
        testMove(static_cast<QMouseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// A press sets the anchor and each move shifts the window by the distance since the last event.
// From an anchor at (100, 100), a move to (108, 103) shifts it by (8, 3) and makes that point the
// new anchor.
void MeetingRoomCheckInDialog::testMove(QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        m_ptLastGlobal = event->globalPos();
        return;
    }
    // Compared for equality, so a drag with a second button held down does not move the window.
    if (event->buttons() != Qt::LeftButton)
        return;
    // Global positions are used because local ones shift along with the window as it moves.
    const QPoint offset = event->globalPos() - m_ptLastGlobal;
    move(pos() + offset);
    m_ptLastGlobal = event->globalPos();
}
