#pragma once
// The feedback-issues JSON the service configures: an array of
// {"type", "name", "list"} objects. Type 0 are the settings page's
// categories, 1 audio and video, 2 shared content of the post-meeting form.
// Texts are plain (shown as they are, markup included) and cut for their
// cells; what cannot be used is logged and skipped.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace FeedbackIssues {

// Categories a list shows at most; the rest are dropped (logged).
constexpr int kMaxCategories = 100;
// Longer category texts keep this many characters and "..".
constexpr int kCategoryChars = 9;
// Longer group names keep this many characters and "..".
constexpr int kGroupNameChars = 8;

// The text cut to at most n characters followed by "..", never inside a
// surrogate pair.
QString cut(const QString& text, int n);

// The categories of every object of that type, in order. Unset (the list
// keeps what it shows) for an empty text, a text that is no JSON or no
// array; each is logged, but for the empty text.
std::optional<QStringList> categories(const QByteArray& json, int type);

// The group names by type (1 and 2 only), later objects winning. Unset for
// an empty text, no JSON or no array (logged).
std::optional<QMap<int, QString>> groupNames(const QByteArray& json);

} // namespace FeedbackIssues
