// The names the rename dialog takes: the attendee's or group's name as the
// meeting sends it and what the user then puts in the field, with any length
// limit. First byte: the limit (signed); then the name up to a line feed,
// then the new text. The field never holds a character outside the Basic
// Multilingual Plane nor more than the limit, OK is on exactly for a
// non-empty field, and an answer carries the field's text trimmed.
#include "FuzzSupport.h"

#include "Common/Toast.h"
#include "HubToasts.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "QGlobalDataSignals.h"

#include <QLineEdit>
#include <QPushButton>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    return 0;
}

namespace {
void checkField(const MeetingModifyNameDlg& dlg, int limit)
{
    const QString text = dlg.edit()->text();
    for (const QChar c : text)
        FUZZ_CHECK(!c.isSurrogate());
    if (limit > 0)
        FUZZ_CHECK(text.size() <= limit);
    FUZZ_CHECK(dlg.acceptButton()->isEnabled() == !text.isEmpty());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const int limit = static_cast<int8_t>(in.byte());
    const QString name = QString::fromUtf8(in.until('\n'));
    const QString typed = QString::fromUtf8(in.rest());
    int answers = 0;
    int result = -1;
    QString answered;
    auto* dlg = new MeetingModifyNameDlg(
        nullptr,
        [&](int r, QString& text) {
            ++answers;
            result = r;
            answered = text;
        },
        name, limit);
    checkField(*dlg, limit);
    dlg->edit()->setText(typed);
    checkField(*dlg, limit);
    const QString field = dlg->edit()->text();
    dlg->accept();
    if (field.trimmed().isEmpty()) {
        FUZZ_CHECK(answers == 0);
        dlg->reject();
        FUZZ_CHECK(answers == 1 && result == 0 && answered == field);
    } else {
        FUZZ_CHECK(answers == 1 && result == 1 && answered == field.trimmed());
        dlg->reject();
        FUZZ_CHECK(answers == 1);
    }
    delete dlg;
    // The blank name's toast goes, as its time would take it.
    const QVector<Toast*> toasts = g_vecToast;
    for (Toast* p : toasts)
        emit QGlobalDataSignals::Instance().sigToastRemove(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
