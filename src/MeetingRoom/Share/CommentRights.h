#pragma once
// The sharer's annotation rights as the meeting library broadcasts them to
// the share's windows (SDKSignal::sigUpdateCommentRights4Windows): a JSON
// object whose "current_edit_control" says who may annotate.

#include <QString>

#include <optional>

namespace CommentRights {

enum EditControl { Nobody = 0, Everybody = 2 };

// The edit control the rights name: 0 or 2. None (with a log line) for text
// that is no JSON object, without "current_edit_control", with a value that
// is no whole number or another number (1 and the rest leave the setting).
std::optional<int> editControlOf(const QString& json);

} // namespace CommentRights
