/*
 * Builds the consent dialog in code, without a form, and reports the choice as accepted or
 * rejected. The constructor creates the widgets at fixed positions, applies window settings and
 * style, lets fillText() write the agreement text with its two links, and then wires the buttons.
 * Mouse events that the child widgets leave unhandled reach the dialog and are passed to the drag
 * helper, then to QDialog.
 */
#include "Dialog/mainui_privacyDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/UpgradeResources.h"
#include "Login/AgreementUrls.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTextBrowser>

namespace {
// The templates are plain bytes in UTF-8 and are turned into QString with fromUtf8() before the
// place markers are filled.
const char kConsentParagraph[] = "<p style='font-family:微软雅黑;color:#2C3037;font-size:14px;margin-top:0pt; "
                          "margin-bottom:0pt;line-height:24px;text-indent:2em;'>%1</p>";
const char kConsentPlainRun[] = "<a style='font-family:微软雅黑;color:#2C3037;font-size:14px;text-decoration:none;"
                         "text-indent:2em;'>%1</a>";
// The address goes into the first marker and the visible text into the second. Both are given in
// one arg() call, which replaces them in a single pass, so a percent sequence inside the address
// isn't taken for a marker.
const char kConsentLink[] = "<a style='font-family:微软雅黑;color:#1681FF;font-size:14px;text-decoration: none;' "
                     "href ='%1'>%2</a>";
// Newer kernels draw the blank wider: fewer of them give the same indent.
constexpr long kConsentWideBlankKernel = 22000;
} // namespace

mainui_privacyDlg::mainui_privacyDlg(QWidget* parent) : QDialog(parent)
{
    initUpgradeResources();
    setObjectName(QStringLiteral("mainui_privacyDlg"));
    // The frame below has the same 400 by 356, and the child positions are absolute, so a new size
    // means changing them together.
    setFixedSize(400, 356);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 400, 356);
    frame->setFrameShape(QFrame::NoFrame);
    auto* title = new QLabel(tr("服务协议&隐私政策"), frame);
    title->setObjectName(QStringLiteral("labelTitle"));
    title->setGeometry(0, 20, 400, 22);
    title->setAlignment(Qt::AlignCenter);
    m_pText = new QTextBrowser(frame);
    m_pText->setObjectName(QStringLiteral("textBrowser"));
    m_pText->setGeometry(15, 60, 371, 221);
    m_pText->setFrameShape(QFrame::NoFrame);
    // Hands a clicked link to the desktop's handler. Otherwise QTextBrowser would try to load the
    // address as its own document and replace the agreement text.
    m_pText->setOpenExternalLinks(true);
    m_pBtnDisagree = new QPushButton(tr("不同意"), frame);
    m_pBtnDisagree->setObjectName(QStringLiteral("pushButtonNotAgree"));
    m_pBtnDisagree->setGeometry(114, 300, 80, 35);
    m_pBtnAgree = new QPushButton(tr("同意"), frame);
    m_pBtnAgree->setObjectName(QStringLiteral("pushButtonAgree"));
    m_pBtnAgree->setGeometry(206, 300, 80, 35);
    // The button that looks like the default is the one Return presses, and
    // it holds the focus at first.
    m_pBtnAgree->setDefault(true);
    m_pBtnAgree->setFocus();
    auto* close = new QPushButton(frame);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(364, 20, 20, 20);

    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(),
                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint,
                      8);
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/mainui_privacydlg.qss"));
    fillText();
    m_pText->setReadOnly(true);
    // The strip is a sibling of the frame and is created after it; raise() keeps it on top so that
    // its button gets the clicks.
    auto* strip = new WidgetMacTitle(this);
    strip->enableMax(false);
    strip->enableMin(false);
    strip->move(0, 0);
    strip->show();
    strip->raise();
    connect(strip, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            reject();
    });
    close->hide();

    connect(m_pBtnAgree, &QPushButton::clicked, this, &mainui_privacyDlg::on_pushButtonAgree_clicked);
    connect(m_pBtnDisagree, &QPushButton::clicked, this, &mainui_privacyDlg::on_pushButtonNotAgree_clicked);
    connect(close, &QPushButton::clicked, this, &mainui_privacyDlg::on_closeButton_clicked);
}

// Only the part after the last dot counts. "10.0.22631" gives 22631, above the limit, so two
// blanks; "10.0.19045" gives seven, and so does exactly 22000. A last part that isn't a plain
// number, as in "5.15.0-91-generic", fails to convert and also gets seven.
QString mainui_privacyDlg::indentFor(const QString& kernelVersion)
{
    bool ok = false;
    const long last = kernelVersion.split(QLatin1Char('.')).last().toLong(&ok);
    return ok && last > kConsentWideBlankKernel ? QStringLiteral("&nbsp;&nbsp;")
                                         : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
}

// Each append() starts a new paragraph, so the text is added in reading order. A second call would
// add everything again, as nothing is cleared first.
void mainui_privacyDlg::fillText()
{
    const QString indent = indentFor(QSysInfo::kernelVersion());
    const QString paragraph = QString::fromUtf8(kConsentParagraph);
    const QString plain = QString::fromUtf8(kConsentPlainRun);
    const QString link = QString::fromUtf8(kConsentLink);
    m_pText->append(paragraph.arg(indent + tr("欢迎您使用%1！我们非常重视您的隐私保护和个人信息保护，"
                                              "特别提示您阅读并充分理解“服务协议”和“隐私政策”各条款。")
                                               .arg(CGlobal::Instance().GetAppName())));
    m_pText->append(paragraph.arg(indent + tr("我们会严格按照法律规定存储和使用您的个人信息，未经您同意，"
                                              "我们不会提供给任何第三方使用。我们会采用业界领先的安全措施保护您的个人信息安全。")));
    // The five runs are joined into one append() so that both links stand inside the sentence;
    // separate calls would break it into paragraphs.
    m_pText->append(plain.arg(indent + tr("您可以阅读")) +
                    link.arg(tr(kServiceAgreementUrl), tr("《服务协议》")) + plain.arg(tr("和")) +
                    link.arg(tr(kPrivacyPolicyUrl), tr("《隐私政策》")) +
                    plain.arg(tr("了解详细信息。如您同意，请点击“同意”开始接受我们的服务。")));
}

void mainui_privacyDlg::on_pushButtonAgree_clicked() { accept(); }

void mainui_privacyDlg::on_pushButtonNotAgree_clicked() { reject(); }

void mainui_privacyDlg::on_closeButton_clicked() { reject(); }

// The three mouse handlers feed one drag: press starts it, move follows and release ends it. The
// helper gets the event before the base class.
void mainui_privacyDlg::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QDialog::mousePressEvent(event);
}

void mainui_privacyDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QDialog::mouseMoveEvent(event);
}

void mainui_privacyDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}
