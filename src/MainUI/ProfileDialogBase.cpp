/*
 * Builds the common shell of the profile dialogs and gives subclasses the pieces to fill it. The
 * constructor sets up the window, the frame, the style sheet and the title strip; a subclass then
 * adds its form with makeEdit and makeButton, which parent their widgets to the frame. The strip
 * reports its buttons to onClickMacBtn, and the three mouse handlers feed one shared drag helper
 * before QDialog sees the event.
 */
#include "MainUI/ProfileDialogBase.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MainUI/ProfileResources.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

ProfileDialogBase::ProfileDialogBase(QWidget* parent, const char* objectName, const char* frameName,
                                     const QSize& size, const QString& qstrQss)
    : QDialog(parent)
{
    // Comes before GenerateResources below, because a ":/" style sheet path resolves only once its
    // resource is registered.
    ProfileResources::init();
    setObjectName(QLatin1String(objectName));
    setFixedSize(size);
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 4);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QLatin1String(frameName));
    m_pFrame->setProperty("profileFrame", true);
    m_pFrame->setGeometry(QRect(QPoint(0, 0), size));
    GenerateResources(this, qstrQss);
    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &ProfileDialogBase::onClickMacBtn);
}

void ProfileDialogBase::raiseTitle() { m_pMacTitle->raise(); }

void ProfileDialogBase::onClickMacBtn(int iBtnType, QPushButton*)
{
    // 0 is also QDialog::Rejected, so exec() callers see a cancel; other button types are ignored.
    if (iBtnType == 0)
        done(0);
}

QLineEdit* ProfileDialogBase::makeEdit(const char* name, const QString& placeholder, const QRect& geometry)
{
    auto* edit = new QLineEdit(m_pFrame);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setGeometry(geometry);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    return edit;
}

QPushButton* ProfileDialogBase::makeButton(const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, m_pFrame);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Push buttons inside a QDialog are auto-default, so without this Enter in a line edit could
    // click one of them.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void ProfileDialogBase::placeButtonPair(QPushButton* cancel, QPushButton* action)
{
    // Both buttons must already have their final size, since the position is computed from it. The
    // top edge follows from cancel's height alone and is shared by both.
    const int x = (m_pFrame->width() - cancel->width() - action->width() - QGlobalFunc::RealSize(12)) / 2;
    const int y = m_pFrame->height() - cancel->height() - QGlobalFunc::RealSize(20);
    cancel->move(x, y);
    action->move(x + cancel->width() + 12, y);
}

void ProfileDialogBase::showTip(const QString& text)
{
    Toast::showTip(text, nullptr, QLatin1String(ProfileResources::kTipIcon), ProfileResources::kTipMs);
}

void ProfileDialogBase::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QDialog::mousePressEvent(event);
}

void ProfileDialogBase::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QDialog::mouseMoveEvent(event);
}

void ProfileDialogBase::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}
