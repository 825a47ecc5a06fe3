#pragma once
// Saving a whiteboard page as a picture, as both board generations do: the
// file's place in the user's Pictures folder, and the toast that tells the
// user what the kit's capture did.

#include <QString>

#include <functional>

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
// The toast (over pOver, else the meeting window) that says how the
// capture went.
Outcome announce(bool bSaved, QWidget* pOver);

// Runs the capture (which writes the file before it returns) and tells
// whether it wrote the file: an earlier picture under the same name (same
// page, same second) is set aside meanwhile and put back when nothing new
// came, so it neither passes for the new one nor is lost.
bool capture(const QString& qstrPath, const std::function<void()>& take);

// The board's own small window stays out of the page pictures: while a
// save runs (between the hub's save and save-end signals) a shown window
// is kept out of screen captures.
void keepOutOfPictures(QWidget* pWindow);

} // namespace WhiteboardPageSave
