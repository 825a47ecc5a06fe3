#include "Component/FileDialogs.h"

#include "Component/WindowKind.h"

#include <QFileDialog>

namespace FileDialogs {

void setUp(QFileDialog* dialog)
{
    if (!dialog)
        return;
    WindowKind::setUp(dialog, WindowKind::Kind::Framed, dialog->windowTitle());
    // A ground of its own, as our windows have: the palette's alone would
    // give way to a style sheet it takes from its opener's windows.
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setStyleSheet(QStringLiteral("QFileDialog { background-color: %1; }")
                              .arg(dialog->palette().color(QPalette::Window).name()));
}

} // namespace FileDialogs
