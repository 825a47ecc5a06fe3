#pragma once
// Saving a whiteboard page as a picture, as both board generations do: the
// file's place in the user's Pictures folder, and the toast that tells the
// user what the kit's capture did.

#include <QString>

class QWidget;
class Toast;

namespace WhiteboardPageSave {

// "<Pictures>/wbcapture/<yyyyMMddHHmmss>_page<n>.png". The folder is made
// and the hub told, which opens it when the meeting ends.
QString prepare(int iPage);

struct Outcome {
    bool bSaved = false;
    Toast* pToast = nullptr;
};
// After the capture, which writes before it returns: the file tells the
// outcome, and the toast (over pOver, else the meeting window) says it.
Outcome announce(const QString& qstrPath, QWidget* pOver);

} // namespace WhiteboardPageSave
