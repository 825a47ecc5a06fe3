// The share code a user types or pastes for a large-screen terminal: only
// six ASCII letters or digits pass, and the field's own check agrees with
// the page's at every length.
#include "FuzzSupport.h"

#include "MainUI/ShareCode.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace {

bool asciiLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QString text = QString::fromUtf8(in.rest());
    bool allAllowed = true;
    for (const QChar c : text)
        allAllowed = allAllowed && asciiLetterOrDigit(c);
    const bool complete = ShareCode::isComplete(text);
    FUZZ_CHECK(complete == (allAllowed && text.size() == ShareCode::kLength));

    QRegExpValidator field(QRegExp(ShareCode::fieldPattern(), Qt::CaseSensitive));
    QString typed = text;
    int pos = 0;
    const QValidator::State state = field.validate(typed, pos);
    FUZZ_CHECK((state == QValidator::Acceptable) == complete);
    // What the field lets the user keep typing is the start of a code.
    if (state == QValidator::Intermediate)
        FUZZ_CHECK(allAllowed && text.size() < ShareCode::kLength);
    return 0;
}
