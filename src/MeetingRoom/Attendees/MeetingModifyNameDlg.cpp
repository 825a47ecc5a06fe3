#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MeetingModifyNameDlg::MeetingModifyNameDlg(QWidget* parent, Callback fnCallback, const QString& qstrName,
                                           int iMaxLength)
    : QDialog(parent), m_fnCallback(std::move(fnCallback))
{
    setObjectName(QStringLiteral("MeetingModifyNameDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("改名"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("请输入新的会中昵称"), this));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("lineEditName"));
    m_pEdit->setMaxLength(iMaxLength);
    m_pEdit->setText(FilterEmoji(qstrName).left(iMaxLength));
    column->addWidget(m_pEdit);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("pushButtonOK"));
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &MeetingModifyNameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &MeetingModifyNameDlg::reject);
    // OK stays off for an empty name.
    connect(m_pEdit, &QLineEdit::textChanged, ok, [ok](const QString& t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    ok->setEnabled(!m_pEdit->text().trimmed().isEmpty());
}

QString MeetingModifyNameDlg::FilterEmoji(const QString& qstrName)
{
    QString out;
    const QVector<uint> ucs4 = qstrName.toUcs4();
    for (uint c : ucs4) {
        const bool bPictograph = (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF)
                                 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D;
        if (!bPictograph)
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

void MeetingModifyNameDlg::accept()
{
    if (m_pEdit->text().trimmed().isEmpty())
        return;
    answer(1);
    QDialog::accept();
}

void MeetingModifyNameDlg::reject()
{
    answer(0);
    QDialog::reject();
}

void MeetingModifyNameDlg::answer(int iResult)
{
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    QString qstrName = m_pEdit->text().trimmed();
    if (m_fnCallback)
        m_fnCallback(iResult, qstrName);
}
