#pragma once
// The folder the single-instance socket lives in: the user's own runtime
// folder, where no other user can create, replace or reach a file.

#include <QString>

namespace RuntimeFolder {

struct Choice {
    QString path;      // empty when refused
    QString refusal;   // why no folder can be used
};

// Why the folder at path may not hold the channel: "it is a link", "it is
// not a folder", "it belongs to another user (uid N)" or "others may enter
// it (mode NNN)"; empty when it is a real folder of this user that only this
// user can reach.
QString refusalOf(const QString& path);

// runtimeDir ($XDG_RUNTIME_DIR) when it is set, absolute and fit; else
// fallback, created 0700 when missing and then checked the same way.
Choice choose(const QString& runtimeDir, const QString& fallback);

// The same for this process: $XDG_RUNTIME_DIR, else /tmp/qzelmeeting-<uid>.
Choice forThisUser();

} // namespace RuntimeFolder
