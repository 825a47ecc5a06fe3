// Past meetings: the row and the placeholder, the day headers, the attendee
// area, and the detail page with its export and deletion.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "Common/MeetingDetailInfo.h"
#include "Common/ModalRunner.h"
#include "Component/ContactWgt.h"
#include "Dialog/mainui_cancelappointment.h"
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MeetingListDateTitle.h"
#include "ZelAccountHelper.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

// Needed so that QMargins can be a column of test data, which is stored in a QVariant.
Q_DECLARE_METATYPE(QMargins)

namespace {
// Holds tags that rich text would interpret and a run of wide letters that no label can show
// whole, so one string tests both plain format and shortening.
const QString kHostile = QStringLiteral("<b>粗体</b><img src=x onerror=1>") + QString(10000, QLatin1Char('W'));

void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);   // the demo's account, customer 90001
    QVERIFY(ZelSim::settle());
}

// Answers the deletion question with OK or Cancel and counts the questions.
struct ConfirmAnswer {
    // Counted so that a test can tell "asked and declined" from "never asked"; both leave the
    // meeting undeleted.
    int asked = 0;
    QString question;
    // The answerer keeps a pointer to this object, so the object has to outlive each dialog that
    // may be answered. An answer of 1 confirms and 0 cancels. Other dialogs get 0 and are not
    // counted.
    void install(int answer)
    {
        ModalRunner::setAnswerer([this, answer](QDialog* shown) {
            if (qobject_cast<mainui_cancelappointment*>(shown)) {
                ++asked;
                // The text is read while the dialog is on screen, since it may be gone once the
                // answer is returned. Without a label of that name the question stays empty and
                // the comparison fails.
                if (auto* label = shown->findChild<QLabel*>(QStringLiteral("lblGuide")))
                    question = label->text();
                return answer;
            }
            return 0;
        });
    }
};

// A fixed record without a title or names; tests that need them set them. Hour 9 and minute 5 show
// whether leading zeros are kept.
MeetingDetailInfo sample()
{
    MeetingDetailInfo info;
    info.SetMeetingID(QStringLiteral("123456789"));
    info.SetStartTime(QDateTime(QDate(2026, 5, 4), QTime(9, 5)));
    info.SetEndTime(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
    return info;
}
} // namespace

class TstMainUiHistory : public QObject {
    Q_OBJECT

private slots:
    // The answerers capture local variables of the test that installed them, so none may stay in
    // place for the next test.
    void cleanup() { ModalRunner::clearAnswerer(); }

    // ---- the row ----

    void rowShowsSpanNumberAndElidedPlainSubject()
    {
        MainUiMeetingHistoryWgt row(nullptr, 7);
        row.SetMeetingInfo(sample());
        row.SetTitle(kHostile);
        row.show();
        // The number is taken from the record and not written out, because SetMeetingID may store
        // it in another form than it was given.
        QCOMPARE(row.dateTimeLabel()->text(),
                 QStringLiteral("09:05-10:30  ") + QString::fromStdString(sample().m_strMeetingID));
        // The row keeps the whole subject and shortens only what its label shows, so the title can
        // be read back unchanged.
        QCOMPARE(row.title(), kHostile);
        QCOMPARE(row.titleLabel()->textFormat(), Qt::PlainText);
        QVERIFY(row.titleLabel()->text().endsWith(QChar(0x2026)));
        // Measured with the label's own font, the ellipsis included: the shown text must fit in
        // 450.
        QVERIFY(row.titleLabel()->fontMetrics().horizontalAdvance(row.titleLabel()->text()) <= 450);
        QCOMPARE(row.titleLabel()->y(), row.dateTimeLabel()->height() + 6);
    }

    void rowClickNeedsTheSamePosition_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("clicks");
        QTest::newRow("same place") << QPoint(20, 20) << 1;
        // A release a single pixel away counts as no click, so the positions are compared exactly,
        // with no drag tolerance.
        QTest::newRow("one pixel off") << QPoint(21, 20) << 0;
    }
    void rowClickNeedsTheSamePosition()
    {
        QFETCH(QPoint, release);
        QFETCH(int, clicks);
        MainUiMeetingHistoryWgt row(nullptr, 7);
        row.SetMeetingInfo(sample());
        row.show();
        int count = 0;
        // A failing QCOMPARE in here returns from the lambda only and skips the count, so a wrong
        // record also shows up as a missing click.
        connect(&row, &MainUiMeetingHistoryWgt::historyWgtClicked, this, [&](MeetingDetailInfo& info) {
            QCOMPARE(info.m_strMeetingID, sample().m_strMeetingID);
            ++count;
        });
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, release);
        QCOMPARE(count, clicks);
    }

    void placeholderStates_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("css");
        QTest::newRow("none") << true << "没有历史会议" << "black";
        QTest::newRow("failed") << false << "数据加载失败" << "intel-error";
    }
    void placeholderStates()
    {
        QFETCH(bool, empty);
        QFETCH(QString, text);
        QFETCH(QString, css);
        MainUIMeetingHistoryBlankWgt blank;
        // Sets the opposite state first. The final text and picture then prove that the second
        // call replaces all that the first one set.
        blank.setType(!empty);
        blank.setType(empty);
        QCOMPARE(blank.textLabel()->text(), text);
        QCOMPARE(blank.imageLabel()->property("css").toString(), css);
    }

    // ---- headers and the attendee area ----

    void firstHeaderHasNoRule()
    {
        MeetingListDateTitle first;
        first.SetDateFirst(QStringLiteral("今天"));
        // The rule is shown unless this is called, as the later header in this test confirms.
        first.HideLine();
        first.show();
        QVERIFY(!first.line()->isVisible());
        // The height stays at 42 even with the rule hidden.
        QCOMPARE(first.height(), 42);
        QCOMPARE(first.firstLabel()->y(), 14);
        MeetingListDateTitle later;
        later.SetDateFirst(kHostile);
        later.show();
        QVERIFY(later.line()->isVisible());
        QCOMPARE(later.firstLabel()->textFormat(), Qt::PlainText);
    }

    void wheelAtTheEndsIsSwallowed()
    {
        MeetingDetailPersonsScrollArea area;
        auto* content = new QWidget;
        content->setFixedHeight(600);
        // From here the scroll area owns the content, so it needs no delete.
        area.setWidget(content);
        area.resize(200, 100);
        area.show();
        QScrollBar* bar = area.verticalScrollBar();
        // Content 600 high in an area 100 high must leave something to scroll. With no range both
        // ends would coincide and the checks below would say nothing.
        QVERIFY(bar->maximum() > 0);
        // Sends one wheel step to the viewport, where real wheel events arrive, and returns
        // whether it was accepted. In Qt 120 is one notch, and positive values turn upwards.
        auto wheel = [&](int dy) {
            QWheelEvent event(QPointF(50, 50), area.mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, dy), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area.viewport(), &event);
            return event.isAccepted();
        };
        // An ignored wheel event is passed on to the parent, which could then scroll instead.
        // Accepting it at the top stops that, while the bar itself does not move.
        QVERIFY(wheel(120));                // up at the top: swallowed
        QCOMPARE(bar->value(), bar->minimum());
        wheel(-120);                        // down: scrolls
        QVERIFY(bar->value() > bar->minimum());
    }

    // ---- the detail page ----

    void buttonsFollowTheOrganiser_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<bool>("exportShown");
        // The login is customer 90001, so a meeting of the same customer counts as one's own and
        // offers the export.
        QTest::newRow("own meeting") << 90001 << true;
        QTest::newRow("someone else's") << 90002 << false;
    }
    void buttonsFollowTheOrganiser()
    {
        QFETCH(int, customer);
        QFETCH(bool, exportShown);
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        page.show();
        page.initDialog();
        page.SetCustomerId(customer);
        page.SetAttendeeNames({});
        QCOMPARE(page.exportButton()->isVisible(), exportShown);
        // With both buttons shown, delete stands left of export with a gap of 12. Alone, it moves
        // to the middle of the page.
        if (exportShown)
            QCOMPARE(page.deleteButton()->x(), page.exportButton()->x() - page.deleteButton()->width() - 12);
        else
            QCOMPARE(page.deleteButton()->x(), (page.width() - page.deleteButton()->width()) / 2);
    }

    void chipsTenToARow_data()
    {
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("three") << 3 << 1 << QMargins(6, 6, 0, 5);
        QTest::newRow("ten") << 10 << 1 << QMargins(6, 6, 0, 5);
        // The eleventh name starts a second row, and the right and bottom margins grow from 0 and
        // 5 to 16 and 10. Exactly ten names still keep the margins of a single row.
        QTest::newRow("eleven") << 11 << 2 << QMargins(6, 6, 16, 10);
    }
    void chipsTenToARow()
    {
        QFETCH(int, names);
        QFETCH(int, rows);
        QFETCH(QMargins, margins);
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        QList<QString> list;
        for (int i = 0; i < names; ++i)
            list << QStringLiteral("名%1").arg(i);
        page.SetAttendeeNames(list);
        // Found by its object name, because the chips sit in a container somewhere inside the
        // scroll area's widget.
        QWidget* inner = page.chipArea()->widget()->findChild<QWidget*>(QStringLiteral("contactContainer"));
        QVERIFY(inner);
        auto* grid = qobject_cast<QGridLayout*>(inner->layout());
        QCOMPARE(grid->rowCount(), rows);
        QCOMPARE(grid->contentsMargins(), margins);
        QCOMPARE(inner->findChildren<ContactWgt*>().size(), names);
        // A short row is filled up to ten grid items: three names leave seven items that are not
        // chips. Eleven names give eleven items, so the second row is not filled up.
        QCOMPARE(grid->count(), qMax(names, 10));
    }

    void subjectIsPlainAndShortened()
    {
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        page.SetTitle(kHostile);
        QCOMPARE(page.titleLabel()->textFormat(), Qt::PlainText);
        // Over ten thousand characters go in and fewer than 200 may be shown, but the start of the
        // subject, tags included, must survive.
        QVERIFY(page.titleLabel()->text().size() < 200);
        QVERIFY(page.titleLabel()->text().startsWith(QStringLiteral("<b>")));
        // The count is set apart from the names: the label says four although no name was given.
        page.SetAttendeeCount(4);
        QCOMPARE(page.attendeeCountLabel()->text(), QStringLiteral("4人"));
    }

    // Someone else's meeting is asked about too, and cancelling keeps it.
    void deletionAlwaysAsks_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("deleted");
        QTest::newRow("own, confirmed") << 90001 << 1 << 1;
        QTest::newRow("own, cancelled") << 90001 << 0 << 0;
        // Who organised the meeting decides about the export button, not about deletion: the
        // outcome here depends on the answer alone.
        QTest::newRow("other's, confirmed") << 90002 << 1 << 1;
        QTest::newRow("other's, cancelled") << 90002 << 0 << 0;
    }
    void deletionAlwaysAsks()
    {
        QFETCH(int, customer);
        QFETCH(int, answer);
        QFETCH(int, deleted);
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        page.initDialog();
        page.SetID(7002);
        page.SetCustomerId(customer);
        QSignalSpy gone(&page, &MainUiMeetingHistoryDetailWgt::sigDeleteHistory);
        QSignalSpy gray(&page, &MainUiMeetingHistoryDetailWgt::showGrayWindow);
        QSignalSpy ungray(&page, &MainUiMeetingHistoryDetailWgt::hideGrayWindow);
        ConfirmAnswer confirm;
        confirm.install(answer);
        // A success notice left over from an earlier row would otherwise satisfy the check at the
        // end.
        ToastProbe::clearToasts();
        QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
        QCOMPARE(confirm.asked, 1);
        QCOMPARE(confirm.question, QStringLiteral("确定要删除该会议吗？\n删除后将无法查看并导出会议纪要"));
        // The overlay is requested once and released once whichever answer is given, so a
        // cancelled question does not leave the window gray.
        QCOMPARE(gray.count(), 1);
        QCOMPARE(ungray.count(), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("MeetingApi_DeleteMeetingHistoryInfo")), deleted);
        // The signal carries the id set above and is sent only after a confirmed deletion.
        // Receivers remove the row on it, so a cancelled question must not send it.
        QCOMPARE(gone.count(), deleted);
        if (deleted) {
            QCOMPARE(gone.first().first().toInt(), 7002);
            QVERIFY(ToastProbe::toastShows(QStringLiteral("删除成功")));
        }
    }

    // A refused deletion is shown and reported; the page stays.
    void deletionFailureIsShown()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        page.SetID(7002);
        page.SetCustomerId(90001);
        // Makes the service refuse with 500, the code that must come back as the second argument
        // of the report.
        ZelSim::setResult(QStringLiteral("MeetingApi_DeleteMeetingHistoryInfo"), 500);
        QSignalSpy gone(&page, &MainUiMeetingHistoryDetailWgt::sigDeleteHistory);
        ConfirmAnswer confirm;
        confirm.install(1);
        ToastProbe::clearToasts();
        page.slotDelete();
        // Without the signal the list keeps its row, which matches a meeting that still exists.
        QCOMPARE(gone.count(), 0);
        QVERIFY(ToastProbe::toastShows(QStringLiteral("删除会议失败，请重试")));
        QVERIFY(!ToastProbe::toastShows(QStringLiteral("删除成功")));
        const ZelSim::Call report = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ReportAppMessage"));
        QCOMPARE(report.args, (QVariantList{101, 500, 0}));
    }

    void exportWithoutMinutesAsksForAReload()
    {
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        page.SetUrl(QString());
        QSignalSpy reload(&page, &MainUiMeetingHistoryDetailWgt::myMeetingSignalExportSummary);
        QString text;
        // Gathers the text of each label in whatever dialog appears, so the check does not depend
        // on the dialog's type or on which label holds the message.
        ModalRunner::setAnswerer([&](QDialog* shown) {
            for (QLabel* label : shown->findChildren<QLabel*>())
                text += label->text();
            return 1;
        });
        page.slotExport();
        QVERIFY(text.contains(QStringLiteral("会议纪要正在生成中，请在5分钟后重试")));
        // With no link there is nothing to download. The page asks once for the record to be
        // loaded again, passing 1, and starts no download.
        QCOMPARE(reload.count(), 1);
        QCOMPARE(reload.first().first().toInt(), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::DownloadMeetingNotes")), 0);
    }

    // The file name of the link is proposed in the notes folder; only the
    // last component of the link's path is taken.
    void exportProposesTheLinksFileName()
    {
        TestSupport::ScopedUserData data;
        QTemporaryDir home;
        const QByteArray previousHome = qgetenv("HOME");
        // The notes folder is found through HOME, so pointing HOME at a temporary directory keeps
        // the test out of the real one.
        qputenv("HOME", home.path().toLocal8Bit());
        MainUiMeetingHistoryDetailWgt page(nullptr, 0);
        // The middle part decodes to "../../evil" and must not steer the path. The last component
        // decodes to 纪要.xlsx, and the query after it is not part of the name.
        page.SetUrl(QStringLiteral("https://n.example/a/..%2F..%2Fevil/%E7%BA%AA%E8%A6%81.xlsx?sig=1"));
        QString proposed;
        const QString target = home.path() + QStringLiteral("/out.xlsx");
        // Notes the proposed file before choosing another one: the same dialog yields both the
        // proposal and the target. Anything but a file dialog is declined.
        ModalRunner::setAnswerer([&](QDialog* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            if (!dialog)
                return 0;
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(target);
            return int(QDialog::Accepted);
        });
        page.slotExport();
        QVERIFY(QDir(MainUiMeetingHistoryDetailWgt::NotesFolder()).exists());
        QVERIFY(MainUiMeetingHistoryDetailWgt::NotesFolder().startsWith(home.path()));
        // Put back only after NotesFolder() has been read, since its answer follows HOME.
        qputenv("HOME", previousHome);
        QVERIFY2(proposed.endsWith(QStringLiteral("KesTroveNote/纪要.xlsx")), qPrintable(proposed));
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::DownloadMeetingNotes")), 1);
        // The second argument of the download is the file chosen in the dialog, not the proposed
        // one.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::DownloadMeetingNotes")).args.value(1).toString(),
                 target);
        QVERIFY(ZelSim::settle());
        // The download ends later than the call, so the finished file is waited for.
        QTRY_VERIFY(QFileInfo::exists(target));
    }

    void detailRecordCopies()
    {
        MeetingDetailInfo a = sample();
        a.SetNames({QStringLiteral("甲"), QStringLiteral("乙")});
        a.SetTitle(QStringLiteral("周会"));
        MeetingDetailInfo b;
        // After the assignment the two records must be independent: clearing b may not empty the
        // names in a.
        b = a;
        b.Clear();
        QCOMPARE(b.GetNames().size(), 0);
        QCOMPARE(a.GetNames().size(), 2);
        // Clear() drops the names but leaves the title alone.
        QCOMPARE(b.GetTitle(), QStringLiteral("周会"));
        MeetingDetailInfo spaced;
        // Spaces in the number make no difference: both spellings are stored in the same form.
        spaced.SetMeetingID(QStringLiteral("123 456 789"));
        QCOMPARE(spaced.m_strMeetingID, a.m_strMeetingID);
        // Giving the record its own list back must neither empty it nor append to it, so two names
        // stay two.
        a.SetNames(a.GetNames());
        QCOMPARE(a.GetNames().size(), 2);
    }
};

ZEL_TEST_MAIN(TstMainUiHistory)
#include "tst_mainuihistory.moc"
