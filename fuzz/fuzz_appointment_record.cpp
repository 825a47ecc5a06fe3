// The planned meetings the library hands over, read one after the other by
// the scheduling form to change them (the main window keeps one form for
// every change): subject and password of any bytes, times of any value,
// settings of any value, or no record at all; then the form sent back as it
// was filled. Input: up to three records, each a flags byte (bit 0 no
// record, bit 1 raw times), the id (4 bytes), the times (raw: two 8-byte
// numbers; else 4 bytes of minutes from a fixed day and 2 bytes of
// duration), eight setting bytes (signed), then the subject and the
// password, each up to a zero byte.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "Common/Toast.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "ZelMeetingTypes.h"
#include "ZelSim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace {

constexpr int64_t kBaseMs = 1924992000000LL; // New Year's Day 2031 (UTC)
const QString kUpdate = QStringLiteral("CZelSignalHelper::UpdateMeetingAppointment");

template <typename T> T take(FuzzSupport::Input& in)
{
    const QByteArray b = in.bytes(sizeof(T));
    T v{};
    std::memcpy(&v, b.constData(), size_t(b.size()));
    return v;
}

// The minute the form shows for a time, read back as the form reads it when
// sent; null when the time is outside the years the form can show.
QDateTime shownMinute(int64_t ms)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    if (!t.isValid() || t.date().year() < 1970 || t.date().year() > 9999)
        return QDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

QDateTime readBack(const QLineEdit* date, const QLineEdit* time)
{
    return QDateTime::fromString(date->text() + QLatin1Char(' ') + time->text(), QStringLiteral("yyyy年M月d日 hh:mm"));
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
    installAppWindows();
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(16);
    FuzzHub::stopWorkerAtExit();
    return 0;
}

namespace {

// The form every input starts from: one shown meeting with every switch off.
AppointmentInfoAll neutral()
{
    AppointmentInfoAll a;
    a.title = "周会";
    a.start_time = kBaseMs;
    a.end_time = kBaseMs + 3600000;
    a.detail.share_right = 1;
    a.detail.random_number = 1;
    return a;
}

void checkFilled(MainUiMeetingAppointMeeting& page, int id, const AppointmentInfoAll& a)
{
    const AppointmentInfoV2& d = a.detail;
    FUZZ_CHECK(page.modifyId() == id);
    FUZZ_CHECK(page.backButton()->isVisibleTo(&page));
    // Every field as stored: the subject on one line, the password whatever
    // the rule for new ones, each setting in its range.
    QString subject = QString::fromStdString(a.title);
    subject.remove(QLatin1Char('\n'));
    FUZZ_CHECK(page.titleEdit()->text() == subject);
    const QString password = QString::fromStdString(a.password);
    FUZZ_CHECK(page.passwordEdit()->text() == password);
    FUZZ_CHECK(page.passwordCheck()->isChecked() == !password.isEmpty());
    FUZZ_CHECK(page.passwordEdit()->isEnabled() == !password.isEmpty());
    FUZZ_CHECK(page.muteCombo()->currentIndex() == qBound(0, d.mute_mode, 2));
    FUZZ_CHECK(page.numberCombo()->currentIndex() == (d.random_number == 1 ? 0 : 1));
    FUZZ_CHECK(!page.numberCombo()->isEnabled());
    FUZZ_CHECK(page.earlyCheck()->isEnabled() == (d.random_number == 1));
    FUZZ_CHECK(page.scopeCombo()->currentIndex() == (d.join_scope == 1 ? 1 : 0));
    FUZZ_CHECK(page.shareCombo()->currentIndex() == (d.share_right == 0 ? 0 : 1));
    FUZZ_CHECK(page.videoCheck()->isChecked() == (d.camera_on_join == 2));
    FUZZ_CHECK(page.earlyCheck()->isChecked() == (d.join_before_start == 1));
    FUZZ_CHECK(page.forbidCheck()->isChecked() == (d.screenshot_ban == 1));
    // No screenshots goes with the watermark, whatever the form showed before.
    FUZZ_CHECK(page.watermarkCheck()->isChecked() == (d.watermark == 1 || d.screenshot_ban == 1));
    FUZZ_CHECK(page.watermarkCheck()->isEnabled() == (d.screenshot_ban != 1));
    // The times read back to the minute they were stored at.
    const QDateTime start = shownMinute(a.start_time);
    if (start.isValid())
        FUZZ_CHECK(readBack(page.fromDateEdit(), page.fromTimeEdit()) == start);
    const QDateTime end = shownMinute(a.end_time);
    if (end.isValid())
        FUZZ_CHECK(readBack(page.endDateEdit(), page.endTimeEdit()) == end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MainUiMeetingAppointMeeting* page = new MainUiMeetingAppointMeeting;
    AppointmentInfoAll start = neutral();
    page->setAppointModify(1, &start);
    checkFilled(*page, 1, start);

    FuzzSupport::Input in(data, size);
    int id = 1;
    for (int n = 0; n < 3 && (n == 0 || !in.atEnd()); ++n) {
        const uint8_t flags = in.byte();
        id = take<int32_t>(in);
        AppointmentInfoAll a;
        a.appointment_id = id;
        if (flags & 2) {
            a.start_time = take<int64_t>(in);
            a.end_time = take<int64_t>(in);
        } else {
            a.start_time = kBaseMs + int64_t(take<int32_t>(in)) * 60000;
            a.end_time = a.start_time + int64_t(take<uint16_t>(in)) * 60000;
        }
        AppointmentInfoV2& d = a.detail;
        for (int32_t* setting : {&d.mute_mode, &d.join_scope, &d.camera_on_join, &d.watermark, &d.share_right,
                                 &d.join_before_start, &d.screenshot_ban, &d.random_number})
            *setting = take<int8_t>(in);
        a.title = in.until('\0').toStdString();
        a.password = in.until('\0').toStdString();
        if (flags & 1) {
            page->setAppointModify(id, nullptr);
            FUZZ_CHECK(page->modifyId() == id);
            continue;
        }
        page->setAppointModify(id, &a);
        checkFilled(*page, id, a);
    }

    // Sent back as filled: the library is asked with what the form shows.
    ZelSim::clearJournal();
    page->okButton()->click();
    if (ZelSim::callCount(kUpdate) > 0) {
        const QVariantList args = ZelSim::lastCall(kUpdate).args;
        FUZZ_CHECK(args.value(0).toInt() == id && id != -1);
        FUZZ_CHECK(args.value(1).toString() == page->titleEdit()->text());
        FUZZ_CHECK(!page->titleEdit()->text().trimmed().isEmpty());
    }
    dropToasts();
    return 0;
}
