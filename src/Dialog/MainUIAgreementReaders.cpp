/*
 * Two dialogs that show a legal text in a read-only rich text view. A shared builder creates the
 * widgets at fixed coordinates, each constructor then fills in its text, and a shared helper adds
 * the title strip and connects the buttons to the dialog's slots. The privacy text is read from a
 * resource chosen by the language setting, while the service text is compiled in. Agreeing accepts
 * the dialog and disagreeing rejects it; the close controls call close(), which rejects a visible
 * QDialog.
 */
#include "Dialog/MainUIAgreementReaders.h"

#include "Component/WidgetMacTitle.h"

#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>

namespace {

// Decoded with fromUtf8 when shown, so the compiled literal has to be UTF-8. It does not pass
// through tr(), so the body stays the same in every interface language.
const char kServiceAgreementHtml[] =
    "<html><body style=\"font-size:14px;color:#2C3037;\">"
    "<h3>服务协议</h3>"
    "<p>欢迎使用本会议服务。在使用本服务前，请您仔细阅读并充分理解本协议各条款。</p>"
    "<p><b>一、服务内容</b><br/>本服务为您提供在线视频会议、会议预约、屏幕共享及相关功能。</p>"
    "<p><b>二、账号使用</b><br/>您应妥善保管账号和密码，对账号下的一切行为负责。</p>"
    "<p><b>三、用户行为规范</b><br/>您不得利用本服务传播违法、侵权或有害信息，不得干扰服务的正常运行。</p>"
    "<p><b>四、服务变更与中止</b><br/>我们可能根据运营需要调整服务内容，并会以适当方式提前通知。</p>"
    "<p><b>五、其他</b><br/>本协议的解释与争议解决适用中华人民共和国法律。</p>"
    "</body></html>";

// The returned pointers do not own anything: each widget belongs to its Qt parent under dialog, so
// the form must not be used after the dialog is gone. The object names are what a style sheet can
// select by.
AgreementReaderForm buildAgreementReaderForm(QDialog* dialog, const QString& title)
{
    AgreementReaderForm form;
    dialog->setFixedSize(460, 400);
    auto* frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 460, 400);
    auto* lblTitle = new QLabel(title, frame);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(20, 20, 200, 22);
    lblTitle->move(20, 20);
    form.content = new QTextEdit(frame);
    form.content->setObjectName(QStringLiteral("teContent"));
    form.content->setGeometry(20, 54, 420, 326);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    form.content->setFont(font);
    form.content->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    form.content->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form.content->setReadOnly(true);
    // setReadOnly(true) installs its own set of interaction flags, so this explicit set has to
    // come after it.
    form.content->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                          Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    form.content->setFocusPolicy(Qt::NoFocus);
    // Created after the text view and therefore stacked above it. The strip covers y 346 to 380
    // and the view also ends at 54 + 326 = 380, so the buttons lie over the last 34 pixels of the
    // text area.
    form.agreeButtons = new QWidget(frame);
    form.agreeButtons->setObjectName(QStringLiteral("wgtAgreeButtons"));
    form.agreeButtons->setGeometry(268, 346, 180, 34);
    form.notAgree = new QPushButton(QDialog::tr("不同意"), form.agreeButtons);
    form.notAgree->setObjectName(QStringLiteral("pbNotAgree"));
    form.notAgree->setGeometry(0, 0, 80, 34);
    form.agree = new QPushButton(QDialog::tr("同意"), form.agreeButtons);
    form.agree->setObjectName(QStringLiteral("pbAgree"));
    form.agree->setGeometry(92, 0, 80, 34);
    form.close = new QPushButton(frame);
    form.close->setObjectName(QStringLiteral("pbClose"));
    form.close->setFlat(true);
    form.close->setIcon(QIcon(QStringLiteral(":/Image/login/guanbi copy 2_2x.svg")));
    form.close->setGeometry(420, 20, 20, 20);
    return form;
}

// The close-only strip in place of the form's close button.
template <class Dialog> void addAgreementCloseStrip(Dialog* dialog, AgreementReaderForm& form)
{
    // A direct child of the dialog, raised because the form's frame already covers the whole 460 x
    // 400 area.
    auto* strip = new WidgetMacTitle(dialog);
    strip->move(0, 0);
    strip->enableMax(false);
    strip->enableMin(false);
    strip->show();
    strip->raise();
    QObject::connect(strip, &WidgetMacTitle::myClickMacButton, dialog, &Dialog::onClickMacBtn);
    // Hidden, but still connected below, so it would work as soon as it is shown.
    form.close->hide();
    // The slots are declared in each reader and not in their common base, which is why this helper
    // is a template on the concrete dialog type.
    QObject::connect(form.agree, &QPushButton::clicked, dialog, &Dialog::on_pbAgree_clicked);
    QObject::connect(form.notAgree, &QPushButton::clicked, dialog, &Dialog::on_pbNotAgree_clicked);
    QObject::connect(form.close, &QPushButton::clicked, dialog, &Dialog::on_pbClose_clicked);
}

} // namespace

MainUIPrivacyPolicyDlg::MainUIPrivacyPolicyDlg(QWidget* parent, bool bShowAgreeButtons)
    : FramelessAgreementDialog(parent, QStringLiteral("MainUIPrivacyPolicyDlg"),
                               QStringLiteral(":/qss/mainuiprivacypolicydlg.qss"), 8)
{
    m_form = buildAgreementReaderForm(this, tr("隐私政策"));
    // Read once during construction: a reader that is already open keeps its text when the setting
    // changes.
    const QString language = QSettings(QStringLiteral("Norvane"), QStringLiteral("KesTrove"))
                                 .value(QStringLiteral("language"))
                                 .toString();
    // An unreadable document comes back as an empty string, so the dialog still opens, with an
    // empty view.
    m_form.content->setHtml(documentFor(language));
    if (!bShowAgreeButtons)
        m_form.agreeButtons->hide();
    addAgreementCloseStrip(this, m_form);
}

// Only the exact value "English" selects the English text. Any other value, including the empty
// string of a missing setting, selects the other document. A file that cannot be opened is logged
// and gives an empty string.
QString MainUIPrivacyPolicyDlg::documentFor(const QString& language)
{
    QFile file(language == QLatin1String("English") ? QStringLiteral(":/Html/en_privacy_agreement.txt")
                                                    : QStringLiteral(":/Html/private4.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[APP]privacy policy not readable:" << file.fileName();
        return QString();
    }
    QByteArray bytes = file.readAll();
    // The text ends at the first NUL byte: the bytes a, b, NUL, c give "ab". Without a NUL,
    // indexOf returns -1 and the whole file is used.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

void MainUIPrivacyPolicyDlg::on_pbAgree_clicked() { accept(); }

void MainUIPrivacyPolicyDlg::on_pbNotAgree_clicked()
{
    qInfo().noquote() << tr("不同意隐私政策！");
    reject();
}

void MainUIPrivacyPolicyDlg::on_pbClose_clicked() { close(); }

// The strip reports which of its buttons was pressed; only type 0 closes the dialog, and other
// types are ignored.
void MainUIPrivacyPolicyDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        close();
}

MainUIServiceAgreementDlg::MainUIServiceAgreementDlg(QWidget* parent, bool bShowAgreeButtons)
    : FramelessAgreementDialog(parent, QStringLiteral("MainUIServiceAgreementDlg"),
                               QStringLiteral(":/qss/mainuiserviceagreementdlg.qss"), 8)
{
    m_form = buildAgreementReaderForm(this, tr("服务协议"));
    m_form.content->setHtml(QString::fromUtf8(kServiceAgreementHtml));
    // Hiding the container hides both answer buttons with it, so the reader can then only be
    // closed.
    if (!bShowAgreeButtons)
        m_form.agreeButtons->hide();
    addAgreementCloseStrip(this, m_form);
}

void MainUIServiceAgreementDlg::on_pbAgree_clicked()
{
    qInfo().noquote() << tr("同意服务协议！");
    accept();
}

void MainUIServiceAgreementDlg::on_pbNotAgree_clicked()
{
    qInfo().noquote() << tr("不同意服务协议！");
    reject();
}

void MainUIServiceAgreementDlg::on_pbClose_clicked() { close(); }

void MainUIServiceAgreementDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        close();
}
