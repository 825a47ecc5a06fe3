/*
 * Builds the two-box pop-up and turns a click on either box into one signal that carries both
 * states. Setting a box from code sends nothing, so the owner can load states freely before
 * showing it. On the hub's focus-out signal the pop-up hides itself after a short delay, unless
 * the pointer rests on it or on the toolbar that is its parent. Annotation rights from the library
 * go to the hub, not to the boxes.
 */
#include "MeetingRoom/Share/DlgShareToolAnnotateMenu.h"

#include "Component/WindowKind.h"
#include "MeetingRoom/Share/CommentRights.h"

#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "SDKSignal.h"

#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QFrame>
#include <QPointer>
#include <QTimer>


namespace {
constexpr int kPopWidth = 158;
constexpr int kPopHeight = 84;
constexpr int kPopOneBoxHeight = 48;
constexpr int kPopFocusOutHideMs = 100;

// Each %1 takes the same name, so it must be the box's object name, or none of the rules match.
QString popBoxStyle(const QString& name)
{
    return QStringLiteral("#%1 { font-family: PingFangSC-Regular; font-size: 14px; color: #E0E0E0; background: #383C44; }"
                          "#%1::indicator:unchecked { image: url(:/Image/VideoSvg/shareTool_chkbox_unselected_16.svg); }"
                          "#%1::indicator:checked { image: url(:/Image/VideoSvg/shareTool_chkbox_selected_16.svg); }")
        .arg(name);
}

QCheckBox* popMakeBox(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setStyleSheet(popBoxStyle(name));
    // Without focus, a click on a box leaves the keyboard focus where it was.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
} // namespace

DlgShareToolAnnotateMenu::DlgShareToolAnnotateMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgShareToolAnnotateMenu"));
    resize(kPopWidth, kPopHeight);
    // Stays above everything, as the toolbar it hangs from; the kind before the style sheet, which
    // flags changed later would recompute for the whole menu.
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("共享设置"), Qt::WindowStaysOnTopHint, 4);
    setStyleSheet(QStringLiteral("#DlgShareToolAnnotateMenu { background: #00FFFFFF; }"));
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frameAnnotateMenu"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setGeometry(0, 0, kPopWidth, kPopHeight);
    m_pFrame->setStyleSheet(QStringLiteral("#frameAnnotateMenu { background: #383C44; border-radius: 4px; }"));
    m_pBox1 = popMakeBox(m_pFrame, QStringLiteral("checkBoxMenu1"), tr("  共享电脑声音"), QRect(16, 14, 130, 20));
    m_pBox2 = popMakeBox(m_pFrame, QStringLiteral("checkBoxMenu2"), tr("  画面流畅度优先"), QRect(16, 50, 130, 20));
    connect(m_pBox1, &QCheckBox::clicked, this, [this] { onBoxClicked(m_pBox1, "checkBoxMenu1"); });
    connect(m_pBox2, &QCheckBox::clicked, this, [this] { onBoxClicked(m_pBox2, "checkBoxMenu2"); });

    hide();
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigFocusOut, this,
            &DlgShareToolAnnotateMenu::onFocusOut);
    m_pBox1->setChecked(false);
    m_pBox2->setChecked(false);
    connect(SDKSignal::Get(), &SDKSignal::sigUpdateCommentRights4Windows, this,
            &DlgShareToolAnnotateMenu::OnUpdateSwitchStates);
}

void DlgShareToolAnnotateMenu::SetMenuItemText(const QString& text1, const QString& text2)
{
    m_pBox1->setText(text1);
    m_pBox2->setText(text2);
    // With a first text the two-box layout stays. The one-box form is final: no code here shows
    // box 1 again or restores the height.
    if (!text1.isEmpty())
        return;
    m_pBox1->hide();
    m_pBox2->move(m_pBox1->pos());
    setFixedSize(width(), kPopOneBoxHeight);
}

// setChecked does not emit clicked, so onBoxClicked does not run and nothing is reported back.
void DlgShareToolAnnotateMenu::SetAllowAnnonateOrShareAudioChecked(bool bChecked) { m_pBox1->setChecked(bChecked); }

void DlgShareToolAnnotateMenu::SetShowAnnonateNameOrVideoSmoothPriorityChecked(bool bChecked)
{
    m_pBox2->setChecked(bChecked);
}

// Only the hub's value changes here; the toolbar loads the boxes from it when it opens the pop-up.
void DlgShareToolAnnotateMenu::OnUpdateSwitchStates(const QString& strJson, const QString& strShareUid)
{
    Q_UNUSED(strShareUid)
    if (const std::optional<int> editControl = CommentRights::editControlOf(strJson))
        QGlobalData::Instance().m_iEditControl = *editControl;
}

void DlgShareToolAnnotateMenu::onBoxClicked(QCheckBox* box, const char* name)
{
    const bool b1 = m_pBox1->isChecked();
    const bool b2 = m_pBox2->isChecked();
    qInfo() << name << ", bCheckedAllowAnnonate:" << b1 << ",bCheckedAnnonateName:" << b2;
    // The receivers run inside the emit and may set the boxes or delete them. The clicked state is
    // therefore read first and put back afterwards, if the box still exists.
    QPointer<QCheckBox> guard(box);
    const bool bState = box->isChecked();
    emit sigCheckedAnnonateOrShareMenu(b1, b2);
    if (guard)
        guard->setChecked(bState);
}

void DlgShareToolAnnotateMenu::onFocusOut()
{
    const QPoint ptCur = QCursor::pos();
    QWidget* toolbar = parentWidget();
    const bool bOverToolbar = toolbar && toolbar->isVisible() && toolbar->frameGeometry().contains(ptCur);
    qInfo() << "[APP]sigFocusOut, rcMenu:" << geometry() << ",ptCur:" << ptCur << bOverToolbar;
    if (bOverToolbar || isHidden() || frameGeometry().contains(ptCur))
        return;
    // The conditions are not tested again when the timer fires. hide() sends sigHidden first if
    // the pop-up is still visible, then sigClosedByFocusOut follows in either case.
    QTimer::singleShot(kPopFocusOutHideMs, this, [this] {
        qInfo() << "hide";
        hide();
        emit sigClosedByFocusOut();
    });
}

void DlgShareToolAnnotateMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The visible background belongs to the frame, so it must follow each size change, such as the
    // cut to one box.
    m_pFrame->setFixedSize(size());
    m_pFrame->move(0, 0);
}

void DlgShareToolAnnotateMenu::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit sigHidden();
}
