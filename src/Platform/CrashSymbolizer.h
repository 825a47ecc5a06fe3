#pragma once
// Makes a crash text readable once the crashed process is gone. The crash
// handler writes raw frame addresses ("#0 0x...") and the file mappings of
// the process ("Modules:", lines of /proc/self/maps); here each frame becomes
// module + offset, function and source line (addr2line, one run per module),
// and mangled names anywhere in the text are demangled. Whatever cannot be
// looked up stays as the handler wrote it: a crash text is never lost to this.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class CrashSymbolizer {
public:
    // How long one addr2line run may take, and all runs for one text.
    static constexpr int kToolTimeoutMs = 20000;
    static constexpr int kTotalTimeoutMs = 60000;

    static QString readable(const QString& rawText);

    // Every mangled C++ name ("_Z...") of the text in its readable form.
    static QString demangleNames(const QString& text);

    // The lookup tool; empty: "addr2line" on the search path. Tests point it
    // at a missing file.
    static void setToolPath(const QString& path);

    // A function and where in the source, as the tool tells it.
    struct Place {
        QString function;
        QString location;
    };
    // The tool's answer ("-a -f -i"): a "0x..." line per address, then
    // function and place line pairs, the innermost first when inlined.
    static QHash<quint64, QVector<Place>> parseToolOutput(const QString& output);

    // The tool's output for the addresses ("0x..." each) of one module;
    // nothing when it failed. Replaces the run of the tool (fuzzing); an
    // empty function restores it.
    using LookUp = std::function<std::optional<QString>(const QString& module, const QStringList& addresses)>;
    static void setLookUp(LookUp lookUp);
};
