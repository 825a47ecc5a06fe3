/*
 * Sets up a styled dialog with rounded corners that the user can drag by its surface. Mouse events
 * feed m_drag before the base class sees them, and a successful move is announced through two
 * signals.
 */
#include "Dialog/FramelessAgreementDialog.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "Dialog/UpgradeResources.h"

#include <QIcon>

FramelessAgreementDialog::FramelessAgreementDialog(QWidget* parent, const QString& objectName, const QString& qssPath,
                                                   int cornerRadius)
    : QDialog(parent)
{
    initUpgradeResources();
    // Set before the style sheet is applied, so that rules selecting by object name match.
    setObjectName(objectName);
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, cornerRadius);
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, qssPath);
}

void FramelessAgreementDialog::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QDialog::mousePressEvent(event);
}

void FramelessAgreementDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}

void FramelessAgreementDialog::mouseMoveEvent(QMouseEvent* event)
{
    QPoint to;
    // The target point is used only when the drag helper reports a move.
    if (m_drag.move(this, event, &to)) {
        emit mouseButtonMove(to);
        emit signalMainWindowMove();
    }
    QDialog::mouseMoveEvent(event);
}
