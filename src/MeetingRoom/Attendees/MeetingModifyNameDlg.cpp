/*
 * Runs the rename dialog from the first text to its single answer. The field's changes pass
 * through onTextChanged, which keeps m_qstrName as the last accepted text and enables OK only when
 * there is some. OK, cancel, the close dot, Return and Escape all end in handleCallback, which
 * calls the callback once and then schedules the dialog's deletion. Callers must therefore not
 * keep a plain pointer to the dialog after the answer.
 */
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/ReturnKey.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kButtonGap = 16;
constexpr int kButtonBottom = 17;
constexpr int kLabelTop = 16;

// A QChar is one UTF-16 unit, and a character outside the Basic Multilingual Plane is stored as
// two surrogates, so finding one of them is enough.
bool hasSurrogate(const QString& qstrText)
{
    for (const QChar c : qstrText)
        if (c.isSurrogate())
            return true;
    return false;
}

} // namespace

MeetingModifyNameDlg::MeetingModifyNameDlg(QWidget* parent, Callback fnCallback, const QString& qstrName,
                                           int iMaxLength)
    : QDialog(parent), m_fnCallback(std::move(fnCallback))
{
    MeetingRoomResources::init();
    setObjectName(QStringLiteral("MeetingModifyNameDlg"));
    setWindowTitle(tr("改名"));
    resize(400, 210);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    grid->addWidget(m_pFrame, 0, 0);

    m_pLabel = new QLabel(tr("改名"), m_pFrame);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(16, kLabelTop, 331, 22);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setTextFormat(Qt::PlainText);
    m_pNameEdit = new QLineEdit(m_pFrame);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_pNameEdit->setGeometry(16, 80, 368, 34);
    m_pCancelButton = new QPushButton(tr("取消"), m_pFrame);
    m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_pCancelButton->setGeometry(208, 156, 80, 34);
    m_pAcceptButton = new QPushButton(tr("确定"), m_pFrame);
    m_pAcceptButton->setObjectName(QStringLiteral("acceptButton"));
    m_pAcceptButton->setGeometry(300, 156, 80, 34);
    m_pCloseButton = new QPushButton(m_pFrame);
    m_pCloseButton->setObjectName(QStringLiteral("pushButtonClose"));
    m_pCloseButton->setGeometry(364, 16, 20, 20);

    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("修改名称"), Qt::WindowStaysOnTopHint, 4);
    GenerateResources().LoadQss(this, QStringLiteral(":/qss/meetingroom/meetingmodifynamedlg.qss"));

    connect(m_pNameEdit, &QLineEdit::textChanged, this, &MeetingModifyNameDlg::onTextChanged);
    connect(m_pCancelButton, &QPushButton::clicked, this, &MeetingModifyNameDlg::on_cancelButton_clicked);
    connect(m_pAcceptButton, &QPushButton::clicked, this, &MeetingModifyNameDlg::on_acceptButton_clicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &MeetingModifyNameDlg::on_pushButtonClose_clicked);

    // The order matters: onTextChanged is already connected and falls back on m_qstrName, so that
    // is set first, and the limit is set before the text so that it cuts the given name too. With
    // a limit of 4, "Annabel" becomes "Anna", and the name is then read back from the field.
    m_qstrName = QGlobalFunc::FilterEmojis(qstrName);
    SetNameEditMaxLength(iMaxLength);
    m_pNameEdit->setText(m_qstrName);
    // The text check has run once; the name is what the field holds.
    m_qstrName = m_pNameEdit->text();
    // Setting an empty text in an empty field emits no textChanged, so the button's state has to
    // be set here as well.
    m_pAcceptButton->setEnabled(!m_qstrName.isEmpty());

    m_pNameEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pNameEdit->setContextMenuPolicy(Qt::NoContextMenu);
    setTabOrder(m_pNameEdit, m_pAcceptButton);
    m_pNameEdit->installEventFilter(this);
    // OK is the default button; Return reaches it also while the meeting
    // holds the key presses back.
    ReturnKey::watch(m_pNameEdit, [this](Qt::KeyboardModifiers) {
        if (m_pAcceptButton->isEnabled())
            m_pAcceptButton->click();
    });
    m_pAcceptButton->setDefault(true);
    // An auto-default button becomes the default while it has the focus, and Return would then
    // cancel instead of accepting.
    m_pCancelButton->setAutoDefault(false);
    m_pCloseButton->setAutoDefault(false);

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    m_pMacTitle->raise();
    // Only button type 0, the close dot, is answered, and it counts as a cancel.
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            handleCallback(0);
    });
    m_pCloseButton->hide();
    WindowDragFilter::install(this);
    placeChildren();
}

void MeetingModifyNameDlg::SetNameEditMaxLength(int iMaxLength)
{
    // Zero or a negative limit leaves the previous limit in force.
    if (iMaxLength <= 0) {
        qWarning() << "[APP]MeetingModifyNameDlg: a name limit of" << iMaxLength << "is ignored";
        return;
    }
    m_pNameEdit->setMaxLength(iMaxLength);
}

void MeetingModifyNameDlg::onTextChanged(const QString& qstrText)
{
    // The whole edit is undone, not just the offending character. setText enters this slot again
    // with the old name; the comparison ends that loop should the old name itself hold a
    // surrogate.
    if (hasSurrogate(qstrText)) {
        if (qstrText != m_qstrName)
            m_pNameEdit->setText(m_qstrName);
        return;
    }
    m_qstrName = qstrText;
    m_pAcceptButton->setEnabled(!qstrText.isEmpty());
}

bool MeetingModifyNameDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing comes in by the paste shortcut.
    if (watched == m_pNameEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // On macOS Qt reports the Command key as ControlModifier, so this test fits that
        // platform's shortcut too. Returning true keeps the key from the field.
        if (key->key() == Qt::Key_V && key->modifiers().testFlag(Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MeetingModifyNameDlg::on_acceptButton_clicked() { accept(); }

// The button is enabled for any text, so a name of spaces gets this far; it trims to nothing, the
// toast appears and the dialog stays open without an answer. QDialog::accept is not called, as
// handleCallback does the closing.
void MeetingModifyNameDlg::accept()
{
    const QString qstrName = m_pNameEdit->text().trimmed();
    if (qstrName.isEmpty()) {
        Toast::showTipMeetingRoom(tr("昵称不能为空"), this);
        return;
    }
    m_qstrName = qstrName;
    handleCallback(1);
}

void MeetingModifyNameDlg::on_cancelButton_clicked() { handleCallback(0); }

void MeetingModifyNameDlg::on_pushButtonClose_clicked() { handleCallback(0); }

void MeetingModifyNameDlg::reject() { handleCallback(0); }

// The flag is set before the callback runs, so a callback that closes the dialog or spins an event
// loop cannot cause a second answer. The name goes out by reference to the member, so it stays
// valid during the call. deleteLater is needed because this often runs inside a click signal of
// one of the dialog's own buttons. QDialog::done is not used, so its finished signal is not
// emitted.
void MeetingModifyNameDlg::handleCallback(int iResult)
{
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    qInfo() << "[APP]MeetingModifyNameDlg result:" << iResult;
    if (m_fnCallback)
        m_fnCallback(iResult, m_qstrName);
    hide();
    setResult(iResult);
    deleteLater();
}

// Centres the two buttons as a pair and the label by itself. In a 400 by 210 frame with 80 by 34
// buttons, cancel goes to x = 112 and OK to x = 208, both at y = 159. It runs again on resize and
// show because the frame gets its real size from the layout, which may come after the constructor.
void MeetingModifyNameDlg::placeChildren()
{
    const int iFrameWidth = m_pFrame->width();
    const int iLeft = (iFrameWidth - m_pAcceptButton->width() - m_pCancelButton->width() - kButtonGap) / 2;
    const int iTop = m_pFrame->height() - m_pAcceptButton->height() - kButtonBottom;
    m_pCancelButton->move(iLeft, iTop);
    m_pAcceptButton->move(iLeft + m_pCancelButton->width() + kButtonGap, iTop);
    QWidget* labelParent = m_pLabel->parentWidget();
    m_pLabel->move((labelParent->width() - m_pLabel->width()) / 2, kLabelTop);
}

void MeetingModifyNameDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeChildren();
}

void MeetingModifyNameDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeChildren();
}
