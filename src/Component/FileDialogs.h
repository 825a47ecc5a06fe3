#pragma once
// Qt's own file dialog as one of the program's windows.

class QFileDialog;

namespace FileDialogs {

// Before it is shown: a window of its kind (framed, owned by its window,
// listed as a prompt), painting its ground itself in the colour the
// palette gives it.
void setUp(QFileDialog* dialog);

} // namespace FileDialogs
