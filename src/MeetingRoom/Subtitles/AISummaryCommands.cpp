#include "MeetingRoom/Subtitles/AISummaryCommands.h"

#include "Common/ModalRunner.h"
#include "Common/Toast.h"
#include "Component/FileDialogs.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>

namespace AISummary {

namespace {
constexpr qint64 kMiB = 1024 * 1024;
constexpr int kAskAgainMs = 2000;

// Free space of the volume that holds path, or would hold it once made.
qint64 freeMiBFor(const QString& path)
{
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    const QStorageInfo volume(at.absoluteFilePath());
    return volume.isValid() ? volume.bytesAvailable() / kMiB : 0;
}

// subject + tail, the subject cut at the end of a whole character (a letter
// with its marks, an emoji) so that the name fits in maxBytes.
QString fittedName(const QString& subject, const QString& tail, int maxBytes)
{
    const int left = maxBytes - QFile::encodeName(tail).size();
    // Each unit takes a byte at least: the cut comes before the end of these.
    const QString head = subject.left(std::max(0, maxBytes) + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, head);
    int kept = 0;
    for (int next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        // The finder may put a boundary between the halves of a pair, and a
        // lone half encodes to no byte at all: never cut there, and measure
        // the whole kept start rather than adding up the pieces.
        if (head.at(next - 1).isHighSurrogate())
            continue;
        if (QFile::encodeName(head.left(next)).size() > left)
            break;
        kept = next;
    }
    return head.left(kept) + tail;
}
} // namespace

QString notEnoughContentNotice() { return QStringLiteral("请您多说一些会议内容，再使用AI总结"); }

QString failureNotice() { return QStringLiteral("获取总结失败，请重新操作"); }

bool hasRealText(const QString& summary)
{
    return !summary.isEmpty() && summary != notEnoughContentNotice() && summary != failureNotice();
}

QString safeSubject(const QString& subject)
{
    QString out;
    out.reserve(subject.size());
    for (const uint c : subject.toUcs4()) {
        // Direction overrides and invisible marks would make the name read
        // otherwise than it is.
        if (QChar::category(c) == QChar::Other_Format)
            continue;
        if (c == '/' || c == '\\' || QChar::category(c) == QChar::Other_Control)
            out += QLatin1Char('_');
        else
            out += QString::fromUcs4(&c, 1);
    }
    if (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    return out;
}

QString proposedFileName(const QString& dir, const QString& subject, const QDate& day)
{
    const QString safe = safeSubject(subject);
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    const QDir folder(dir);
    const int limit = OwnFile::nameLimitIn(dir);
    QString name = fittedName(safe, QStringLiteral("_AI总结%1.txt").arg(date), limit);
    for (int n = 2; folder.exists(name); ++n)
        name = fittedName(safe, QStringLiteral("_AI总结%1(%2).txt").arg(date).arg(n), limit);
    return name;
}

OwnFile::SaveResult writeSummaryFile(const QString& path, const QString& text)
{
    return OwnFile::saveWhole(path, (text + QLatin1Char('\n')).toUtf8());
}

QString askSavePath(QWidget* window, const QString& dir, const QString& name)
{
    QFileDialog dialog(window, QObject::tr("保存文件"), QDir(dir).filePath(name),
                       QObject::tr("文本文件 (*.txt);;所有文件 (*.*)"));
    dialog.setObjectName(QStringLiteral("aiSummarySaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The desktop's own save dialog where there is one (Qt's otherwise).
    dialog.selectFile(name);
    FileDialogs::setUp(&dialog);
    if (ModalRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        qInfo() << "用户取消了选择";
        return QString();
    }
    const QString path = dialog.selectedFiles().constFirst();
    qInfo() << "选择的保存路径: " << path;
    return path;
}

void copy()
{
    const QString& summary = CGlobalSubtitleData::qstrAISummary;
    if (summary.isEmpty()) {
        roomToast(QStringLiteral("总结内容为空"));
        return;
    }
    QApplication::clipboard()->setText(summary);
    roomToast(QObject::tr("复制成功"));
}

void save(QWidget* window, const SavePathAsker& ask)
{
    const QString summary = CGlobalSubtitleData::qstrAISummary;
    if (summary.isEmpty()) {
        roomToast(QStringLiteral("总结内容为空"));
        return;
    }
    CGlobal& global = CGlobal::Instance();
    const QString store = global.GetStoreDirectory();
    if (freeMiBFor(store) < global.GetMinFreeSpaceMB()) {
        roomToast(QObject::tr("存储空间已满，请删除其他文件后再试"));
        return;
    }
    const QString dir = store + QStringLiteral("/chat/");
    if (!QDir().mkpath(dir))
        qWarning() << "[APP]AI summary: cannot create the chat folder" << dir;
    const QString subject = QString::fromStdString(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme());
    const QString path = ask(window, dir, proposedFileName(dir, subject, QDate::currentDate()));
    if (path.isEmpty())
        return;
    const OwnFile::SaveResult saved = writeSummaryFile(path, summary);
    if (!saved.ok) {
        qWarning().noquote() << "Error: Open file failed!  " + path << saved.why;
        roomToast(saved.diskFull ? QObject::tr("存储空间已满，请删除其他文件后再试")
                                 : QObject::tr("保存失败，请重新选择保存位置"));
        return;
    }
    roomToast(QObject::tr("保存成功"));
}

bool summariseAgain(QObject* owner)
{
    if (CGlobalSubtitleData::qstrAISummary.isEmpty())
        return false;
    CGlobalSubtitleData::qstrAISummary.clear();
    emit QGlobalData::Instance().sigAISummaryAgain();
    QTimer::singleShot(kAskAgainMs, owner, [] { CZelSignalHelper::GetInstance()->UpdateGetAISummary(); });
    return true;
}

} // namespace AISummary
