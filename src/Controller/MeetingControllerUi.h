#pragma once
// What the meeting controller's parts share: the tip toast, the shared
// in-meeting message box and the library's message range.

#include <QString>

class QDlgMessageBox;
class QWidget;

namespace ControllerUi {

inline constexpr char kTipIcon[] = ":/Image/video/tishi_2x.png";
inline constexpr int kTipMs = 3000;

// Tip toast of the controller (tip icon, 3000 ms) over parent, or over the
// visible main window when parent is null.
void toast(const QString& text, QWidget* parent = nullptr);
// The one in-meeting message box without an owner window.
QDlgMessageBox* sharedBox();
// The main window when it is shown, else null.
QWidget* visibleMainWindow();
// The main window, shown or not; null before start-up has made it.
QWidget* mainWindow();
// "true" or "false", as the log lines spell flags.
inline const char* flag(bool b) { return b ? "true" : "false"; }

} // namespace ControllerUi
