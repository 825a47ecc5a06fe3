// Meeting subjects as the service may send them, made into the file name
// proposed for an AI summary: a name the file system takes (at most 255
// bytes, no "/", no control or format characters, no leading dot, whole
// characters only), ending as the summary's names do.
//
// Input: the subject, as UTF-8.
#include "FuzzSupport.h"

#include "MeetingRoom/Subtitles/AISummaryCommands.h"

#include <QFile>

namespace {
QTemporaryDir* g_folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    g_folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString subject = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QString name = AISummary::proposedFileName(g_folder->path(), subject, QDate(2026, 12, 17));
    const QByteArray onDisk = QFile::encodeName(name);
    FUZZ_CHECK(onDisk.size() <= 255);
    FUZZ_CHECK(name.endsWith(QStringLiteral("_AI总结20261217.txt")));
    FUZZ_CHECK(!name.startsWith(QLatin1Char('.')));
    FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
    FUZZ_CHECK(QString::fromUtf8(name.toUtf8()) == name);   // no half of a pair
    for (const uint c : name.toUcs4()) {
        FUZZ_CHECK(QChar::category(c) != QChar::Other_Format);
        FUZZ_CHECK(QChar::category(c) != QChar::Other_Control);
    }
    // The subject's part is the safe subject's start.
    const QString kept = name.left(name.size() - int(qstrlen("_AI20261217.txt")) - 2);
    FUZZ_CHECK(AISummary::safeSubject(subject).startsWith(kept));
    return 0;
}
