#pragma once
// Common ground of the agreement readers and the installer pages: a
// frameless, translucent dialog with the application's title and icon and its
// style sheet, dragged by its body (each move is announced).

#include "Dialog/BodyDrag.h"

#include <QDialog>

class FramelessAgreementDialog : public QDialog {
    Q_OBJECT
public:
    // cornerRadius: that of the frame the style sheet rounds.
    FramelessAgreementDialog(QWidget* parent, const QString& objectName, const QString& qssPath, int cornerRadius);

signals:
    void mouseButtonMove(QPoint pos);
    void signalMainWindowMove();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    BodyDrag m_drag;
};
