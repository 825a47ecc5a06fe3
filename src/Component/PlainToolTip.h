#pragma once
// A tooltip renders its text as rich text when it looks like markup. A text
// from elsewhere (another program's window title, a device's name) is shown
// as it is, never as markup.

#include <QString>

namespace PlainToolTip {

inline QString of(const QString& text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace PlainToolTip
