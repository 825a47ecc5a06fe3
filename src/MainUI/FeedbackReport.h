#pragma once
// Sends a problem report (ticked categories and the user's text) to the
// library's report service and, once accepted, has the logs zipped and
// uploaded under the archive name the service gave. Tells the user with a
// toast in every case. Shared by the settings' feedback page and the
// post-meeting form.

#include <QString>

namespace FeedbackReport {

enum class Result {
    Empty,      // nothing chosen or typed: nothing sent
    Accepted,
    Refused,    // the form keeps its input for another try
};

Result submit(const QString& issues, const QString& content);

} // namespace FeedbackReport
