/*
 * Shows a meeting invitation as rich text and copies it to the clipboard as plain text. The
 * setters store one value and have setShareContent() build the whole text anew, so they can be
 * called in any order and the label matches the stored values after each. Only InitDlg() depends
 * on order: it needs the recurrence text to be set already. Values from outside are HTML-escaped
 * before they enter the markup, and a link becomes clickable only if isOpenableLink() accepts it,
 * a test repeated when it is clicked.
 */
#include "MainUI/MainUIMeetingShareDlg.h"

#include "Common/GenerateResources.h"
#include "Common/LogMask.h"
#include "Common/Toast.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"
#include "Dialog/LinkOpener.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"

#include "CGlobal.h"
#include "PlatformOperateMac.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

namespace {
// Pixels per text line, put into every paragraph's style; InitDlg() enlarges the dialog by the
// same 22 px for one more line.
constexpr int kLineHeight = 22;

// Attributes here are single-quoted, so the quote is escaped as well.
QString esc(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")); }
} // namespace

MainUIMeetingShareDlg::MainUIMeetingShareDlg(QWidget* parent) : PlacedAsShown(parent)
{
    MainUiResources::init();
    WindowDragFilter::install(this);
    setObjectName(QStringLiteral("MainUIMeetingShareDlg2"));
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), Qt::WindowStaysOnTopHint, 8);
    setWindowTitle(QStringLiteral("会议分享"));
    resize(480, 368);
    // The limits have to admit both sizes in use, 480x368 and the 480x390 of InitDlg(); outside
    // them resize() would be cut back.
    setMinimumSize(460, 320);
    setMaximumSize(500, 430);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrameShare"));
    m_pFrame->setGeometry(0, 0, 480, 368);

    m_pTitle = new QLabel(QStringLiteral("会议分享"), m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("lblShare"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setGeometry(0, 20, 480, 24);
    m_pTitle->setStyleSheet(QStringLiteral("font-weight:bold;font-family:'Microsoft YaHei';font-size: 16px;color:%1;")
                                .arg(GenerateResources::GetFontColor(false)));

    auto* shareFrame = new QFrame(m_pFrame);
    shareFrame->setObjectName(QStringLiteral("shareFrame"));
    shareFrame->setGeometry(20, 56, 440, 260);
    shareFrame->setStyleSheet(QStringLiteral("background:transparent;"));
    m_pContent = new QLabel(shareFrame);
    m_pContent->setObjectName(QStringLiteral("labelShareContent"));
    m_pContent->setGeometry(0, 0, 435, 260);
    m_pContent->setTextFormat(Qt::RichText);
    m_pContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pContent->setWordWrap(true);
    m_pContent->setContextMenuPolicy(Qt::NoContextMenu);
    // Links are opened here, not by the label, so that only http(s) leave.
    m_pContent->setOpenExternalLinks(false);
    // Links react to the mouse but the text cannot be selected, so the copy button is the way to
    // get at it.
    m_pContent->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_pContent, &QLabel::linkActivated, this, [this](const QString& link) {
        if (MainUIMeetingShareDlg::isOpenableLink(link))
            LinkOpener::open(QUrl(link), this);
    });

    m_pCopy = new QPushButton(QStringLiteral("复制邀请信息"), m_pFrame);
    m_pCopy->setObjectName(QStringLiteral("pbCopyMeetingInfo"));
    // The text area reaches down to y = 316 and the button starts at 308. Being created later, the
    // button lies on top in those 8 px and gets the clicks there.
    m_pCopy->setGeometry(176, 308, 128, 36);
    m_pCopy->setStyleSheet(
        QStringLiteral("#pbCopyMeetingInfo{background-color:%1;border-radius:6px;font-family:'Microsoft YaHei';"
                       "font-size:14px;color:#FFFFFF;text-align:center;}#pbCopyMeetingInfo:hover{background:%2;}"
                       "#pbCopyMeetingInfo:pressed {background:%3;}")
            .arg(GenerateResources::GetBtnOkColor(), GenerateResources::GetBtnOkColorHover(),
                 GenerateResources::GetBtnOkColorPressed()));

    m_pClose = new QPushButton(m_pFrame);
    m_pClose->setObjectName(QStringLiteral("pbClose"));
    m_pClose->setFlat(true);
    m_pClose->setGeometry(440, 22, 20, 19);
    m_pClose->setIcon(QIcon(QStringLiteral(":/Image/close_20x20.svg")));
    // Closing is left to the title bar, whose button arrives in onClickMacBtn(); both ways only
    // hide the dialog.
    m_pClose->hide();

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MainUIMeetingShareDlg::onClickMacBtn);
    connect(m_pCopy, &QPushButton::clicked, this, &MainUIMeetingShareDlg::on_pbCopyMeetingInfo_clicked);
    connect(m_pClose, &QPushButton::clicked, this, &MainUIMeetingShareDlg::on_pbClose_clicked);
    // While the whiteboard saves its page as a picture, a visible dialog keeps
    // itself out of that picture.
    SaveCaptureExclusion::follow(this);
    hide();
}

// Accepts a link only if it parses strictly, names a host and is http or https. A mailto link
// already fails for want of a host; an ftp link has one and fails on the scheme.
bool MainUIMeetingShareDlg::isOpenableLink(const QString& qstrLink)
{
    const QUrl url(qstrLink, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void MainUIMeetingShareDlg::SetStyleSheetFile(const QString& qstrQss, bool bInMeeting)
{
    GenerateResources(this, qstrQss);
    // Has to be set before setShareContent() below, which picks the wording and colours by it.
    m_IsInMeeting = bInMeeting;
    const QString font = QStringLiteral("font-family:") + QStringLiteral("'PingFangSC-Regular'");
    if (bInMeeting) {
        m_pClose->setIcon(QIcon());
        m_pContent->setStyleSheet(font + QStringLiteral(";font-size: 14px;color: ") +
                                  GenerateResources::GetFontColorLight() + QStringLiteral(";"));
    } else {
        m_pContent->setStyleSheet(font + QStringLiteral(";font-size: 14px;color:#2C3037;"));
        m_pTitle->setStyleSheet(font + QStringLiteral(";font-size: 16px;color:#262626;"));
    }
    setShareContent();
}

void MainUIMeetingShareDlg::SetInvitation(const QString& t) { m_Invitation = t; setShareContent(); }
void MainUIMeetingShareDlg::SetMeetingUrl(const QString& link, const QString& colour)
{
    m_MeetingUrl = link;
    m_urlColor = colour;
    setShareContent();
}
void MainUIMeetingShareDlg::SetMeetingNumber(const QString& t) { m_MeetingNumber = t; setShareContent(); }
void MainUIMeetingShareDlg::SetMeetingPassword(const QString& t)
{
    qInfo() << "[APP]SetMeetingPassword password:" << LogMask::secret(t);
    // The placeholder is stored in place of the empty value, so the password row always has
    // something to show once this setter has run.
    m_MeetingPassword = t.isEmpty() ? QStringLiteral("无") : t;
    setShareContent();
}
void MainUIMeetingShareDlg::SetMeetingTheme(const QString& t) { m_MeetingTheme = t; setShareContent(); }
void MainUIMeetingShareDlg::SetMeeingCycle(const QString& t) { m_qstrCycle = t; setShareContent(); }
void MainUIMeetingShareDlg::SetMeetingStartTime(const QString& t) { m_qstrStart = t; setShareContent(); }
void MainUIMeetingShareDlg::SetMeetingEndTime(const QString& t)
{
    const QStringList parts = t.split(QLatin1Char(' '));
    // Text without a blank is kept whole, and anything after a second blank is dropped. The start
    // time keeps its date, so the row reads like "date 09:00-10:30".
    m_qstrEnd = parts.size() >= 2 ? parts.at(1) : t;
    setShareContent();
}

void MainUIMeetingShareDlg::InitDlg()
{
    // Works once per dialog. The flag is set even without a recurrence text, so one set after the
    // first call no longer changes the size.
    if (m_bSized)
        return;
    if (!m_qstrCycle.isEmpty()) {
        resize(480, 390);
        m_pFrame->resize(480, 390);
        // Keeps the button near the new lower edge: 390 - 56 = 334, and with its height of 36 it
        // ends at 370, 20 px above the edge.
        m_pCopy->move(176, height() - 56);
    }
    m_bSized = true;
}

QString MainUIMeetingShareDlg::invitationText() const { return m_pContent->text(); }

// Builds the link row. An accepted link appears twice: percent-encoded as the target and, as it
// was given, as the visible text.
QString MainUIMeetingShareDlg::linkParagraph(const QString& qstrStyle) const
{
    // A link of any other scheme is shown, escaped, but never made a target.
    if (!isOpenableLink(m_MeetingUrl))
        return QStringLiteral("<p style='margin: 0; line-height:%1px'>%2</p>").arg(kLineHeight).arg(esc(m_MeetingUrl));
    // Encoding makes a valid URL and escaping makes it fit the quoted attribute; an & between two
    // parameters becomes &amp; here and is read back as &.
    const QString href = esc(QString::fromUtf8(QUrl(m_MeetingUrl).toEncoded()));
    // The three texts go in with one arg() call, which replaces all places in a single pass.
    // Chained calls would take a "%20" in the encoded link for a place marker and corrupt it.
    return QStringLiteral("<p style='margin: 0; line-height:%1px'><a style='%2' href='%3'>%4</a></p>")
        .arg(kLineHeight)
        .arg(qstrStyle, href, esc(m_MeetingUrl));
}

// Rebuilds the complete text from the stored values, logs it with password and link masked, and
// shows it. Throughout, the line height is filled in first and outside text last, so a percent
// sign in a subject is not taken for a marker by a later arg().
void MainUIMeetingShareDlg::setShareContent()
{
    const QString number =
        QString::fromStdString(QGlobalFunc::GetFormatMeetingID(m_MeetingNumber.toUtf8().toStdString()));
    // In a meeting this colours every row except the link, which has a fixed blue; otherwise it
    // colours the link alone.
    m_urlColor = m_IsInMeeting ? GenerateResources::GetFontColorLight() : QStringLiteral("#5998FF");
    const QString app = esc(CGlobal::Instance().GetAppName());
    const int lh = kLineHeight;
    QString text;
    if (!m_IsInMeeting) {
        text += QStringLiteral("<p style='margin: 0; line-height:%1px;'>%2邀请您参加").arg(lh).arg(esc(m_Invitation)) +
                app + QStringLiteral("</p>");
        text += QStringLiteral("<p style='margin: 0; line-height:%1px'>会议主题：【%2】</p>").arg(lh).arg(esc(m_MeetingTheme));
        text += QStringLiteral("<p style='margin: 0; line-height:%1px'>会议时间：%2-%3</p>")
                    .arg(lh)
                    .arg(esc(m_qstrStart), esc(m_qstrEnd));
        // Without a recurrence the row is left out altogether, so no empty line remains.
        if (!m_qstrCycle.isEmpty())
            text += QStringLiteral("<p style='margin: 0; line-height:%1px'>重复周期：%2</p>").arg(lh).arg(esc(m_qstrCycle));
        text += QStringLiteral("<p style='margin: 20px 0 0; line-height:%1px'>电脑/手机客户端入会链接：</p>").arg(lh);
        text += linkParagraph(QStringLiteral("color:%1; text-decoration: none;").arg(m_urlColor));
        text += QStringLiteral("<p style='margin:20px 0 0 0;line-height:%1px'>会议室").arg(lh) + app +
                QStringLiteral("终端输入会议号和密码入会：</p>");
        text += QStringLiteral("<p style='margin: 0;line-height:%1px;'>会议号：%2</p>").arg(lh).arg(esc(number));
        text += QStringLiteral("<p style='margin: 0;line-height:%1px;'>入会密码：%2</p>").arg(lh).arg(esc(m_MeetingPassword));
    } else {
        // The in-meeting form leaves out the time and recurrence rows and gives each paragraph its
        // colour, because the light text colour depends on the meeting style.
        const QString c = m_urlColor;
        text += QStringLiteral("<p style='margin:0; line-height:%1px;color:%2;'>%3邀请您参加")
                    .arg(lh)
                    .arg(c, esc(m_Invitation)) +
                app + QStringLiteral("</p>");
        text += QStringLiteral("<p style='margin:0; line-height:%1px;color:%2'>会议主题：【%3】</p>")
                    .arg(lh)
                    .arg(c, esc(m_MeetingTheme));
        text += QStringLiteral("<p style='margin:20px 0 0 0;line-height:%1px;color:%2'>电脑/手机客户端入会链接：</p>")
                    .arg(lh)
                    .arg(c);
        text += linkParagraph(QStringLiteral("color:#5998FF;"));
        text += QStringLiteral("<p style='margin:20px 0 0 0;line-height:%1px;color:%2;'>会议室").arg(lh).arg(c) + app +
                QStringLiteral("终端输入会议号和密码入会：</p>");
        text += QStringLiteral("<p style='margin: 0;line-height:%1px;color:%2;'>会议号：%3</p>").arg(lh).arg(c, esc(number));
        text += QStringLiteral("<p style='margin: 0;line-height:%1px;color:%2;'>入会密码：%3</p>")
                    .arg(lh)
                    .arg(c, esc(m_MeetingPassword));
    }
    qInfo() << "[APP]setShareContent, lineHeight:" << lh << ",m_Invitation:" << m_Invitation
            << ",m_MeetingNumber:" << m_MeetingNumber << ",m_MeetingPassword:" << LogMask::secret(m_MeetingPassword)
            << ",m_urlColor:" << m_urlColor << ",m_MeetingUrl:" << LogMask::maskText(m_MeetingUrl)
            << ",m_MeetingTheme:" << m_MeetingTheme;
    // The password is also part of the finished text, so it is handed to the mask by value.
    qInfo() << "[APP]setShareContent m_IsInMeeting:" << (m_IsInMeeting ? "true" : "false") << ",conText:"
            << LogMask::maskText(text, {m_MeetingPassword});
    m_pContent->setText(text);
    // Paints at once instead of waiting for the event loop to come round.
    m_pContent->repaint();
}

void MainUIMeetingShareDlg::on_pbCopyMeetingInfo_clicked()
{
    // A text edit that is never shown converts the markup: each paragraph becomes a line, and of
    // the link only the visible address remains, not the target. It has no parent, so it is
    // deleted by hand.
    auto* edit = new QTextEdit;
    edit->append(m_pContent->text());
    QApplication::clipboard()->setText(edit->toPlainText());
    delete edit;
    Toast::showTip(QStringLiteral("会议邀请信息已复制到剪切板，可以直接分享给参会人员"), nullptr,
                   QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
    // Emitted after the clipboard is filled, so a receiver can already read the invitation from
    // it.
    emit inviteMessageCopied();
}

void MainUIMeetingShareDlg::on_pbClose_clicked() { hide(); }

void MainUIMeetingShareDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Other button types are ignored; minimising and maximising were switched off in the
    // constructor.
    if (iBtnType == 0)
        hide();
}

void MainUIMeetingShareDlg::showEvent(QShowEvent* event)
{
    qInfo() << "[APP]MainUIMeetingShareDlg::showEvent";
    // Builds the text once more before it is seen, so that colours and application name are those
    // valid at this moment.
    setShareContent();
    QDialog::showEvent(event);
}

void MainUIMeetingShareDlg::hideEvent(QHideEvent* event)
{
    // Goes out however the dialog gets hidden, by the title bar, by code or with its parent, so
    // listeners need not watch each way separately.
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
    QDialog::hideEvent(event);
}

void MainUIMeetingShareDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the dialog brings it back to normal size and in front of its sibling windows
    // before the usual handling.
    showNormal();
    raise();
    QDialog::mousePressEvent(event);
}

