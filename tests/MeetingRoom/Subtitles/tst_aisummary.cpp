// The AI summary in a joined room: opened from the more menu it shows in its
// dialog, loads, streams and ends (text, failure or not enough content);
// copy, save (a UTF-8 file under a safe name in the store's chat folder) and
// summarise again work as the user presses them, and failures are told.
#include "RoomFixture.h"
#include "FullVolume.h"
#include "SideWindowDriver.h"

#include "../../Manager/ManagerTestSupport.h"

#include "Component/WidgetMacTitle.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Subtitles/AISummaryCommands.h"
#include "MeetingRoom/Subtitles/DlgAISummary.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndAISummary.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace ControllerTest;

namespace {

DlgLumoMsgBox* lumoBox(const QString& textPart)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text().contains(textPart))
                        return box;
    return nullptr;
}

bool answer(const QString& textPart, bool ok)
{
    DlgLumoMsgBox* box = lumoBox(textPart);
    if (!box)
        return false;
    QTest::mouseClick(box->findChild<QPushButton*>(ok ? QStringLiteral("pushButtonOK") : QStringLiteral("pushButtonCancel")),
                      Qt::LeftButton);
    return true;
}

ToolBarMoreWidget* menu() { return room()->GetToolBarMorePtr(); }

bool clickMoreRow(const char* name)
{
    menu()->hide();
    ToolbarButton* more = room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore"));
    if (!more)
        return false;
    more->click();
    if (!QTest::qWaitFor([] { return menu()->isVisible(); }, TestWaits::kHangMs))
        return false;
    ToolbarMoreButton* row = menu()->item(name);
    if (!row || row->isHidden())
        return false;
    row->click();
    return true;
}

DlgAISummary* dialog() { return room()->GetDlgAISummaryPtr(); }

QString summary() { return CGlobalSubtitleData::qstrAISummary; }

// Waits for the next modal window of the kind Dialog and answers it as the
// user does (answer()).
template <typename Dialog>
class ModalAnswer : public QObject {
public:
    ModalAnswer() { QTimer::singleShot(0, this, &ModalAnswer::poll); }
    bool seen = false;

protected:
    virtual void answer(Dialog* dlg) = 0;

private:
    void poll()
    {
        auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(20, this, &ModalAnswer::poll);
            return;
        }
        seen = true;
        answer(dlg);
    }
};

// Answers the next save dialog as the user does: keeps or types a name, then saves.
class SaveDialogAnswer : public ModalAnswer<QFileDialog> {
public:
    explicit SaveDialogAnswer(const QString& typed = {}) : m_typed(typed) {}
    QString proposed;

private:
    void answer(QFileDialog* dlg) override
    {
        proposed = dlg->selectedFiles().value(0);
        if (!m_typed.isEmpty())
            dlg->selectFile(m_typed);
        static_cast<QDialog*>(dlg)->accept();   // as its save button does
    }
    QString m_typed;
};

// Answers the next save dialog by a key on its name box, as the user does;
// a dialog the key left open is cancelled, so the test goes on.
class SaveDialogKey : public ModalAnswer<QFileDialog> {
public:
    SaveDialogKey(int key, Qt::KeyboardModifiers modifiers) : m_key(key), m_modifiers(modifiers) {}
    bool leftOpen = false;

private:
    void answer(QFileDialog* dlg) override
    {
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClick(name ? static_cast<QWidget*>(name) : dlg, Qt::Key(m_key), m_modifiers);
        leftOpen = dlg->isVisible();
        if (leftOpen)
            dlg->reject();
    }
    int m_key;
    Qt::KeyboardModifiers m_modifiers;
};

// Says yes to the save dialog's question whether to replace a file.
class ReplaceAnswer : public ModalAnswer<QMessageBox> {
private:
    void answer(QMessageBox* box) override { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); }
};

} // namespace

class TstAISummary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    RoomTest::RoomFixture m_room;
    NorvaneAppManager* m_manager = nullptr;   // its in-meeting flag lets summaries through
    QTemporaryDir m_store;

    // The host's room with live subtitles on, then the AI summary asked for
    // from the more menu: the dialog opens and loads.
    [[nodiscard]] bool openSummary()
    {
        if (!m_room.join(RoomTest::Join::asHost()))
            return false;
        ZelSim::setStoreDirectory(m_store.path());
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
        if (!ZelSim::settle())
            return false;
        if (!clickMoreRow("toolButton_aiSummary") || !answer(QStringLiteral("确定使用AI将会议内容进行总结？"), true))
            return false;
        // A normal room docks it as a tab of the side window; its menu pops it out.
        if (!ZelSim::settle() || !QTest::qWaitFor([] { return SideWindowDriver::tab(room(), 1) != nullptr; }, TestWaits::kHangMs))
            return false;
        if (!SideWindowDriver::pressMenuItem(SideWindowDriver::tab(room(), 1), QStringLiteral("弹出")))
            return false;
        return QTest::qWaitFor([] { return dialog() && dialog()->isVisible(); }, TestWaits::kHangMs);
    }

    static void streamed(const QStringList& pieces, int result = 0)
    {
        ZelSim::startSummaryRound();
        for (const QString& piece : pieces)
            ZelSim::summaryPiece(piece.toStdString());
        ZelSim::summaryEnd(result);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        m_data = startControllerTests(&m_exits);
        m_manager = new NorvaneAppManager(nullptr);
        QGlobalDataProcess::Instance().m_pAppManager = m_manager;
    }
    void cleanupTestCase()
    {
        QVERIFY(m_room.close());
        ManagerTest::destroyManager(m_manager);
        m_data.reset();
    }
    void init() { CGlobalSubtitleData::Reset(); }
    void cleanup()
    {
        if (DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip())
            tip->hide();
        clearToasts();
        QVERIFY(m_room.close());
    }

    void theSummaryLoadsStreamsAndEnds_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QStringList{"第一部分，", "第二部分。"} << 0 << "第一部分，第二部分。";
        QTest::newRow("failure, even with pieces") << QStringList{"半截"} << 1 << "获取总结失败，请重新操作";
        QTest::newRow("nothing collected") << QStringList{} << 0 << "请您多说一些会议内容，再使用AI总结";
    }
    void theSummaryLoadsStreamsAndEnds()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, result);
        QFETCH(QString, shown);
        QVERIFY(openSummary());
        MeetingRoomSideWndAISummary* page = dialog()->page();
        QTRY_VERIFY(page->isLoading());
        QVERIFY(!dialog()->copyButton()->isEnabled());
        QVERIFY(!dialog()->tipLabel()->isVisible());
        QSignalSpy state(&QGlobalData::Instance(), &QGlobalData::sigUpdateAiSummaryBtnsState);
        streamed(pieces, result);
        QTRY_COMPARE(summary(), shown);
        QVERIFY(!page->isLoading());
        QVERIFY(dialog()->tipLabel()->isVisible());
        QVERIFY(!state.isEmpty());
        QCOMPARE(state.last().at(0).toBool(), false);
        // Only the not-enough-content notice leaves nothing to copy.
        QCOMPARE(dialog()->copyButton()->isEnabled(), shown != AISummary::notEnoughContentNotice());
        QVERIFY(dialog()->againButton()->isEnabled());
    }

    // The streamed summary grows by the piece that comes after the others:
    // the pieces already shown are not read from the store again. A piece
    // that belongs between others, or one sent again, puts the whole in
    // order anew.
    void piecesAreAppendedInOrder()
    {
        QVERIFY(openSummary());
        const qint64 round = ZelSim::startSummaryRound();
        const auto piece = [round](qint64 time, const QString& text) {
            ZelSim::pushSummaryPiece("summary-group",
                                     QStringLiteral(R"({"stream":1,"roundId":%1,"msgTime":%2,"msgCtx":"%3"})")
                                         .arg(round)
                                         .arg(time)
                                         .arg(text)
                                         .toStdString());
        };
        piece(10, QStringLiteral("一"));
        piece(20, QStringLiteral("二"));
        QTRY_COMPARE(summary(), QStringLiteral("一二"));
        CGlobalSubtitleData::mapAISummaryInfo[10] = "改";
        piece(30, QStringLiteral("三"));
        QTRY_COMPARE(summary(), QStringLiteral("一二三"));
        CGlobalSubtitleData::mapAISummaryInfo[10] = "一";
        piece(25, QStringLiteral("插"));
        QTRY_COMPARE(summary(), QStringLiteral("一二插三"));
        piece(30, QStringLiteral("叁"));
        QTRY_COMPARE(summary(), QStringLiteral("一二插叁"));
        piece(40, QStringLiteral("四"));
        QTRY_COMPARE(summary(), QStringLiteral("一二插叁四"));
        QCOMPARE(dialog()->page()->isVisible(), true);
    }

    // The window manager names the popped-out window as its heading and the
    // menus name it.
    void theWindowIsNamedAsItsHeading()
    {
        QVERIFY(openSummary());
        const QLabel* heading = dialog()->findChild<QLabel*>(QStringLiteral("label_title"));
        QVERIFY(heading && heading->isVisible());
        QCOMPARE(heading->text(), QStringLiteral("AI总结"));
        QCOMPARE(dialog()->windowTitle(), heading->text());
    }

    void anEmptyWholeSummaryPromptsOnce()
    {
        QVERIFY(openSummary());
        ZelSim::summaryWhole("");
        QTRY_COMPARE(summary(), AISummary::notEnoughContentNotice());
        QTRY_VERIFY(lumoBox(AISummary::notEnoughContentNotice()));
        int prompts = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
                ++prompts;
        QCOMPARE(prompts, 1);
        QVERIFY(!dialog()->page()->isLoading());
    }

    void anErrorStopsTheLoading()
    {
        QVERIFY(openSummary());
        QTRY_VERIFY(dialog()->page()->isLoading());
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigGetAISummaryError(100149); });
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(summary(), AISummary::notEnoughContentNotice());
        QVERIFY(!dialog()->page()->isLoading());
        QVERIFY(dialog()->againButton()->isEnabled());
    }

    void copyPutsTheSummaryOnTheClipboard()
    {
        QVERIFY(openSummary());
        streamed({"要点：一、二。"});
        QTRY_VERIFY(dialog()->copyButton()->isEnabled());
        ToastProbe::ShownToasts toasts;
        QTest::mouseClick(dialog()->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("要点：一、二。"));
        QCOMPARE(toasts.count(QStringLiteral("复制成功")), 1);
    }

    // The subject comes from the meeting: unsafe characters never reach the
    // file's path; Chinese stays; the text is UTF-8 with a final line feed.
    void saveWritesAUtf8FileUnderASafeName()
    {
        QVERIFY(openSummary());
        CZelSignalHelper::GetInstance()->SetCurrentMeetingTheme("../周会/计划\\a\x01" "b");
        streamed({"结论：按时发布。"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        const QString chat = m_store.path() + QStringLiteral("/chat/");
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QString name = QStringLiteral("_._周会_计划_a_b_AI总结%1.txt").arg(date);
        ToastProbe::ShownToasts toasts;
        SaveDialogAnswer dialogAnswer;
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(dialogAnswer.seen);
        QCOMPARE(QFileInfo(dialogAnswer.proposed).fileName(), name);
        QCOMPARE(QFileInfo(dialogAnswer.proposed).absolutePath(), QFileInfo(chat).absolutePath());
        QFile file(chat + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QStringLiteral("结论：按时发布。\n").toUtf8());
        QCOMPARE(toasts.count(QStringLiteral("保存成功")), 1);

        // The same name again is proposed with a counter.
        SaveDialogAnswer again;
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QCOMPARE(QFileInfo(again.proposed).fileName(), QStringLiteral("_._周会_计划_a_b_AI总结%1(2).txt").arg(date));
    }

    // The proposed name fits in what the file system takes (255 bytes), cut
    // after a whole character; format characters that would make it read
    // otherwise are gone.
    void proposedNamesFitAndHideNothing_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("kept");
        // "_AI总结yyyyMMdd.txt" takes 21 bytes: 234 are left for the subject.
        QTest::newRow("255 bytes of Chinese") << QString(85, QChar(0x5468)) << QString(78, QChar(0x5468));
        QTest::newRow("fits as it is") << QString(78, QChar(0x5468)) << QString(78, QChar(0x5468));
        const QString party = QString::fromUcs4(U"\U0001F389");
        QTest::newRow("emoji across the cut") << QStringLiteral("a") + party.repeated(100)
                                              << QStringLiteral("a") + party.repeated(58);
        // After this letter the boundary finder splits every pair of halves.
        QTest::newRow("emoji after a Myanmar letter") << QStringLiteral("\u1000") + party.repeated(100)
                                                      << QStringLiteral("\u1000") + party.repeated(57);
        const QString accented = QStringLiteral("e\u0301");
        QTest::newRow("a mark across the cut") << QStringLiteral("ab") + accented.repeated(100)
                                               << QStringLiteral("ab") + accented.repeated(77);
        QTest::newRow("direction override and invisible marks")
            << QStringLiteral("周会\u202Etxt.exe\u200B\u2066x\u2069\uFEFF") << QStringLiteral("周会txt.exex");
        QTest::newRow("hidden dot first") << QStringLiteral("\u200E.profile") << QStringLiteral("_profile");
    }
    void proposedNamesFitAndHideNothing()
    {
        QFETCH(QString, subject);
        QFETCH(QString, kept);
        const QDate day(2026, 12, 17);
        const QString tail = QStringLiteral("_AI总结20261217.txt");
        const QString name = AISummary::proposedFileName(m_store.path(), subject, day);
        QCOMPARE(name, kept + tail);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        // The counter of a second file takes its room from the subject too.
        QFile first(QDir(m_store.path()).filePath(name));
        QVERIFY(first.open(QIODevice::WriteOnly));
        const QString second = AISummary::proposedFileName(m_store.path(), subject, day);
        QVERIFY(first.remove());
        QVERIFY2(QFile::encodeName(second).size() <= 255, qPrintable(second));
        QVERIFY(second.endsWith(QStringLiteral("_AI总结20261217(2).txt")));
        QVERIFY(kept.startsWith(second.left(second.size() - tail.size() - 3)));
    }

    // A meeting with the longest subject is saved under the proposed name.
    void aLongSubjectIsSaved()
    {
        QVERIFY(openSummary());
        const QString subject(85, QChar(0x5468));
        CZelSignalHelper::GetInstance()->SetCurrentMeetingTheme(subject.toStdString());
        streamed({"结论：按时发布。"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        ToastProbe::ShownToasts toasts;
        SaveDialogAnswer dialogAnswer;
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(dialogAnswer.seen);
        QCOMPARE(toasts.count(QStringLiteral("保存成功")), 1);
        QVERIFY(QFileInfo::exists(dialogAnswer.proposed));
        QVERIFY(QFileInfo(dialogAnswer.proposed).fileName().startsWith(QString(78, QChar(0x5468)) + QStringLiteral("_AI总结")));
    }

    // The save dialog is Qt's own: Return and the keypad's Enter save under
    // the proposed name, Escape cancels, while the room is open.
    void theSaveDialogAnswersItsKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }
    void theSaveDialogAnswersItsKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, saved);
        QVERIFY(openSummary());
        streamed({"结论：按时发布。"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        const QString chat = m_store.path() + QStringLiteral("/chat/");
        const QStringList before = QDir(chat).entryList(QDir::Files);
        ToastProbe::ShownToasts toasts;
        SaveDialogKey answer(key, Qt::KeyboardModifiers(modifiers));
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(answer.seen);
        QVERIFY2(!answer.leftOpen, "the key left the save dialog open");
        QCOMPARE(QDir(chat).entryList(QDir::Files).size(), before.size() + (saved ? 1 : 0));
        QCOMPARE(toasts.count(QStringLiteral("保存成功")), saved ? 1 : 0);
    }

    void aFailedWriteIsToldNotCalledSaved()
    {
        QVERIFY(openSummary());
        streamed({"内容"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        ToastProbe::ShownToasts toasts;
        SaveDialogAnswer intoAFile(m_store.path() + QStringLiteral("/chat/no/such/folder/x.txt"));
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(intoAFile.seen);
        QCOMPARE(toasts.count(QStringLiteral("保存成功")), 0);
        QCOMPARE(toasts.count(QStringLiteral("保存失败，请重新选择保存位置")), 1);
    }

    // The volume fills while the file is written: the user is told the disk
    // is full, and the file the save would have replaced stays as it was.
    void aFullVolumeIsToldAndKeepsTheOldFile()
    {
        QVERIFY(openSummary());
        streamed({"新内容"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        QDir().mkpath(m_store.path() + QStringLiteral("/chat"));
        const QString path = m_store.path() + QStringLiteral("/chat/old.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("旧内容\n");
        old.close();
        ToastProbe::ShownToasts toasts;
        FullVolume full;
        QVERIFY(full.isReady());
        SaveDialogAnswer ontoTheOldFile(path);
        ReplaceAnswer replace;
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(ontoTheOldFile.seen);
        QCOMPARE(toasts.count(QStringLiteral("存储空间已满，请删除其他文件后再试")), 1);
        QCOMPARE(toasts.count(QStringLiteral("保存成功")), 0);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QStringLiteral("旧内容\n").toUtf8());
        // Nothing part-written left beside it.
        QCOMPARE(QDir(m_store.path() + QStringLiteral("/chat")).entryList({QStringLiteral("old.txt*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.txt")});
    }

    // A link where the file would go is not written through.
    void aLinkInPlaceOfTheFileIsRefused()
    {
        QVERIFY(openSummary());
        streamed({"内容"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        QDir().mkpath(m_store.path() + QStringLiteral("/chat"));
        const QString victim = m_store.path() + QStringLiteral("/victim");
        QFile target(victim);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep");
        target.close();
        const QString link = m_store.path() + QStringLiteral("/chat/link.txt");
        QVERIFY(QFile::link(victim, link));
        ToastProbe::ShownToasts toasts;
        SaveDialogAnswer ontoTheLink(link);
        ReplaceAnswer replace;
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QVERIFY(ontoTheLink.seen);
        QCOMPARE(toasts.count(QStringLiteral("保存失败，请重新选择保存位置")), 1);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("keep"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void saveStopsWhenTheStoreIsFullOrUnusable()
    {
        QVERIFY(openSummary());
        streamed({"内容"});
        QTRY_VERIFY(dialog()->saveButton()->isEnabled());
        ToastProbe::ShownToasts toasts;
        ZelSim::setMinFreeSpace(std::numeric_limits<int>::max());
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QCOMPARE(toasts.count(QStringLiteral("存储空间已满，请删除其他文件后再试")), 1);
        QVERIFY(!QApplication::activeModalWidget());

        // A chat folder that cannot be made: the dialog still opens, cancelling is quiet.
        ZelSim::setMinFreeSpace(0);
        QFile blocker(m_store.path() + QStringLiteral("/blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ZelSim::setStoreDirectory(blocker.fileName());
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                static_cast<QDialog*>(dlg)->reject();
        });
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QCOMPARE(toasts.count(QStringLiteral("保存成功")), 0);
    }

    void summariseAgainLoadsAndAsksAfterAWhile()
    {
        QVERIFY(openSummary());
        streamed({"旧的"});
        QTRY_VERIFY(dialog()->againButton()->isEnabled());
        ZelSim::clearJournal();
        QTest::mouseClick(dialog()->againButton(), Qt::LeftButton);
        QCOMPARE(summary(), QString());
        QVERIFY(!dialog()->tipLabel()->isVisible());
        QTRY_VERIFY(dialog()->page()->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateGetAISummary")), 1, TestWaits::kHangMs);
        // With nothing to summarise again, nothing is asked.
        ZelSim::clearJournal();
        QTest::mouseClick(dialog()->againButton(), Qt::LeftButton);
        QCOMPARE(summary(), QString());
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetAISummary", 0);
    }

    void closingAndDragging()
    {
        QVERIFY(openSummary());
        QSignalSpy closed(&QGlobalData::Instance(), &QGlobalData::sigCloseAISummary);
        const QPoint before = dialog()->pos();
        QTest::mousePress(dialog(), Qt::LeftButton, {}, QPoint(200, 10));
        QMouseEvent move(QEvent::MouseMove, QPoint(230, 30), dialog()->mapToGlobal(QPoint(230, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog(), &move);
        QCOMPARE(dialog()->pos(), before + QPoint(30, 20));
        QMouseEvent right(QEvent::MouseMove, QPoint(300, 60), dialog()->mapToGlobal(QPoint(300, 60)), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(dialog(), &right);
        QCOMPARE(dialog()->pos(), before + QPoint(30, 20));
        QTest::mouseRelease(dialog(), Qt::LeftButton, {}, QPoint(230, 30));
        QTest::mouseClick(dialog()->titleStrip()->closeButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!dialog()->isVisible());
        QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
    }

    void sharingClosesTheSummary()
    {
        QVERIFY(openSummary());
        QVERIFY(CGlobalSubtitleData::bOpenAISummary);
        emit QGlobalData::Instance().sigLocalShare(true);
        QVERIFY(!dialog()->isVisible());
        QVERIFY(dialog()->sideButton()->isHidden());
        QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstAISummary)
#include "tst_aisummary.moc"
