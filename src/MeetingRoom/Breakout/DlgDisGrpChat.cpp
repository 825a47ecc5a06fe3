/*
 * Takes one text from the user and sends it to all discussion groups. The Send button and the
 * Return key share one slot, which refuses empty text, encodes the rest and clears the editor only
 * once the send has been accepted. Leaving the window hides it without destroying it, so a draft
 * survives both Cancel and a failed send.
 */
#include "MeetingRoom/Breakout/DlgDisGrpChat.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/ReturnKey.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace {

constexpr int kAllGroupsMaxChars = 2000;

// Without focus of their own, the buttons leave the cursor in the editor when they are clicked.
QPushButton* allGroupsButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

DlgDisGrpChat::DlgDisGrpChat(QWidget* parent) : QWidget(parent)
{
    BreakoutResources::init();
    setObjectName(QStringLiteral("DlgDisGrpChatClass"));
    setWindowTitle(QStringLiteral("DlgDisGrpChat"));
    // The kind first: window flags changed after the style sheet restyle the whole window.
    setWindowFlags(Qt::FramelessWindowHint);
    resize(520, 222);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 520, 222);
    auto* label = new QLabel(tr("发送全体消息"), frame);
    label->setObjectName(QStringLiteral("labelSendTo"));
    label->setGeometry(20, 10, 161, 31);
    m_pPlainTextEdit = new QPlainTextEdit(frame);
    m_pPlainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    m_pPlainTextEdit->setGeometry(20, 48, 480, 100);
    m_pPlainTextEdit->setPlaceholderText(tr("向所有讨论组发送消息..."));
    m_pPlainTextEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPlainTextEdit->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:7px;background:transparent;border:none;}QScrollBar::handle:vertical{min-height:"
        "20px;background:#32FFFFFF;border-radius:3px;width:6px}QScrollBar::handle:vertical:hover{background:#"
        "32FFFFFF;}QScrollBar::add-line:vertical{border:none;background:transparent;}QScrollBar::sub-line:vertical{"
        "border:none;background:transparent;}QScrollBar::add-page:vertical{background:transparent;}QScrollBar::sub-"
        "page:vertical{background:transparent;}"));
    // This name and the next one tie the buttons to their on_..._clicked slots through
    // connectSlotsByName below; a changed name would leave its button without effect.
    m_pPushButtonCancel = allGroupsButton(frame, "pushButtonCancel", tr("取消"), QRect(290, 170, 100, 34));
    m_pPushButtonSend = allGroupsButton(frame, "pushButtonSend", tr("发送"), QRect(400, 170, 100, 34));
    // Whatever the frame does not paint stays see-through instead of showing a window background.
    setAttribute(Qt::WA_TranslucentBackground);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/DlgDisGrpChat.qss"));
    QGlobalFunc::AddShadow(this, frame, 8, false, true, false);
    // Only Ctrl makes Return add a line break; with another modifier or none it sends.
    ReturnKey::watch(m_pPlainTextEdit, [this](Qt::KeyboardModifiers modifiers) {
        if (modifiers.testFlag(Qt::ControlModifier))
            ReturnKey::appendLineBreak(m_pPlainTextEdit);
        else
            on_pushButtonSend_clicked();
    });
    // Hooked to each text change and not to key presses, so pasted text goes through the same
    // limit as typed text.
    connect(m_pPlainTextEdit, &QPlainTextEdit::textChanged, this,
            [this] { QGlobalFunc::SetTextEditMaxLength(m_pPlainTextEdit, kAllGroupsMaxChars); });
    QMetaObject::connectSlotsByName(this);
}

void DlgDisGrpChat::on_pushButtonSend_clicked()
{
    qInfo() << "send to_all_msg";
    const QByteArray utf8 = m_pPlainTextEdit->toPlainText().toUtf8();
    // Only a text of zero length is refused; spaces or line breaks alone count as a message.
    if (utf8.isEmpty()) {
        roomToast(tr("发送消息不能为空"));
        return;
    }
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Without a local record the message still goes out, with an empty sender name.
    const QString qstrName = local ? local->GetNickName() : QString();
    // The length is in UTF-8 bytes, not characters: two Chinese characters are usually 6 bytes and
    // become 8 characters of base64.
    const std::string strText =
        base64_encode(reinterpret_cast<const unsigned char*>(utf8.constData()), unsigned(utf8.size()));
    const int iResult = CZelSignalHelper::GetInstance()->SendDiscussionGroupAllMsg(qstrName.toStdString(), strText);
    // Any result but 0 is a failure. The window then stays open with its text, so the user can try
    // again without retyping.
    if (iResult != 0) {
        qWarning() << "[APP]SendDiscussionGroupAllMsg failed:" << iResult;
        roomToast(tr("发送全体消息失败"));
        return;
    }
    hide();
    m_pPlainTextEdit->clear();
}

// The text is left in place and is there again at the next showing.
void DlgDisGrpChat::on_pushButtonCancel_clicked() { hide(); }

void DlgDisGrpChat::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Set at every showing, so the user can type at once.
    m_pPlainTextEdit->setFocus(Qt::OtherFocusReason);
}

