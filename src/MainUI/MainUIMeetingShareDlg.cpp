#include "MainUI/MainUIMeetingShareDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUIMeetingShareDlg::MainUIMeetingShareDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainUIMeetingShareDlg"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("#MainUIMeetingShareDlg{background:#FFFFFF;}"
                                 "#labelInvitation{font-size:14px;color:#2B2F37;}"));
    auto* layout = new QVBoxLayout(this);
    m_pLabelText = new QLabel(this);
    m_pLabelText->setObjectName(QStringLiteral("labelInvitation"));
    m_pLabelText->setTextFormat(Qt::PlainText);
    m_pLabelText->setWordWrap(true);
    m_pLabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pLabelText);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void MainUIMeetingShareDlg::SetStyleSheetFile(const QString&, bool) {}
void MainUIMeetingShareDlg::SetInvitation(const QString& t) { m_qstrInvitation = t; rebuild(); }
void MainUIMeetingShareDlg::SetMeetingUrl(const QString& link, const QString&) { m_qstrUrl = link; rebuild(); }
void MainUIMeetingShareDlg::SetMeetingNumber(const QString& t) { m_qstrNumber = t; rebuild(); }
void MainUIMeetingShareDlg::SetMeetingPassword(const QString& t)
{
    m_qstrPassword = t.isEmpty() ? QStringLiteral("无") : t;
    rebuild();
}
void MainUIMeetingShareDlg::SetMeetingTheme(const QString& t) { m_qstrTheme = t; rebuild(); }
void MainUIMeetingShareDlg::SetMeeingCycle(const QString& t) { m_qstrCycle = t; rebuild(); }
void MainUIMeetingShareDlg::SetMeetingStartTime(const QString& t) { m_qstrStart = t; rebuild(); }
void MainUIMeetingShareDlg::SetMeetingEndTime(const QString& t) { m_qstrEnd = t; rebuild(); }

void MainUIMeetingShareDlg::InitDlg()
{
    resize(420, m_qstrCycle.isEmpty() ? 300 : 340);
}

QString MainUIMeetingShareDlg::invitationText() const { return m_pLabelText->text(); }

void MainUIMeetingShareDlg::rebuild()
{
    QStringList lines;
    if (!m_qstrInvitation.isEmpty())
        lines << m_qstrInvitation;
    lines << QStringLiteral("会议主题：%1").arg(m_qstrTheme)
          << QStringLiteral("会议时间：%1 - %2").arg(m_qstrStart, m_qstrEnd);
    if (!m_qstrCycle.isEmpty())
        lines << m_qstrCycle;
    lines << QStringLiteral("会议号：%1").arg(m_qstrNumber) << QStringLiteral("入会密码：%1").arg(m_qstrPassword);
    if (!m_qstrUrl.isEmpty())
        lines << m_qstrUrl;
    m_pLabelText->setText(lines.join(QLatin1Char('\n')));
}
