// Check-in in a joined room through the stand-in: a host launches it from
// the more menu and is checked in at once, attendees get the reminder and
// the tag and check in, the dialog lists who checked in and ends the
// check-in after a confirmation, the end is announced by role. Bad texts of
// the library are logged and change nothing.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"
#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTimeTag.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "ThreadAppLog.h"
#include "ToastProbe.h"
#include "WindowChecks.h"

#include <QDir>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextLayout>

using namespace ControllerTest;
using ToastProbe::toastShows;

namespace {
QString rectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
const char kOwnRoom[] = "400000001";     // the "owner" account hosts
const char kOtherRoom[] = "100000001";   // 赵主持 (u10009) hosts, the local user attends

MeetingRoomCheckInDialog* dialog() { return MeetingRoomCheckInDialog::s_pInst; }
MeetingRoomCheckInList* list() { return dialog() ? dialog()->list() : nullptr; }
QString title() { return dialog() ? dialog()->titleLabel()->text() : QString(); }
MeetingRoomScreenTag* tag() { return room() ? room()->GetScreenTagPtr() : nullptr; }

QStringList uuids()
{
    QStringList out;
    for (int i = 0; list() && i < list()->count(); ++i)
        out << list()->itemAt(i)->qstrUuid;
    return out;
}

// What the reminder asks an attendee who has not checked in.
const char kReminder[] = "会议主持人发起签到流程，请点击下方按钮完成签到";

// The one non-modal prompt when it shows the text.
DlgLumoMsgBox* promptWith(const QString& text)
{
    DlgLumoMsgBox* box = DlgLumoMsgBox::NonblockTip();
    return box && box->isVisible() && box->messageText() == text ? box : nullptr;
}

void emitText(void (SDKSignal::*signal)(QString), const QString& text)
{
    ZelSim::emitSignal([signal, text](SDKSignal* s) { emit(s->*signal)(text); });
    QVERIFY(ZelSim::settle());
}

// The program's log file while it lives, written by the program's own handler.
class LogFile {
public:
    LogFile()
    {
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
    }
    ~LogFile()
    {
        ThreadAppLog::UninstallLogHandle();
        ThreadAppLog::Release();
    }
    QString text() const
    {
        ThreadAppLog::Flush();
        const QString folder = ThreadAppLog::LogFolder();
        QByteArray all;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files)) {
            QFile f(folder + QLatin1Char('/') + name);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return QString::fromUtf8(all);
    }
};

// The characters of the last line of a word-wrapped label as it lays its
// text out at its width.
int lastLineLength(const QLabel* label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int last = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        last = line.textLength();
    }
    layout.endLayout();
    return last;
}

// Where each painted row put its parts, taken after every paint of the list:
// a later paint must not hide what an earlier one showed.
class PaintedRows : public QObject {
public:
    struct Row {
        QRect row, icon, name, time;
        QString shownName, timeText;
    };
    explicit PaintedRows(MeetingRoomCheckInList* list) : m_list(list) { list->installEventFilter(this); }
    QList<QList<Row>> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(this, [this] { take(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void take()
    {
        QList<Row> rows;
        for (int i = 0; m_list && i < m_list->count(); ++i) {
            const tagCheckInItem* item = m_list->itemAt(i);
            if (!item->rectItem.isEmpty())
                rows << Row{item->rectItem, item->rectIcon, item->rectName, item->rectTime,
                            m_list->displayName(item->qstrNick), item->qstrTime};
        }
        paints << rows;
    }
    QPointer<MeetingRoomCheckInList> m_list;
};
} // namespace

class TstCheckIn : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    // What the modal boxes said, answered by m_answer, and the characters
    // on the last line of each message as shown.
    QList<int> m_lastLines;
    // What the modal boxes said, answered by m_answer.
    QStringList m_modalTexts;
    int m_answer = 1;

    [[nodiscard]] bool join(bool host)
    {
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.number = host ? kOwnRoom : kOtherRoom;
        if (!m_room.join(how))
            return false;
        // The join starts afresh without one: the modal boxes answer here.
        // The user presses OK (m_answer 1) or the other button.
        ModalRunner::setAnswerer([this](QDialog* d) {
            auto* box = qobject_cast<DlgLumoMsgBox*>(d);
            if (!box)
                return 0;
            m_modalTexts << box->messageText();
            box->show();
            m_lastLines << lastLineLength(box->messageLabel());
            auto* cancel = box->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"));
            QPushButton* button = m_answer == 1 || !cancel || !cancel->isVisible() ? box->okButton() : cancel;
            QTest::mouseClick(button, Qt::LeftButton);
            return box->result();
        });
        if (host)
            ZelSim::joinAttendee("u20001", "李四", 3, 1, true, false);
        ZelSim::joinAttendee("u20003", "王五", 3, 1, false, false);
        return ZelSim::settle() && QTest::qWaitFor([this] { return m_room.record("u20003") != nullptr; }, 60000)
               && dialog() != nullptr;
    }

    // The host's more menu: its check-in row, pressed.
    void pressCheckInRow()
    {
        ToolBarMoreWidget* more = room()->GetToolBarMorePtr();
        more->hide();
        m_room.toolbar()->button(QStringLiteral("toolButtonMore"))->click();
        QTRY_VERIFY(more->isVisible());
        ToolbarMoreButton* row = more->item("toolButtonCheckIn");
        QVERIFY(row && !row->isHidden());
        QTest::mouseClick(row, Qt::LeftButton);
    }

    void launchAsHost()
    {
        pressCheckInRow();
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(uuids(), QStringList{QString::fromStdString(m_room.local()->GetUserID())});
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
    }
    void init()
    {
        m_modalTexts.clear();
        m_lastLines.clear();
        m_answer = 1;
    }
    void cleanup()
    {
        DlgLumoMsgBox::EdnDlgCheckInTip();
        QVERIFY(m_room.close());
        clearToasts();
    }
    void cleanupTestCase()
    {
        ModalRunner::clearAnswerer();
        m_run.end();
    }

    void hostLaunchesAndIsCheckedInAtOnce()
    {
        QVERIFY(join(true));
        launchAsHost();
        QVERIFY(dialog()->isVisible());
        QCOMPARE(title(), QStringLiteral("签到 (1人)"));
        QTRY_VERIFY(toastShows(QStringLiteral("您已自动签到")));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::LaunchCheckIn")), 1);
        QTRY_VERIFY(tag()->isVisible());
        QCOMPARE(MeetingRoomScreenTag::text(), QStringLiteral("签到进行中（您已签到）"));
        tag()->repaint();
        QTRY_COMPARE(tag()->width(), MeetingRoomScreenTag::kWidthSignedIn);
        QVERIFY(!promptWith(QString::fromUtf8(kReminder)));
    }

    // While the user shares his screen the room's tags float over it as
    // windows of their own, each listed by the window manager under a
    // title that says what it shows.
    void tagsOverTheSharedScreenAreTitledByWhatTheyShow_data()
    {
        QTest::addColumn<bool>("checkInTag");
        QTest::addColumn<QString>("title");
        QTest::newRow("check-in tag") << true << QStringLiteral("签到进行中");
        QTest::newRow("time tag") << false << QStringLiteral("会议时长");
    }
    void tagsOverTheSharedScreenAreTitledByWhatTheyShow()
    {
        QFETCH(bool, checkInTag);
        QFETCH(QString, title);
        QVERIFY(join(true));
        launchAsHost();
        QTRY_VERIFY(tag()->isVisible());
        QWidget* shown = checkInTag ? static_cast<QWidget*>(tag()) : room()->GetScreenTimeTagPtr();
        QVERIFY(SharePickerDriver::choose(room()->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(shown->isWindow());
        QCOMPARE(shown->windowTitle(), title);
        room()->share_slotToolbarClickShareScreen(false, true);
        QVERIFY(ZelSim::settle());
    }

    // A row's time keeps off the window's right edge as far as its icon
    // keeps off the left edge.
    void timeKeepsOffTheRightEdge()
    {
        QVERIFY(join(true));
        launchAsHost();
        QTRY_VERIFY(dialog()->isVisible());
        QTRY_COMPARE(list()->count(), 1);
        const QImage shown = dialog()->grab().toImage();
        const QRect band(list()->mapTo(dialog(), list()->itemAt(0)->rectItem.topLeft()),
                         list()->itemAt(0)->rectItem.size());
        QVERIFY(!band.isEmpty());
        // A text or icon pixel: unlike the ground above it in its column.
        const auto painted = [&](int x) {
            const QColor ground = shown.pixelColor(x, band.top() + 2);
            for (int y = band.top() + 3; y < band.bottom() - 2; ++y) {
                const QColor c = shown.pixelColor(x, y);
                if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 60)
                    return true;
            }
            return false;
        };
        const int width = dialog()->width();
        int left = 0;
        while (left < width && !painted(left))
            ++left;
        int right = width - 1;
        while (right > left && !painted(right))
            --right;
        QVERIFY(right > left);
        QVERIFY2(width - 1 - right >= left,
                 qPrintable(QStringLiteral("the time \"%1\" ends %2 px from the right edge, the icon starts %3 px "
                                           "from the left")
                                .arg(list()->itemAt(0)->qstrTime)
                                .arg(width - 1 - right)
                                .arg(left)));
    }

    // Opened by the host with rows listed while it was hidden (its first
    // paint holds them): each row's icon, name and time lie side by side
    // inside the row and the window, each text as wide as its place.
    void rowPartsLieSideBySide()
    {
        QVERIFY(join(true));
        const QString local = QString::fromStdString(m_room.local()->GetUserID());
        emitText(&SDKSignal::sigSignInListBroadcast,
                 QStringLiteral(R"({"creator_uuid":"%1","sign_list":[)"
                                R"({"uuid":"%1","nick":"主持人","device_type":5,"time":1765700000000},)"
                                R"({"uuid":"u20001","nick":"李四","contact":"13800138000","device_type":2,"time":1765700060000},)"
                                R"({"uuid":"u20003","nick":"王五","device_type":1,"time":1765700120000}]})")
                     .arg(local));
        QCOMPARE(list()->count(), 3);
        QVERIFY(!dialog()->isVisible());
        PaintedRows painted(list());
        pressCheckInRow();
        QTRY_VERIFY(dialog()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog(), TestWaits::kHangMs));
        QTRY_VERIFY(!painted.paints.isEmpty() && painted.paints.last().size() == 3);
        const QFontMetrics fm(MakeDefaultFont(14));
        const QRect window = dialog()->rect();
        const int kMargin = 8;
        for (const QList<PaintedRows::Row>& paint : qAsConst(painted.paints)) {
            for (const PaintedRows::Row& r : paint) {
                const QString what = QStringLiteral("row %1: icon %2, name %3, time %4 (%5)")
                                         .arg(r.shownName)
                                         .arg(rectText(r.icon), rectText(r.name), rectText(r.time))
                                         .arg(r.timeText);
                const QRect parts[] = {r.icon, r.name, r.time};
                for (const QRect& part : parts) {
                    QVERIFY2(!part.isEmpty(), qPrintable(what));
                    QVERIFY2(r.row.adjusted(kMargin, 0, -kMargin, 0).contains(part), qPrintable(what));
                    const QRect shown(list()->mapTo(dialog(), part.topLeft()), part.size());
                    QVERIFY2(window.adjusted(kMargin, 0, -kMargin, 0).contains(shown), qPrintable(what));
                }
                QVERIFY2(r.icon.right() < r.name.left() && r.name.right() < r.time.left(), qPrintable(what));
                QVERIFY2(fm.horizontalAdvance(r.shownName) <= r.name.width(), qPrintable(what));
                QVERIFY2(fm.horizontalAdvance(r.timeText) <= r.time.width(), qPrintable(what));
            }
        }
    }

    // The dialog shows its close dot, as the other dialogs of its kind do,
    // and the dot closes it.
    void theCloseDotShowsAndCloses()
    {
        QVERIFY(join(true));
        launchAsHost();
        QTRY_VERIFY(dialog()->isVisible());
        auto* dot = dialog()->macTitle()->findChild<QPushButton*>(QStringLiteral("pushButton_close"));
        QVERIFY(dot);
        QTRY_VERIFY(dot->isVisible());
        QVERIFY(dialog()->rect().contains(dot->mapTo(dialog(), dot->rect().center())));
        QVERIFY(!dialog()->macTitle()->findChild<QPushButton*>(QStringLiteral("pushButton_min"))->isVisible());
        QTest::mouseClick(dot, Qt::LeftButton);
        QTRY_VERIFY(!dialog()->isVisible());
    }

    void attendeesCheckInFromTheirDevices()
    {
        QVERIFY(join(true));
        launchAsHost();
        QVERIFY(ZelSim::checkInMember("u20001", 2, "13800138000"));
        QVERIFY(ZelSim::checkInMember("u20003", 1, "", true));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(list()->count(), 3);
        QCOMPARE(title(), QStringLiteral("签到 (3人)"));
        const tagCheckInItem* phone = list()->itemAt(1);
        QCOMPARE(phone->qstrNick, QStringLiteral("李四"));
        QCOMPARE(phone->qstrContact, QStringLiteral("13800138000"));
        QCOMPARE(MeetingRoomCheckInList::iconFor(*phone), MeetingRoomCheckInList::Icon::Phone);
        QVERIFY(!phone->qstrTime.isEmpty());
        QCOMPARE(MeetingRoomCheckInList::iconFor(*list()->itemAt(2)), MeetingRoomCheckInList::Icon::Screen);
        // The whole list again, in the service's order: the same rows.
        QVERIFY(ZelSim::broadcastCheckInList());
        QVERIFY(ZelSim::settle());
        QCOMPARE(list()->count(), 3);
        QCOMPARE(title(), QStringLiteral("签到 (3人)"));
    }

    // An attendee announced twice (a repeated broadcast) is one row, counted once.
    void repeatedAnnouncementKeepsOneRow()
    {
        QVERIFY(join(true));
        launchAsHost();
        const QString text = QStringLiteral(R"({"uuid":"u20001","nick":"李四","device_type":5,"time":1765700000000})");
        emitText(&SDKSignal::sigSignInUpdateBroadcast, text);
        emitText(&SDKSignal::sigSignInUpdateBroadcast, text);
        QCOMPARE(list()->count(), 2);
        QCOMPARE(title(), QStringLiteral("签到 (2人)"));
        // The same attendee's screen-terminal announcement is another kind of row.
        emitText(&SDKSignal::sigSignInUpdateEventBroadcast, text);
        QCOMPARE(list()->count(), 3);
    }

    // A list without rows empties the dialog, and its title says so.
    void emptyListClearsTheCount()
    {
        QVERIFY(join(true));
        launchAsHost();
        emitText(&SDKSignal::sigSignInListBroadcast, QStringLiteral(R"({"sign_list":[]})"));
        QCOMPARE(list()->count(), 0);
        QCOMPARE(title(), QStringLiteral("签到 (0人)"));
    }

    void endingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << 0;
        QTest::newRow("ok") << 1;
    }
    void endingAsksFirst()
    {
        QFETCH(int, answer);
        QVERIFY(join(true));
        launchAsHost();
        m_answer = answer;
        QTest::mouseClick(dialog()->endButton(), Qt::LeftButton);
        QCOMPARE(m_modalTexts, QStringList{QStringLiteral("您确定要结束签到吗?")});
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::FinishCheckIn")), answer);
        if (answer == 0) {
            QVERIFY(dialog()->isVisible());
            QCOMPARE(list()->count(), 1);
            QVERIFY(ZelSim::checkIn().running);
            return;
        }
        QTRY_VERIFY(!dialog()->isVisible());
        QCOMPARE(list()->count(), 0);
        QCOMPARE(title(), QStringLiteral("签到 (0人)"));
        QTRY_COMPARE(m_modalTexts.size(), 2);
        QCOMPARE(m_modalTexts.at(1), QStringLiteral("签到已结束，签到记录您可以在会后导出的会议纪要中查看"));
        // The notice wraps without leaving a character alone on its last line.
        QVERIFY2(m_lastLines.at(1) > 2, qPrintable(QString::number(m_lastLines.at(1))));
        QVERIFY(!tag()->isVisible());
        QVERIFY(QGlobalData::Instance().m_bStartCheckIn);
        QVERIFY(!ZelSim::checkIn().running);
    }

    void attendeeChecksInThroughTheTag_data()
    {
        QTest::addColumn<int>("roleMessage");
        QTest::addColumn<int>("roleNow");
        QTest::newRow("made administrator") << 2068 << 2;
        QTest::newRow("made host") << 2069 << 1;
    }
    void attendeeChecksInThroughTheTag()
    {
        QFETCH(int, roleMessage);
        QFETCH(int, roleNow);
        QVERIFY(join(false));
        QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        const QString reminder = QString::fromUtf8(kReminder);
        QTRY_VERIFY(promptWith(reminder));
        QTRY_VERIFY(tag()->isVisible());
        QCOMPARE(MeetingRoomScreenTag::text(), QStringLiteral("签到进行中（您未签到）"));
        tag()->repaint();
        QCOMPARE(tag()->width(), MeetingRoomScreenTag::kWidthNotSignedIn);
        DlgLumoMsgBox::EdnDlgCheckInTip();
        QTest::mouseClick(tag(), Qt::LeftButton);
        DlgLumoMsgBox* box = promptWith(reminder);
        QVERIFY(box);
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateCheckIn")).args.value(0).toString(),
                 QString::fromStdString(ZelSim::checkIn().code));
        QTRY_COMPARE(MeetingRoomScreenTag::text(), QStringLiteral("签到进行中（您已签到）"));
        tag()->repaint();
        QTRY_COMPARE(tag()->width(), MeetingRoomScreenTag::kWidthSignedIn);
        // The hidden dialog kept up: the host's row, then the own one (its
        // broadcast adds nothing more).
        QCOMPARE(uuids(), (QStringList{"u10009", QString::fromStdString(m_room.local()->GetUserID())}));
        // Checked in, an attendee's click on the tag opens nothing.
        QTest::mouseClick(tag(), Qt::LeftButton);
        QVERIFY(!dialog()->isVisible());
        QVERIFY(!promptWith(reminder));
        // Made administrator or host during the meeting, the user's click
        // opens the check-in list, as for one who joined as host: the role
        // now counts.
        QVERIFY(ZelSim::hostActsOnLocal(roleMessage));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(m_room.local()->GetRole(), roleNow);
        QTRY_VERIFY(tag()->isVisible());
        QTest::mouseClick(tag(), Qt::LeftButton);
        QTRY_VERIFY(dialog()->isVisible());
    }

    // The answer to the local check-in marks the user checked in whatever
    // its record names (the library may name the user differently).
    void theUpdateAnswerChecksTheUserIn_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("another id") << QStringLiteral(R"({"uuid":"m-90001","nick":"小明","time":1765700000000})");
        QTest::newRow("no id") << QStringLiteral(R"({"nick":"小明"})");
    }
    void theUpdateAnswerChecksTheUserIn()
    {
        QFETCH(QString, answer);
        QVERIFY(join(false));
        QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(tag()->isVisible());
        QCOMPARE(MeetingRoomScreenTag::text(), QStringLiteral("签到进行中（您未签到）"));
        DlgLumoMsgBox::EdnDlgCheckInTip();
        emitText(&SDKSignal::sigSignInUpdateResp, answer);
        QCOMPARE(MeetingRoomScreenTag::text(), QStringLiteral("签到进行中（您已签到）"));
        tag()->repaint();
        QTRY_COMPARE(tag()->width(), MeetingRoomScreenTag::kWidthSignedIn);
    }

    void endAnnouncedByRole_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<QString>("finisher");
        QTest::addColumn<int>("finisherRole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("host to an attendee") << false << "u10009" << 1 << "签到已被主持人结束" << false;
        QTest::newRow("administrator to an attendee") << false << "u20001" << 2 << "签到已被管理员结束" << false;
        QTest::newRow("attendee to an attendee") << false << "u20001" << 3 << "签到已被李四结束" << false;
        QTest::newRow("attendee to the host") << true << "u20001" << 3 << "签到已被李四结束" << true;
    }
    void endAnnouncedByRole()
    {
        QFETCH(bool, host);
        QFETCH(QString, finisher);
        QFETCH(int, finisherRole);
        QFETCH(QString, text);
        QFETCH(bool, prompt);
        QVERIFY(join(host));
        if (finisherRole == 2) {
            ZelSim::Message m;
            m.id = 2068;
            m.from = "u10009";
            m.to = finisher.toStdString();
            ZelSim::broadcast(m);
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(QGlobalData::Instance().GetVideoCtrPtrByUserID(finisher.toStdString())->GetRole(), 2);
        }
        if (host)
            launchAsHost();
        else
            QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(tag()->isVisible());
        QVERIFY(ZelSim::finishCheckInBy(finisher.toStdString()));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!tag()->isVisible());
        QCOMPARE(list()->count(), 0);
        QVERIFY(!dialog()->isVisible());
        if (prompt) {
            QTRY_VERIFY(promptWith(text));
            QCOMPARE(promptWith(text)->messageLabel()->textFormat(), Qt::PlainText);
        } else {
            QTRY_VERIFY(toastShows(text));
            QVERIFY(!promptWith(QString::fromUtf8(kReminder)));
        }
        QVERIFY(QGlobalData::Instance().m_strAStartSignInUserID.empty());
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("record")), 0);
    }

    // The one who ended it hears nothing from the broadcast.
    void ownEndIsNotAnnounced()
    {
        QVERIFY(join(true));
        launchAsHost();
        m_answer = 1;
        QTest::mouseClick(dialog()->endButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!tag()->isVisible());
        QVERIFY(!toastShows(QStringLiteral("签到已被主持人结束")));
        QVERIFY(!DlgLumoMsgBox::NonblockTip() || !DlgLumoMsgBox::NonblockTip()->isVisible());
    }

    // Without a check-in dialog the end's record is still released.
    void endWithoutADialogFreesTheRecord()
    {
        QVERIFY(join(false));
        QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        delete dialog();
        QVERIFY(!dialog());
        QVERIFY(ZelSim::finishCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("record")), 0);
        QTRY_VERIFY(!tag()->isVisible());
    }

    // The reminder goes with the check-in it asks for, whoever ended it; a
    // question of something else stays.
    void theReminderGoesWithTheCheckIn_data()
    {
        QTest::addColumn<int>("end");
        QTest::newRow("ended by the host") << 0;
        QTest::newRow("ended without a record") << 1;
        QTest::newRow("ended without a check-in dialog") << 2;
    }
    void theReminderGoesWithTheCheckIn()
    {
        QFETCH(int, end);
        QVERIFY(join(false));
        QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        const QString reminder = QString::fromUtf8(kReminder);
        QTRY_VERIFY(promptWith(reminder));
        if (end == 2)
            delete dialog();
        if (end == 1)
            ZelSim::emitSignal([](SDKSignal* s) { emit s->sigFinishSignInBroadcast(nullptr); });
        else
            QVERIFY(ZelSim::finishCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!promptWith(reminder));

        // Another check-in, its reminder answered; then a question of
        // something else is up as that check-in ends.
        if (end == 1)
            QVERIFY(ZelSim::finishCheckInBy("u10009") && ZelSim::settle());
        QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(promptWith(reminder));
        QPushButton* cancel = nullptr;
        for (QPushButton* b : promptWith(reminder)->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("取消"))
                cancel = b;
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!promptWith(reminder));
        const QString other = QStringLiteral("确认结束共享？");
        DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"), other, nullptr, true, QStringLiteral("确定"),
                                          QStringLiteral("取消"));
        QVERIFY(promptWith(other));
        QVERIFY(ZelSim::finishCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!tag()->isVisible());
        QVERIFY(promptWith(other));
        DlgLumoMsgBox::EdnDlgCheckInTip();
    }

    void nullEndRecordStillEnds()
    {
        QVERIFY(join(true));
        launchAsHost();
        LogCapture log;
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigFinishSignInBroadcast(nullptr); });
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!dialog()->isVisible());
        QCOMPARE(list()->count(), 0);
        QVERIFY(log.contains(QStringLiteral("without a record")));
    }

    // Contacts are attendees' personal data: shown in the list, never in the log file.
    void contactsStayOutOfTheLogFile()
    {
        QVERIFY(join(true));
        LogFile logFile;
        launchAsHost();
        QVERIFY(ZelSim::checkInMember("u20001", 2, "13800138000"));
        QVERIFY(ZelSim::checkInMember("u20003", 5, "wang@example.com"));
        QVERIFY(ZelSim::broadcastCheckInList());
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(list()->count(), 3);
        QCOMPARE(list()->itemAt(2)->qstrContact, QStringLiteral("wang@example.com"));
        const QString logged = logFile.text();
        QVERIFY(logged.contains(QStringLiteral("sigSignInUpdateBroadcast")));
        QVERIFY(logged.contains(QStringLiteral("sigSignInListBroadcast")));
        QVERIFY(!logged.contains(QStringLiteral("13800138000")));
        QVERIFY(!logged.contains(QStringLiteral("wang@example.com")));
    }

    void badTextsAreLoggedAndChangeNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("rows");
        const QString noObject = QStringLiteral("parse json error");
        for (int s = 0; s < 5; ++s) {
            const QByteArray n = QByteArray::number(s);
            QTest::newRow("array " + n) << s << QStringLiteral(R"([{"uuid":"x"}])") << noObject << 1;
            QTest::newRow("cut " + n) << s << QStringLiteral(R"({"uuid":)") << noObject << 1;
            QTest::newRow("empty " + n) << s << QString() << noObject << 1;
        }
        QTest::newRow("update with keys of other types")
            << 1 << QStringLiteral(R"({"uuid":["x"],"nick":7,"device_type":"2","time":"now"})")
            << QStringLiteral("value not used") << 2;
        QTest::newRow("event with a huge time") << 2 << QStringLiteral(R"({"uuid":"u9","time":1e308})")
                                                << QStringLiteral("time is out of range") << 2;
        QTest::newRow("list of no objects") << 3 << QStringLiteral(R"({"sign_list":[1,"a",null]})")
                                            << QStringLiteral("no object") << 0;
    }
    void badTextsAreLoggedAndChangeNothing()
    {
        QFETCH(int, signal);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QFETCH(int, rows);
        static void (SDKSignal::*const kSignals[])(QString) = {
            &SDKSignal::sigLaunchSignIn, &SDKSignal::sigSignInUpdateBroadcast, &SDKSignal::sigSignInUpdateEventBroadcast,
            &SDKSignal::sigSignInListBroadcast, &SDKSignal::sigSignInUpdateResp};
        QVERIFY(join(true));
        launchAsHost();
        LogCapture log;
        emitText(kSignals[signal], text);
        QCOMPARE(list()->count(), rows);
        QVERIFY2(log.contains(logged), qPrintable(logged));
        QVERIFY(room());
    }

    void markupNamesStayText()
    {
        QVERIFY(join(true));
        launchAsHost();
        emitText(&SDKSignal::sigSignInUpdateBroadcast,
                 QStringLiteral(R"({"uuid":"u20001","nick":"<img src=x><b>李</b>","time":1765700000000})"));
        QCOMPARE(list()->count(), 2);
        QCOMPARE(list()->itemAt(1)->qstrNick, QStringLiteral("<img src=x><b>李</b>"));
        // Painted as the characters it is written with: as wide as the whole
        // text. Rendered markup would leave a picture and a bold 李.
        // The dialog as the user sees it, its ground under the list.
        QWidget* window = list()->window();
        const QImage shot = window->grab().toImage();
        const QRect row = list()->itemAt(1)->rectItem;
        QVERIFY(!row.isEmpty());
        const QPoint at = list()->mapTo(window, QPoint(50, row.top() + 3));
        const WindowChecks::Ink ink = WindowChecks::inkIn(shot, QRect(at, QSize(380, row.height() - 6)), 60);
        QFont font = MakeDefaultFont(14);
        const int written = QFontMetrics(font).horizontalAdvance(QStringLiteral("<img src=x><b>李</b>"));
        QVERIFY2(ink.bounds.width() >= written * 2 / 3,
                 qPrintable(QStringLiteral("ink %1 px, text %2 px").arg(ink.bounds.width()).arg(written)));
    }

    // Where a label would render markup: the launcher's notice that an
    // attendee ended the check-in shows the name as it is written.
    void markupNameInTheEndNoticeStaysText()
    {
        QVERIFY(join(true));
        launchAsHost();
        const QString name = QStringLiteral("<img src=x><b>李</b>");
        QGlobalData::Instance().GetVideoCtrPtrByUserID("u20001")->SetNickName(name);
        QVERIFY(ZelSim::finishCheckInBy("u20001"));
        QVERIFY(ZelSim::settle());
        const QString text = QStringLiteral("签到已被%1结束").arg(name);
        QTRY_VERIFY(promptWith(text));
        QLabel* label = promptWith(text)->messageLabel();
        QTextDocument shown;
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            shown.setHtml(label->text());
        else
            shown.setPlainText(label->text());
        QCOMPARE(shown.toPlainText(), text);
    }
};

ZEL_TEST_MAIN(TstCheckIn)
#include "tst_checkin.moc"
