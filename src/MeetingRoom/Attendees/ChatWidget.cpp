/*
 * Runs the chat panel: the recipient picker, the input box, the message list and the saved log.
 * Sent and received texts meet in OutputMsg() and addMessage(), which logs the text at once and
 * queues its bubble; the backlog later calls showBubble() to put it in the list.
 * m_strSelectedUserID holds the chosen recipient and has to agree with the picker, whose rows
 * UpdateCustomersList() brings in line with the hub. The child widgets are made in setupForm() and
 * placed by ReposWgt(), so the form has to be set up before anything else touches them.
 */
#include "MeetingRoom/Attendees/ChatWidget.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/JsonText.h"
#include "Common/OutsideText.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/ReturnKey.h"
#include "MeetingRoom/Attendees/ChatLogFile.h"
#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Attendees/ChatMessageList.h"
#include "MeetingRoom/Attendees/ChatRecipientModel.h"
#include "MeetingRoom/Attendees/ComboBoxForChatUserList.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"
#include "QGlobalData.h"
#include "HubTileChanges.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelRTCHelper.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <string_view>

namespace {

constexpr int kBottomHeight = 160;
constexpr int kPickerWidth = 121;
constexpr int kControlHeight = 32;
constexpr int kButtonWidth = 72;
constexpr int kSideMargin = 12;
constexpr int kToastMs = 3000;
constexpr qint64 kBytesPerMiB = 1024 * 1024;
constexpr int kDirectionReceived = 1;
constexpr int kDirectionSent = 2;

const char kChatDarkScrollBars[] =
    "QScrollBar:vertical{width:7px;background:transparent;border:none;margin:0px;}"
    "QScrollBar::handle:vertical{width:6px;background:#32FFFFFF;border-radius:3px;min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:#32FFFFFF;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";

// Over the chat's own window: the room, or the popped-out chat.
void chatToast(const QWidget* chat, const QString& text)
{
    Toast::showTipMeetingRoom(text, chat->window(), nullptr, QString(), kToastMs, true);
}

} // namespace

// The backlog's callback uses the message list, which setupForm() creates, so no message may be
// added before that.
ChatWidget::ChatWidget(QWidget* parent)
    : QWidget(parent), m_backlog([this](const ChatBacklog::Message& message) { showBubble(message); })
{
    setObjectName(QStringLiteral("ChatWidget"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setupForm();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/chatwgt_mac.qss"));
    setupPicker();
    QFont sendToFont = m_pLabelSendTo->font();
    sendToFont.setPixelSize(14);
    m_pLabelSendTo->setFont(sendToFont);
    // Agrees with the model's first row. The picker's index signal is connected further down, so
    // the change of index when the model was set did not reach the slot that normally fills this.
    m_strSelectedUserID = QStringLiteral("all");

    setBottomStyle(true);
    if (!QGlobalFunc::m_bIsNewSkin)
        m_pPlainTextEdit->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kChatDarkScrollBars));
    m_pPlainTextEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Return sends, Control+Return breaks the line (also while the meeting
    // holds the key presses back).
    ReturnKey::watch(m_pPlainTextEdit, [this](Qt::KeyboardModifiers modifiers) {
        if (modifiers.testFlag(Qt::ControlModifier))
            ReturnKey::appendLineBreak(m_pPlainTextEdit);
        else
            on_pushButtonSend_clicked();
    });
    connect(m_pPlainTextEdit, &QPlainTextEdit::textChanged, this, &ChatWidget::on_textEdit_textChanged);
    connect(m_pPushButtonSend, &QPushButton::clicked, this, &ChatWidget::on_pushButtonSend_clicked);
    connect(m_pPushButtonSave, &QPushButton::clicked, this, &ChatWidget::on_pushButtonSave_clicked);
    connect(m_pComboBoxName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChatWidget::on_comboBoxName_currentIndexChanged);
}

ChatWidget::~ChatWidget() = default;

const std::deque<ChatBubble::Row>& ChatWidget::bubbles() const { return m_pWidgetMsgList->rows(); }

Toast* ChatWidget::saveToast() const { return m_pSaveToast; }

// Creates the controls without placing them. The picker and the buttons get their sizes here
// because ReposWgt() only moves them and works out the other positions from their width and
// height.
void ChatWidget::setupForm()
{
    resize(364, 515);
    setWindowTitle(QStringLiteral("Form"));
    m_pFrameChat = new QFrame(this);
    m_pFrameChat->setObjectName(QStringLiteral("frameChat"));
    m_pFrameChat->setFrameShape(QFrame::NoFrame);
    m_pFrameChat->setLineWidth(0);
    m_pWidgetMsgList = new ChatMessageList(m_pFrameChat);
    m_pFrameBottom = new QFrame(m_pFrameChat);
    m_pFrameBottom->setObjectName(QStringLiteral("frameBottom"));
    m_pFrameBottom->setFrameShape(QFrame::NoFrame);
    m_pLabelSendTo = new QLabel(tr("发给："), m_pFrameBottom);
    m_pLabelSendTo->setObjectName(QStringLiteral("labelSendTo"));
    m_pPlainTextEdit = new QPlainTextEdit(m_pFrameBottom);
    m_pPlainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    m_pPlainTextEdit->setPlaceholderText(tr("请输入消息..."));
    m_pComboBoxName = new ComboBoxForChatUserList(m_pFrameBottom);
    m_pComboBoxName->setObjectName(QStringLiteral("comboBoxName"));
    m_pComboBoxName->resize(kPickerWidth, kControlHeight);
    m_pPushButtonSave = new QPushButton(tr("保存记录"), m_pFrameBottom);
    m_pPushButtonSave->setObjectName(QStringLiteral("pushButtonSave"));
    m_pPushButtonSave->resize(kButtonWidth, kControlHeight);
    m_pPushButtonSend = new QPushButton(tr("发送"), m_pFrameBottom);
    m_pPushButtonSend->setObjectName(QStringLiteral("pushButtonSend"));
    m_pPushButtonSend->resize(kButtonWidth, kControlHeight);
}

void ChatWidget::setupPicker()
{
    m_pComboBoxName->setStyleSheet(QStringLiteral("QComboBox{padding-left:10px;}"));
    // The id given for the first row is the one GetNickNameByMeetingUserID() recognises as
    // everybody, and the picker owns the model.
    m_pRecipients = new ChatRecipientModel(tr("所有人"), QStringLiteral("all"), m_pComboBoxName);
    m_pComboBoxName->setModel(m_pRecipients);
    // The plain view opens only from the keyboard; the mouse opens the painted pop-up.
    m_pComboBoxName->setView(new QListView(m_pComboBoxName));
    // Mouse events the picker leaves unhandled stop here instead of going on to the parent frame.
    m_pComboBoxName->setAttribute(Qt::WA_NoMousePropagation);
}

// The old skin rounds the bottom left corner only when popped out; the new skin rounds both bottom
// corners and ignores the flag.
void ChatWidget::setBottomStyle(bool bPopup)
{
    if (QGlobalFunc::m_bIsNewSkin)
        m_pFrameBottom->setStyleSheet(QStringLiteral(
            "#frameBottom{background: #F7F7F7;border-bottom-left-radius:8px;border-bottom-right-radius:8px;}"));
    else if (bPopup)
        m_pFrameBottom->setStyleSheet(QStringLiteral(
            "#frameBottom{background: #2F333B;border-bottom-left-radius:8px;border-bottom-right-radius:8px;}"));
    else
        m_pFrameBottom->setStyleSheet(QStringLiteral(
            "#frameBottom{background: #2F333B;border-bottom-left-radius:0px;border-bottom-right-radius:8px;}"));
}

// ---- recipients -------------------------------------------------------------------

namespace {

// The hub's entries the picker offers: the local user's tile is kept apart
// and never offered, nor shares or invited placeholders.
bool offered(const QGlobalData& hub, const std::string& key, const CVideoCtrl* tile)
{
    return tile && !hub.IsVirtualShareUser(tile) && !UnjoinedTileId::is(key);
}

} // namespace

// Brings one hub key and its picker entry into agreement, whatever happened to it: inserts,
// renames, removes or leaves it. Returns 1 when the model changed and 0 when not, so the caller
// can add the results up.
int ChatWidget::relistOne(const std::string& key)
{
    QGlobalData& hub = QGlobalData::Instance();
    QString name;
    bool bOffered = false;
    {
        // The name is copied inside this scope, so the view of the hub's map is released before
        // the model changes and its signals run.
        const QGlobalData::TileMapView tiles = hub.GetUserVideoMapPtr();
        const auto it = tiles->find(key);
        if (it != tiles->end() && offered(hub, key, it->second)) {
            bOffered = true;
            name = it->second->GetNickName();
        }
    }
    ChatRecipientModel& listed = *m_pRecipients;
    // The position serves both as the match to test and as the place to insert. With a and c
    // listed, b gives 1, which holds c, so b is not listed and goes in at 1. The count is checked
    // first because the position may lie past the last entry.
    const int entry = listed.lowerBound(key);
    const bool bListed = entry < listed.entryCount() && listed.entryId(entry) == key;
    if (!bOffered) {
        if (!bListed)
            return 0;
        listed.removeEntry(entry);
        return 1;
    }
    if (bListed) {
        if (listed.entryName(entry) == name)
            return 0;
        listed.renameEntry(entry, name);
        return 1;
    }
    listed.insertEntry(entry, key, name);
    return 1;
}

void ChatWidget::UpdateCustomersList()
{
    // While rows come and go the picker may change its index, and its signal would overwrite
    // m_strSelectedUserID before the choice is restored below.
    const QSignalBlocker blocker(m_pComboBoxName);
    const QString selected = m_strSelectedUserID;
    // The shortened names follow the picker's width and font.
    m_pRecipients->setShortening(m_pComboBoxName->width() - 42, m_pComboBoxName->font());
    ChatRecipientModel& listed = *m_pRecipients;
    QGlobalData& hub = QGlobalData::Instance();
    int changed = 0;
    // In a large meeting a join or a leave touches one entry: only the keys
    // the hub changed since the last reading are looked at.
    std::vector<std::string> keys;
    uint64_t serialNow = 0;
    // The short way needs an earlier complete walk to build on and a change record that still
    // reaches back to its serial; failing either, the whole map is walked.
    if (m_bListedKnown && HubTileChanges::since(m_iListedSerial, keys, serialNow)) {
        // A key may be reported more than once, and unique() drops only neighbours, hence the
        // sort. One visit a key is enough, because relistOne() looks at the hub's present state
        // and not at the single changes.
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const std::string& key : keys)
            changed += relistOne(key);
    } else {
        // Entries follow the hub's map, which is in user-id order as they
        // are: one walk of both, the picker touched only where they differ.
        int pos = 0;
        const QGlobalData::TileMapView tiles = hub.GetUserVideoMapPtr();
        // Read before the walk and not after it: a later serial could cover changes to keys the
        // walk had already passed.
        serialNow = HubTileChanges::serial();
        for (const auto& entry : *tiles) {
            CVideoCtrl* tile = entry.second;
            if (!offered(hub, entry.first, tile))
                continue;
            // Entries below the hub's key are no longer offered. With a, b and d listed and a, c
            // and d in the hub, a matches, b is removed on reaching c, c is inserted at 1 and d
            // matches, which makes two changes. This relies on both sides being in the same byte
            // order.
            while (pos < listed.entryCount() && listed.entryId(pos) < entry.first) {
                listed.removeEntry(pos);
                ++changed;
            }
            const QString name = tile->GetNickName();
            if (pos < listed.entryCount() && listed.entryId(pos) == entry.first) {
                if (listed.entryName(pos) != name) {
                    listed.renameEntry(pos, name);
                    ++changed;
                }
            } else {
                listed.insertEntry(pos, entry.first, name);
                ++changed;
            }
            ++pos;
        }
        // What remains lies beyond the hub's last offered key. Taking it from the end leaves `pos`
        // and the matched entries where they are.
        while (pos < listed.entryCount()) {
            listed.removeEntry(listed.entryCount() - 1);
            ++changed;
        }
    }
    m_iListedSerial = serialNow;
    m_bListedKnown = true;
    if (changed)
        qInfo() << "[APP]ChatWidget::UpdateCustomersList userCount:" << listed.entryCount() + 1 << ", changed:" << changed;
    // The chosen recipient stays chosen while listed; else everybody.
    if (m_pComboBoxName->currentData().toString() != selected) {
        const int index = m_pComboBoxName->findData(selected, Qt::UserRole, Qt::MatchExactly);
        m_pComboBoxName->setCurrentIndex(index >= 0 ? index : 0);
    }
    // The blocked signal did not run the slot, so the choice is read back here, including a
    // fallback to everybody.
    m_strSelectedUserID = m_pComboBoxName->currentData().toString();
    if (changed)
        m_pComboBoxName->update();
}

void ChatWidget::setPrivatePerson(CVideoCtrl* pVideoCtrl)
{
    // An attendee who joined since the last rebuild has no entry yet.
    UpdateCustomersList();
    const QString userId = pVideoCtrl ? QString::fromStdString(pVideoCtrl->GetUserID()) : QString();
    // No attendee, or one the picker does not offer, gives -1: the choice is cleared, and
    // GetAndSendMsg() refuses to send until another is made.
    const int index = userId.isEmpty() ? -1 : m_pComboBoxName->findData(userId, Qt::UserRole, Qt::MatchExactly);
    m_pComboBoxName->setCurrentIndex(index);
    // setCurrentIndex() signals only a change, so a picker already at -1 would leave the old id in
    // place without this direct call.
    if (index < 0)
        on_comboBoxName_currentIndexChanged(-1);
}

void ChatWidget::ComboboxRaiseToTop(QWidget* pTop) { m_pComboBoxName->ComboboxRaiseToTop(pTop); }

void ChatWidget::on_comboBoxName_currentIndexChanged(int index)
{
    m_strSelectedUserID = index >= 0 ? m_pComboBoxName->itemData(index).toString() : QString();
    qInfo() << "[APP]m_strSelectedUserID:" << m_strSelectedUserID;
}

QString ChatWidget::GetNickNameByMeetingUserID(const QString& id) const
{
    // An empty id reads as everybody too, so this name alone does not show that a recipient is
    // chosen; GetAndSendMsg() tests the picker's index as well.
    if (id == QLatin1String("all") || id.isEmpty())
        return tr("所有人");
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // The local user is not among the picker's entries but can be the sender or recipient of a
    // message, and is then shown as "me".
    if (local && id == QString::fromStdString(local->GetUserID()))
        return tr("我");
    return QGlobalData::Instance().GetUserNameByUserID(id);
}

// ---- input and sending -----------------------------------------------------------------

void ChatWidget::on_textEdit_textChanged()
{
    QGlobalFunc::SetTextEditMaxLength(m_pPlainTextEdit, ChatFormat::kMaxMessageLength);
}

void ChatWidget::on_pushButtonSend_clicked()
{
    qInfo() << "[APP]ChatWidget::on_pushButtonSend_clicked";
    GetAndSendMsg();
    // A click on the button takes the focus away; giving it back lets the user type on.
    m_pPlainTextEdit->setFocus();
}

// Checks the text and the recipient, shows the own bubble, then sends. The log lines carry the
// recipient and the lengths, not the text itself.
void ChatWidget::GetAndSendMsg()
{
    const QString text = m_pPlainTextEdit->toPlainText();
    const int index = m_pComboBoxName->currentIndex();
    const QString name = GetNickNameByMeetingUserID(m_strSelectedUserID);
    qInfo() << "[APP]ChatWidget::GetAndSendMsg selectUserID:" << m_strSelectedUserID << ",comboxIndex:" << index;
    // No entry chosen, or the chosen attendee has left: nothing is sent.
    if (text.isEmpty() || name.isEmpty() || index < 0) {
        chatToast(this, tr("发送内容不能为空"));
        return;
    }
    // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two.
    if (text.size() > ChatFormat::kMaxMessageLength) {
        chatToast(this, tr("单条文本不能超过2000个字符"));
        return;
    }
    // Row 0 is the everybody row, so the index alone decides between a public and a private
    // message.
    const bool toAll = index == 0;
    std::string to = ChatFormat::kEverybodyId;
    if (!toAll) {
        const QString userId = index > 0 ? m_pComboBoxName->itemData(index).toString() : QString();
        // A private message needs an address, so an entry without an id ends here as well.
        if (userId.isEmpty()) {
            chatToast(this, tr("发送内容不能为空"));
            return;
        }
        to = userId.toStdString();
    }
    // Cleared after the last check, so a refused text stays in the box to be corrected.
    m_pPlainTextEdit->clear();
    // The bubble and the log entry are made before the send call and do not depend on its outcome.
    OutputMsg(tr("我"), name, text, toAll ? ChatFormat::KindEverybody : ChatFormat::KindPrivate, kDirectionSent,
              true);
    const std::string from = CZelAccountHelper::GetInstance()->GetMeetingUserId();
    const QByteArray json = ChatFormat::buildJson(QDateTime::currentSecsSinceEpoch(), from, to, text,
                                                  toAll ? ChatFormat::kTypeEverybody : ChatFormat::kTypePrivate);
    // Kept in a variable because constData() points into it and must stay valid during the call
    // below.
    const QByteArray base64 = json.toBase64();
    RtcHelper::instance()->SendMessage(base64.constData(), to.c_str(), toAll);
    qInfo() << "[APP]GetAdnSendMsg to:" << QString::fromStdString(to) << ",toAll:" << toAll
            << ",length:" << text.size() << ",json bytes:" << json.size();
    emit sendMessage_clicked(QString::fromStdString(from), text);
}

// ---- receiving and showing -----------------------------------------------------------------

bool ChatWidget::SetReceivedMessage(const QString& msg, const QString& from, const QString& to, bool)
{
    // A text no client sends is not converted, decoded or handed on.
    const std::optional<QByteArray> bounded =
        ChatFormat::boundedBase64(msg, JsonText::maxBytes(JsonText::Kind::Chat), "chat");
    // A stage that fails leaves an empty optional, which skips the next one: a text over the limit
    // is not decoded and ends up as NotBase64.
    const std::optional<QByteArray> decoded = bounded ? ChatFormat::decodeBase64(*bounded) : std::nullopt;
    ChatFormat::Received r;
    if (decoded) {
        // The library's logging aid sees the text first; what it leaves is read.
        std::string json = decoded->toStdString();
        CZelAccountHelper::GetInstance()->DumpJson(json, "SetReceivedMessage", false);
        r = ChatFormat::parseJson(QByteArray::fromStdString(json));
    } else {
        r.status = ChatFormat::Received::NotBase64;
    }
    qInfo() << "[APP]SetReceivedMessage from:" << from << ",to:" << to << ",length:" << r.message.size()
            << ",status:" << r.status << ",chatWidge isVisable:" << isVisible();
    // These two failures also go to the library's log. Other bad statuses and an empty text are
    // just turned down below; true is returned only once the message has been handed on for
    // display.
    if (r.status == ChatFormat::Received::NotBase64 || r.status == ChatFormat::Received::NotJson) {
        RtcHelper::instance()->WriteLog("LPF_RECEIVED_MSG: 消息格式错误！");
        return false;
    }
    if (r.status != ChatFormat::Received::Ok || r.message.isEmpty())
        return false;
    const QString text = OutsideText::boundMessage(r.message, "chat");
    const bool toAll = r.type == ChatFormat::kTypeEverybody;
    const QString toName = toAll ? tr("所有人") : GetNickNameByMeetingUserID(to);
    const QString fromName = GetNickNameByMeetingUserID(from);
    // A sender the hub has no name for is noted here, and the message is still shown, with an
    // empty name.
    if (fromName.isEmpty())
        qInfo() << "[APP]SetReceivedMessage: the sender is not in the meeting:" << from;
    OutputMsg(fromName, toName, text, toAll ? ChatFormat::KindEverybody : ChatFormat::KindPrivate,
              kDirectionReceived, false);
    tellTipBarOfUnread();
    return true;
}

bool ChatWidget::SetDiscussAllMessage(const QString& msg, const QString& from, const QString& to, int kind,
                                      bool bOwn)
{
    // The payload here is the UTF-8 text itself in base64, without JSON around it. `from` and `to`
    // go to the heading as given, with no name lookup. A failed decoding yields an empty text and
    // is refused below.
    const std::optional<QByteArray> bounded =
        ChatFormat::boundedBase64(msg, JsonText::maxBytes(JsonText::Kind::Chat), "all-groups chat");
    const std::optional<QByteArray> bytes = bounded ? ChatFormat::decodeBase64(*bounded) : std::nullopt;
    const QString text = OutsideText::boundMessage(bytes ? QString::fromUtf8(*bytes) : QString(), "all-groups chat");
    qInfo() << "[APP]SetDiscussAllMessage from:" << from << ",to:" << to << ",length:" << text.size()
            << ",base64:" << bool(bytes) << ",chatWidge isVisable:" << isVisible();
    if (text.isEmpty())
        return false;
    // The user's own message also counts as received here, so it stands on the received side; bOwn
    // merely holds back the unread notice.
    OutputMsg(from, to, text, kind, kDirectionReceived, false);
    if (!bOwn)
        tellTipBarOfUnread();
    return true;
}

void ChatWidget::tellTipBarOfUnread()
{
    // An open chat shows the message itself, so the tip bar is told only while this widget is
    // hidden.
    if (!isVisible())
        emit DlgShareTipBar::GetInstance(nullptr)->sigHadRecvMessage();
}

void ChatWidget::OutputMsg(const QString& from, const QString& to, const QString& msg, int kind, int direction,
                           bool self)
{
    if (msg.isEmpty())
        return;
    addMessage(from, to, kind, msg, direction == kDirectionSent, self);
}

void ChatWidget::addMessage(const QString& from, const QString& to, int kind, const QString& msg, bool own, bool self)
{
    // Kept for a save at once; the bubble may wait behind a flood.
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    // The log holds two entries a message, heading then text, and SaveMessage() reads it in such
    // pairs; adding just one of them would shift all later pairs.
    m_listMessageLog.append(ChatFormat::savedHeading(from, to, kind, time));
    m_listMessageLog.append(msg);
    m_backlog.add({from, to, msg, time, kind, own, self});
}

void ChatWidget::showBubble(const ChatBacklog::Message& m)
{
    std::unique_ptr<QTextDocument> laid;
    // The name shortened is the other party's: the recipient of an own message, the sender of a
    // received one. `laid` may remain null, and the list then lays the text out when it is
    // painted.
    ChatBubble::Row row = ChatBubble::makeRow(m.own ? m.from : ChatFormat::shortName(m.from),
                                              m.own ? ChatFormat::shortName(m.to) : m.to, m.kind, m.text, m.own,
                                              m.self, &laid);
    row.time = m.time;
    m_pWidgetMsgList->append(std::move(row), std::move(laid));
}

void ChatWidget::clearMessage()
{
    qInfo() << "[APP]ChatWidget::clearMessage, bubbles:" << bubbles().size();
    m_pWidgetMsgList->clear();
    m_listMessageLog.clear();
    // Bubbles still waiting must go too, or they would turn up in the emptied list.
    m_backlog.clear();
}

void ChatWidget::toPopup(bool bPopup)
{
    m_bPopup = bPopup;
    setBottomStyle(bPopup);
}

// ---- saving -----------------------------------------------------------------------------

void ChatWidget::on_pushButtonSave_clicked()
{
    SaveMessage();
    // Sent from the event loop after this handler has returned, whether or not a file was written.
    // With `this` as context, the timer does nothing if the widget is destroyed first.
    QTimer::singleShot(1, this, [this] { emit sigSaveChat(); });
}

void ChatWidget::SaveMessage()
{
    qInfo() << "[APP]ChatWidget::SaveMessage";
    if (m_listMessageLog.isEmpty()) {
        chatToast(this, QStringLiteral("聊天消息为空"));
        return;
    }
    const QString store = CGlobal::Instance().GetStoreDirectory();
    const QStorageInfo storage(store);
    // Whole MiB, rounded down: 1.9 MiB free counts as 1. An unreadable volume counts as 0, so it
    // is refused whenever a positive minimum is set.
    const qint64 freeMiB = storage.isValid() && storage.bytesAvailable() > 0 ? storage.bytesAvailable() / kBytesPerMiB : 0;
    if (freeMiB < CGlobal::Instance().GetMinFreeSpaceMB()) {
        qInfo() << "[APP]ChatWidget::SaveMessage refused, free MiB:" << freeMiB;
        chatToast(this, tr("存储空间已满，请删除其他文件后再试"));
        return;
    }
    const QString folder = store + QStringLiteral("/chat/");
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt");
    qInfo() << "[APP]Save chat file name = " << folder + name;
    QStringList lines;
    // Takes heading and text together: four entries are read at i = 0 and i = 2. The bound i + 1
    // keeps the second index within the list.
    for (int i = 0; i + 1 < m_listMessageLog.size(); i += 2)
        lines += ChatLogFile::messageLines(m_listMessageLog.at(i), m_listMessageLog.at(i + 1));
    const OwnFile::SaveResult saved = ChatLogFile::write(folder, name, lines);
    // A full disk can still show up while writing, after the check above has passed, and gets the
    // same message as there.
    if (!saved.ok) {
        qWarning() << "Error: Open chat file failed!  " << folder + name << saved.why;
        chatToast(this, saved.diskFull ? tr("存储空间已满，请删除其他文件后再试") : tr("聊天记录保存失败"));
        return;
    }
    // The file is already written at this point; a toast still showing from an earlier save is
    // left as it is and no second one is opened.
    if (m_pSaveToast)
        return;
    m_pSaveToast = Toast::showTipChart(folder, 0, m_pWidgetMsgList, kToastMs);
    if (!m_pSaveToast)
        return;
    m_pSaveToast->move(m_pSaveToast->x(), m_pSaveToast->y() + 6);
    m_pSaveToast->resize(width(), m_pSaveToast->height());
    // Forgetting the closed toast lets the next save show a new one.
    connect(m_pSaveToast.data(), &Toast::on_close_event, this, [this] { m_pSaveToast = nullptr; });
    qInfo() << "[APP]m_pSaveToast pos:" << m_pSaveToast->pos();
}

// ---- layout and visibility -------------------------------------------------------------------

void ChatWidget::ReposWgt()
{
    const int w = width();
    const int h = height();
    m_pFrameChat->setGeometry(0, 0, w, h);
    m_pFrameBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    m_pWidgetMsgList->setGeometry(0, 0, w, h - kBottomHeight);
    const int wb = m_pFrameBottom->width();
    const int hb = m_pFrameBottom->height();
    m_pLabelSendTo->move(kSideMargin, 20);
    m_pComboBoxName->move(56, kSideMargin);
    m_pPushButtonSave->move(wb - m_pPushButtonSave->width() - kSideMargin, kSideMargin);
    m_pPushButtonSend->move(wb - m_pPushButtonSend->width() - kSideMargin,
                            hb - m_pPushButtonSend->height() - kSideMargin);
    // The input box fills the space between the picker and the send button. With controls 32 high
    // it starts at 12 + 32 + 10 = 54; the button starts at 160 - 32 - 12 = 116, which leaves 116 -
    // 10 - 54 = 52 for the box.
    const int inputTop = m_pComboBoxName->y() + m_pComboBoxName->height() + 10;
    m_pPlainTextEdit->setGeometry(9, inputTop, wb - 18, qMax(0, m_pPushButtonSend->y() - 10 - inputTop));
}

// A QWidget subclass does not draw its style sheet's background and border by itself; this
// primitive does it.
void ChatWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ChatWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ReposWgt();
    qInfo() << "ChatWidget::resizeEvent size:" << size();
}

void ChatWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit DlgShareTipBar::GetInstance(nullptr)->sigShowChatWidget();
    emit sigShowChat(true);
    // The list has to have its final height first, since scrollToLatest() works out the offset
    // from it.
    ReposWgt();
    m_pWidgetMsgList->scrollToLatest();
}

void ChatWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // From here on isVisible() is false, so incoming messages are announced through the tip bar.
    emit sigShowChat(false);
}
