#pragma once
// The AI summary's commands, the same in the side window and the dialog:
// copy to the clipboard, save as a UTF-8 text file in the store's chat
// folder, and summarise again. The summary itself is the subtitle store's
// qstrAISummary.

#include "Common/OwnFile.h"

#include <QDate>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace AISummary {

// The two notices that stand in for a summary, and mark it as missing.
QString notEnoughContentNotice();   // "请您多说一些会议内容，再使用AI总结"
QString failureNotice();            // "获取总结失败，请重新操作"
// The summary holds a real text: neither empty nor a notice.
bool hasRealText(const QString& summary);

// A meeting subject made safe as a file name: "/", "\", control characters
// and a leading dot become "_", format characters (direction overrides,
// invisible marks) go; other characters (Chinese too) stay.
QString safeSubject(const QString& subject);
// "<subject>_AI总结<yyyyMMdd>.txt", or "(2)", "(3)", ... before the
// extension while a file of that name exists in dir; the subject is cut
// after a whole character where the name would be longer than dir's file
// system takes.
QString proposedFileName(const QString& dir, const QString& subject, const QDate& day);

// Writes the text and one line feed as UTF-8, replacing the file only once
// it is complete; the result says why when the file cannot be written.
OwnFile::SaveResult writeSummaryFile(const QString& path, const QString& text);

// Asks where to save: (window, directory, proposed name) -> chosen path, empty when cancelled.
using SavePathAsker = std::function<QString(QWidget*, const QString&, const QString&)>;
// The platform's save dialog (title "保存文件", text and all-file filters).
QString askSavePath(QWidget* window, const QString& dir, const QString& name);

void copy();
void save(QWidget* window, const SavePathAsker& ask = askSavePath);
// Empties the summary, tells both pages to load again and, 2000 ms later,
// asks the assistant for a new summary (the timer belongs to owner). False
// when the summary was empty: nothing was asked.
bool summariseAgain(QObject* owner);

} // namespace AISummary
