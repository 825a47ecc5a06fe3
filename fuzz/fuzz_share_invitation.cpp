// The invitation fields the dialog shows (inviter, link, number, password,
// subject, recurrence, times as the library or the meeting gives them), in
// both forms of the text, and the link made a target only when it is one.
// Input: a flags byte (bit 0 the in-meeting form, bit 1 copy the text), then
// the fields, each up to a zero byte.
#include "FuzzSupport.h"

#include "Common/Toast.h"
#include "MainUI/MainUIMeetingShareDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QUrl>

namespace {

struct Fields {
    QString invitation, link, number, password, theme, cycle, start, end;
};

void fill(MainUIMeetingShareDlg& dlg, const Fields& f, bool inMeeting)
{
    dlg.SetStyleSheetFile(inMeeting ? QStringLiteral(":/qss/mainuimeetingsharedlg-meeting.qss")
                                    : QStringLiteral(":/qss/mainuimeetingsharedlg2.qss"),
                          inMeeting);
    dlg.SetInvitation(f.invitation);
    dlg.SetMeetingUrl(f.link, QStringLiteral("#2B2F37"));
    dlg.SetMeetingNumber(f.number);
    dlg.SetMeetingPassword(f.password);
    dlg.SetMeetingTheme(f.theme);
    dlg.SetMeeingCycle(f.cycle);
    dlg.SetMeetingStartTime(f.start);
    dlg.SetMeetingEndTime(f.end);
    dlg.InitDlg();
}

// The markup of a text: its tags, with what is between them left out.
QStringList tags(const QString& html)
{
    QStringList out;
    int from = 0;
    while ((from = html.indexOf(QLatin1Char('<'), from)) >= 0) {
        const int to = html.indexOf(QLatin1Char('>'), from);
        if (to < 0) {
            out << html.mid(from);
            break;
        }
        QString tag = html.mid(from, to - from + 1);
        // The target of a link is the one tag part made of a field.
        const int href = tag.indexOf(QLatin1String(" href='"));
        if (href >= 0)
            tag = tag.left(href) + QLatin1String(" href=''>");
        out << tag;
        from = to + 1;
    }
    return out;
}

QString hrefOf(const QString& html)
{
    const int at = html.indexOf(QLatin1String(" href='"));
    if (at < 0)
        return QString();
    const int from = at + 7;
    return html.mid(from, html.indexOf(QLatin1Char('\''), from) - from);
}

void dropToasts()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Toast*>(w))
            delete w;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t flags = in.byte();
    const bool inMeeting = flags & 1;
    Fields f;
    for (QString* s : {&f.invitation, &f.link, &f.number, &f.password, &f.theme, &f.cycle, &f.start, &f.end})
        *s = QString::fromUtf8(in.until('\0'));

    const bool openable = MainUIMeetingShareDlg::isOpenableLink(f.link);
    if (openable) {
        const QUrl url(f.link, QUrl::StrictMode);
        FUZZ_CHECK(!url.host().isEmpty());
        FUZZ_CHECK(url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
                   url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
    }

    // The same text with harmless fields: the markup to expect.
    Fields plain;
    plain.link = openable ? QStringLiteral("https://example.invalid/j") : QStringLiteral("x");
    plain.cycle = f.cycle.isEmpty() ? QString() : QStringLiteral("x");
    QString baselineLog;
    QString baseline;
    {
        MainUIMeetingShareDlg dlg;
        FuzzSupport::startCapture();
        fill(dlg, Fields{f.invitation, f.link, f.number, QString(), f.theme, f.cycle, f.start, f.end}, inMeeting);
        baselineLog = FuzzSupport::stopCapture();
        fill(dlg, plain, inMeeting);
        baseline = dlg.invitationText();
    }

    MainUIMeetingShareDlg dlg;
    FuzzSupport::startCapture();
    fill(dlg, f, inMeeting);
    const QString log = FuzzSupport::stopCapture();
    const QString text = dlg.invitationText();

    // Fields add text, never markup; only an http(s) link becomes a target,
    // and the target is one the dialog opens when it is clicked.
    FUZZ_CHECK(tags(text) == tags(baseline));
    const QString href = hrefOf(text);
    FUZZ_CHECK(href.isEmpty() != openable);
    if (openable) {
        FUZZ_CHECK(!href.contains(QLatin1Char('<')) && !href.contains(QLatin1Char('>')) &&
                   !href.contains(QLatin1Char('"')));
        QString target = href;
        target.replace(QLatin1String("&#39;"), QLatin1String("'")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        target.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        target.replace(QLatin1String("&amp;"), QLatin1String("&"));
        FUZZ_CHECK(MainUIMeetingShareDlg::isOpenableLink(target));
    }

    // A password never shows in the log unless the rest of it shows it anyway.
    if (FuzzSupport::traceableSecret(f.password, baselineLog))
        FUZZ_CHECK(!log.contains(f.password));

    if (flags & 2) {
        dlg.on_pbCopyMeetingInfo_clicked();
        const QString copied = QApplication::clipboard()->text();
        // Plain text: markup only where a field wrote it.
        bool written = false;
        for (const QString* s : {&f.invitation, &f.link, &f.number, &f.password, &f.theme, &f.cycle, &f.start, &f.end})
            written = written || s->contains(QLatin1String("<p"));
        FUZZ_CHECK(!copied.contains(QLatin1String("<p")) || written);
        dropToasts();
    }
    return 0;
}
