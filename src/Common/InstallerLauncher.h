#pragma once
// Hands a downloaded upgrade package to the desktop, which opens it with the
// system's package installer. Tests install a hook that records the request
// instead.

#include <QString>

#include <functional>

namespace InstallerLauncher {

// Answers whether the opener was started for the path.
using Hook = std::function<bool(const QString& path)>;

// Replaces the launch; an empty hook restores it.
void setHook(Hook hook);
// The opener's command line as logged.
QString describe(const QString& path);
// Whether a version offered by the server is plain enough to name the
// package file: letters, digits and "._+-", at most 64, no "..", nothing
// after the last character (a trailing line break included).
bool isPlainVersion(const QString& version);
// Whether the file's SHA-256 is the published digest (hex, either case).
// False for an empty or malformed digest and a file that cannot be read.
bool sha256Matches(const QString& path, const QString& digestHex);
// Starts the desktop's opener, detached, with the path as its one argument
// (no shell). True when it was started.
bool open(const QString& path);

} // namespace InstallerLauncher
