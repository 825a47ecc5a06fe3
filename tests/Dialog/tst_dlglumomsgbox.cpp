// The application message box: its entry points, answers, lifetimes and looks.
#include "KitTestSupport.h"

#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ShareManager.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

// Exercises the message box by raising it through its static entry points, answering it with
// simulated clicks, keys or signals, and checking what came back and whether the box is gone.
// Modal runs are answered by a function handed to ModalRunner beforehand, so it has to be
// installed before the entry point is called. Non-modal boxes are returned to the test, which
// clicks them and then flushes deferred deletes to see the box freed. The skin flag, the share
// status, the answerer and the boxes held by the class are shared by the whole process, so tests
// put them back and cleanup() counts leftover boxes.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Every call of a box's callback: result and user data.
struct CallbackLog {
    // The two lists grow together: entry i of both comes from the same call, so their length is
    // the number of calls.
    QList<int> results;
    QList<void*> userData;
    // The returned function captures this, so the log has to live as long as a box may still
    // answer, and it must not be copied or moved in between.
    DlgLumoMsgBoxCallback callback()
    {
        return [this](int iResult, void* pUserData) {
            results << iResult;
            userData << pUserData;
        };
    }
};

// Searches the whole child tree by object name. The name has to exist in the box, because callers
// use the result without testing it for null.
QPushButton* button(QWidget* box, const char* name)
{
    return box->findChild<QPushButton*>(QLatin1String(name));
}

QLabel* label(QWidget* box, const char* name)
{
    return box->findChild<QLabel*>(QLatin1String(name));
}

// The red dot of the box's title strip.
QPushButton* redDot(QWidget* box)
{
    // Differs from "pushButtonClose" by its underscore: these are two separate buttons, and
    // palettes() expects the other one to be hidden.
    return box->findChild<QPushButton*>(QStringLiteral("pushButton_close"));
}

// deleteLater() takes effect only when control returns to an event loop, which does not happen
// between two lines of a test. Sending the DeferredDelete events by hand, to all receivers because
// of the nullptr, makes a QPointer turn null at a known point.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Travels through the data table as an int and is cast back in entryPointTextsAndButtons(), so the
// type needs no metatype registration.
enum EntryPoint { Modal, ModalWithEvents, Nonblock, Tip, SinglePopup };

// What a box showed, read while it was up.
struct Shown {
    // Copies rather than pointers, because a modal box no longer exists by the time the test
    // compares the values.
    QString title, message, okText, cancelText;
    bool cancelVisible = false;
    int okX = -1, okWidth = -1, cancelX = -1, cancelWidth = -1, buttonY = -1;
};

// Has to run after the box is shown and before it is answered, since answering can delete it.
Shown readBox(QWidget* box)
{
    Shown s;
    s.title = label(box, "labelLumoMsgBoxTip")->text();
    s.message = label(box, "labelLumoMsgBoxInfo")->text();
    QPushButton* ok = button(box, "pushButtonOK");
    QPushButton* cancel = button(box, "pushButtonCancel");
    s.okText = ok->text();
    s.cancelText = cancel->text();
    // isHidden() reports the button's own hidden state, whereas isVisible() would also depend on
    // its window being on screen.
    s.cancelVisible = !cancel->isHidden();
    s.okX = ok->x();
    s.okWidth = ok->width();
    s.cancelX = cancel->x();
    s.cancelWidth = cancel->width();
    s.buttonY = ok->y();
    return s;
}

} // namespace

class TestDlgLumoMsgBox : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    bool m_bSkin = false;

    // Shows the box through the entry point and clicks OK; returns what it showed.
    Shown showThrough(EntryPoint entry, const QString& title, const QString& msg, const QString& ok,
                      const QString& cancel, CallbackLog& log)
    {
        Shown shown;
        switch (entry) {
        case Modal:
        case ModalWithEvents: {
            // Captures shown by reference, so the answerer must be cleared before this function
            // returns; otherwise a later modal run would write to a dead local.
            ModalRunner::setAnswerer([&shown](QDialog* dialog) {
                dialog->show();
                shown = readBox(dialog);
                QTest::mouseClick(button(dialog, "pushButtonOK"), Qt::LeftButton);
                // The click has already set the dialog's result, so this passes on what OK
                // produced instead of a fixed number, and the check for 1 below tests the real
                // answer.
                return dialog->result();
            });
            const int iResult = entry == Modal
                ? DlgLumoMsgBox::ShowLumoMsgBox(title, msg, log.callback(), nullptr, true, ok, cancel)
                : DlgLumoMsgBox::ShowLumoMsgBoxWithEvents({MSB_EVENT_GROUP_END}, title, msg, log.callback(),
                                                          nullptr, true, ok, cancel);
            ModalRunner::clearAnswerer();
            if (iResult != 1)
                qWarning("modal run returned %d", iResult);
            break;
        }
        case Nonblock:
        case Tip:
        case SinglePopup: {
            // The id 7 is used by no other test here; the others use 0, 1 and 2.
            DlgLumoMsgBox* box = entry == Nonblock
                ? DlgLumoMsgBox::ShowLumoNonblockMsgBox(title, msg, log.callback(), nullptr, true, ok, cancel)
                : entry == Tip ? DlgLumoMsgBox::ShowDlgNonblockTip(title, msg, log.callback(), true, ok, cancel)
                               : DlgLumoMsgBox::ShowSinglePopupMsgBox(7, title, msg, log.callback(), nullptr,
                                                                      true, ok, cancel);
            shown = readBox(box);
            if (!box->isVisible())
                qWarning("non-modal box not shown");
            QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
            // Frees the answered box now, so that the next data row starts without it.
            flushDeletes();
            break;
        }
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // Saved before any test runs, because palettes() overwrites the flag.
        m_bSkin = QGlobalFunc::m_bIsNewSkin;
        // Held by pointer so that its lifetime runs from here to cleanupTestCase() and not with
        // the test object's own construction and destruction.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        QGlobalDataSignals::Instance();
    }

    void cleanupTestCase()
    {
        QGlobalFunc::m_bIsNewSkin = m_bSkin;
        m_data.reset();
    }

    // Runs after each test function and data row. The answerer goes first, then the current tip
    // and the per-id boxes, and only then are deferred deletes flushed, so that boxes merely
    // scheduled for deletion do not count as leaks.
    void cleanup()
    {
        ModalRunner::clearAnswerer();
        DlgLumoMsgBox::EdnDlgCheckInTip();
        DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
        flushDeletes();
        // Every box is gone, whatever way it was shown and answered.
        int iBoxes = 0;
        // allWidgets() also lists hidden and parentless widgets, so a box that was hidden but
        // never freed is found. Tests that leave a plain non-modal box unanswered therefore have
        // to delete it or give it a parent that dies with the test.
        for (QWidget* w : QApplication::allWidgets())
            iBoxes += qobject_cast<DlgLumoMsgBox*>(w) ? 1 : 0;
        QCOMPARE(iBoxes, 0);
    }

    // The positions follow from centring in 400 pixels. One button: (400 - 100) / 2 = 150. Two
    // short ones: 80 + 12 + 80 = 172, so Cancel starts at (400 - 172) / 2 = 114 and OK at 114 + 92
    // = 206. Two long ones: 212 in total, so Cancel starts at 94 and OK at 94 + 112 = 206 again.
    void entryPointTextsAndButtons_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("cancelVisible");
        QTest::addColumn<int>("width");   // of both buttons when two show
        QTest::addColumn<int>("cancelX");
        QTest::addColumn<int>("okX");

        const struct {
            EntryPoint entry;
            const char* name;
        } entries[] = {{Modal, "ShowLumoMsgBox"},
                       {ModalWithEvents, "ShowLumoMsgBoxWithEvents"},
                       {Nonblock, "ShowLumoNonblockMsgBox"},
                       {Tip, "ShowDlgNonblockTip"},
                       {SinglePopup, "ShowSinglePopupMsgBox"}};
        for (const auto& e : entries) {
            // One button: OK keeps its form width of 100 and is centred in the 400-pixel frame.
            QTest::addRow("%s one button", e.name) << int(e.entry) << "确定" << "" << false << 100 << -1 << 150;
            // Short OK text: both 80 wide, 12 apart, centred.
            QTest::addRow("%s two buttons", e.name) << int(e.entry) << "确定" << "取消" << true << 80 << 114 << 206;
            // Five characters or more: both 100 wide.
            QTest::addRow("%s long ok", e.name) << int(e.entry) << "登录内部账号" << "知道了" << true << 100 << 94
                                                << 206;
            // Four characters are still short.
            QTest::addRow("%s four chars", e.name) << int(e.entry) << "马上授权" << "取消" << true << 80 << 114 << 206;
        }
    }

    void entryPointTextsAndButtons()
    {
        QFETCH(int, entry);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        QFETCH(bool, cancelVisible);
        QFETCH(int, width);
        QFETCH(int, cancelX);
        QFETCH(int, okX);

        CallbackLog log;
        const Shown shown = showThrough(EntryPoint(entry), QStringLiteral("会议须知"),
                                        QStringLiteral("主持人结束会议"), ok, cancel, log);
        QCOMPARE(shown.title, QStringLiteral("会议须知"));
        QCOMPARE(shown.message, QStringLiteral("主持人结束会议"));
        QCOMPARE(shown.okText, ok);
        // Compared even when Cancel is hidden, so the button must carry the text it was given and
        // not one left over from the form.
        QCOMPARE(shown.cancelText, cancel);
        QCOMPARE(shown.cancelVisible, cancelVisible);
        QCOMPARE(shown.okX, okX);
        QCOMPARE(shown.okWidth, width);
        // The same for all rows: neither the number of buttons nor their width moves the row
        // vertically.
        QCOMPARE(shown.buttonY, 162);
        // With a single button the position of the hidden Cancel has no meaning; the -1 in those
        // rows is only a filler and is not compared.
        if (cancelVisible) {
            QCOMPARE(shown.cancelX, cancelX);
            QCOMPARE(shown.cancelWidth, width);
        }
        // OK answers 1, with null user data, exactly once.
        QCOMPARE(log.results, QList<int>{1});
        QCOMPARE(log.userData, QList<void*>{nullptr});
    }

    // Result 0 covers two different outcomes. Cancel and a listed event return 0 and also call the
    // callback with 0, while the red dot, Escape and a close request return 0 with no callback at
    // all. The callbacks column keeps them apart.
    void modalAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("withEvents");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("callbacks");

        QTest::newRow("ok") << "ok" << false << 1 << QList<int>{1};
        QTest::newRow("cancel") << "cancel" << false << 0 << QList<int>{0};
        QTest::newRow("red dot") << "reddot" << false << 0 << QList<int>{};
        QTest::newRow("escape") << "escape" << false << 0 << QList<int>{};
        QTest::newRow("close request") << "close" << false << 0 << QList<int>{};
        QTest::newRow("listed event") << "event" << true << 0 << QList<int>{0};
        QTest::newRow("with events, ok") << "ok" << true << 1 << QList<int>{1};
        QTest::newRow("with events, red dot") << "reddot" << true << 0 << QList<int>{};
    }

    void modalAnswers()
    {
        QFETCH(QString, action);
        QFETCH(bool, withEvents);
        QFETCH(int, result);
        QFETCH(QList<int>, callbacks);

        QPointer<QDialog> seen;
        // A null QPointer could also mean that the answerer never ran, so this flag is needed to
        // give the final null check its meaning.
        bool bAsked = false;
        // Runs inside the entry point call below, while the box exists. Each action must end the
        // box by itself; the closing check looks at its visibility.
        ModalRunner::setAnswerer([&](QDialog* dialog) {
            seen = dialog;
            bAsked = true;
            dialog->show();
            if (action == QLatin1String("ok"))
                QTest::mouseClick(button(dialog, "pushButtonOK"), Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(button(dialog, "pushButtonCancel"), Qt::LeftButton);
            else if (action == QLatin1String("reddot"))
                QTest::mouseClick(redDot(dialog), Qt::LeftButton);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (action == QLatin1String("close"))
                dialog->close();
            else if (action == QLatin1String("event")) {
                // Another event value is not listed and changes nothing.
                emit QGlobalDataSignals::Instance().sigMsbEvent(1);
                // If the unlisted value had closed the box, the listed one would prove nothing, so
                // the run stops here with -1, a value no row expects.
                if (!dialog->isVisible())
                    return -1;
                emit QGlobalDataSignals::Instance().sigMsbEvent(MSB_EVENT_GROUP_END);
            }
            // A box still up after its action reports -1 instead of its result, which could be 0
            // and pass for a dismissal.
            return dialog->isVisible() ? -1 : dialog->result();
        });

        CallbackLog log;
        const int iResult = withEvents
            ? DlgLumoMsgBox::ShowLumoMsgBoxWithEvents({MSB_EVENT_GROUP_END}, QStringLiteral("提示"),
                                                      QStringLiteral("确认离开此次会议？"), log.callback(), nullptr,
                                                      true, QStringLiteral("确认"), QStringLiteral("取消"))
            : DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("确认离开此次会议？"),
                                            log.callback(), nullptr, true, QStringLiteral("确认"),
                                            QStringLiteral("取消"));
        // The answer reaches the test twice, as the return value and through the callback, and
        // both are checked because dismissing the box separates them.
        QCOMPARE(iResult, result);
        QCOMPARE(log.results, callbacks);
        for (void* p : log.userData)
            QCOMPARE(p, nullptr);
        // A parentless modal box is gone once its entry point returns.
        QVERIFY(bAsked);
        // Deferred deletes are not flushed first, so the box must really be destroyed when the
        // entry point returns, not just scheduled for it.
        QVERIFY(seen.isNull());
    }

    // A modal box with a parent goes once answered, like one without: kept,
    // it would answer the discussion's end with its callback once more.
    void modalBoxWithParentGoesAfterItsAnswer()
    {
        QWidget parent;
        parent.resize(800, 600);
        ModalRunner::setAnswerer([](QDialog* dialog) {
            QTest::mouseClick(button(dialog, "pushButtonOK"), Qt::LeftButton);
            return dialog->result();
        });
        CallbackLog log;
        QCOMPARE(DlgLumoMsgBox::ShowLumoMsgBoxWithEvents({MSB_EVENT_GROUP_END}, QStringLiteral("提示"),
                                                         QStringLiteral("确定加入“一组”吗？"), log.callback(), &parent,
                                                         true, QStringLiteral("确定"), QStringLiteral("取消")),
                 1);
        QCOMPARE(log.results, QList<int>{1});
        // The parent is still alive here, so an empty list shows that the box was deleted by the
        // entry point and not along with its parent.
        QVERIFY(parent.findChildren<DlgLumoMsgBox*>().isEmpty());
        // Sends the event that the box had been listening for. The log staying at one entry shows
        // that no connection outlived the answer.
        emit QGlobalDataSignals::Instance().sigMsbEvent(MSB_EVENT_GROUP_END);
        QCOMPARE(log.results, QList<int>{1});
    }

    // Covers two absent arguments: a box with no callback still returns 1 for OK, and MsgBoxExec()
    // given no box returns 0 without calling the callback.
    void modalWithoutCallbackAndNullBox()
    {
        ModalRunner::setAnswerer([](QDialog* dialog) {
            QTest::mouseClick(button(dialog, "pushButtonOK"), Qt::LeftButton);
            return dialog->result();
        });
        QCOMPARE(DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("no callback"), nullptr,
                                               nullptr, true, QStringLiteral("确定"), QString()),
                 1);
        CallbackLog log;
        QCOMPARE(DlgLumoMsgBox::MsgBoxExec(nullptr, QStringLiteral("t"), QStringLiteral("m"), log.callback(), true,
                                           QStringLiteral("确定"), QStringLiteral("取消")),
                 0);
        QVERIFY(log.results.isEmpty());
    }

    // The parent going away during the run takes the box with it; the entry
    // point must not touch it afterwards.
    void parentDestroyedDuringModalRun()
    {
        // Allocated on the heap because the answerer deletes it; a stack widget would be destroyed
        // a second time at the end of the test.
        auto* parent = new QWidget;
        // The dialog parameter stays unnamed: deleting the parent destroys the box too, so its
        // result can no longer be read and a plain 0 is returned.
        ModalRunner::setAnswerer([parent](QDialog*) {
            delete parent;
            return 0;
        });
        QCOMPARE(DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("m"), nullptr, parent, true,
                                               QStringLiteral("确定"), QString()),
                 0);
    }

    void nonblockBoxIsFreedAfterItsAnswer_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << "pushButtonOK" << 1;
        QTest::newRow("cancel") << "pushButtonCancel" << 0;
    }

    void nonblockBoxIsFreedAfterItsAnswer()
    {
        QFETCH(QString, buttonName);
        QFETCH(int, expected);

        CallbackLog log;
        // Held in a QPointer because the box frees itself: the pointer turns null on deletion,
        // which makes both "still alive" and "gone" testable.
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("text"), log.callback(), nullptr, true, QStringLiteral("确定"),
            QStringLiteral("取消"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->parentWidget(), nullptr);   // no application window exists
        QTest::mouseClick(box->findChild<QPushButton*>(buttonName), Qt::LeftButton);
        QCOMPARE(log.results, QList<int>{expected});
        // Still alive inside the click, hidden and deaf to further answers.
        QVERIFY(box);
        QVERIFY(box->isHidden());
        // click() triggers the button directly, so it also reaches a button whose box is already
        // hidden, where a user could not click.
        button(box, "pushButtonOK")->click();
        emit QGlobalDataSignals::Instance().sigMsbEvent(MSB_EVENT_GROUP_END);
        QCOMPARE(log.results.size(), 1);
        flushDeletes();
        QVERIFY(box.isNull());
    }

    // The red dot is no answer: the callback stays silent and the box survives even a flush of
    // deferred deletes. It is left to its parent, whose destruction at the end of the test removes
    // it before cleanup() counts.
    void nonblockRedDotOnlyHides()
    {
        QWidget parent;
        CallbackLog log;
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("text"), log.callback(), &parent, true, QStringLiteral("确定"),
            QStringLiteral("取消"));
        QCOMPARE(box->parentWidget(), &parent);
        QTest::mouseClick(redDot(box), Qt::LeftButton);
        flushDeletes();
        QVERIFY(box);
        QVERIFY(box->isHidden());
        QVERIFY(log.results.isEmpty());
    }

    // Without a given parent the box belongs to the application's window.
    void nonblockFallsBackToTheMainWindow()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(100, 80, 1000, 700);
        mainWindow.show();
        // The lookup captures mainWindow by reference. The object holding it is declared after the
        // window and so is destroyed before it.
        AppWindows::Lookups lookups;
        lookups.mainWindow = [&mainWindow] { return &mainWindow; };
        TestSupport::ScopedLookups named(std::move(lookups));

        // Neither box is answered or deleted here; as children of mainWindow they go when it
        // leaves scope.
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("text"), nullptr, nullptr, true, QStringLiteral("确定"),
            QString());
        QPointer<DlgLumoMsgBox> tip =
            DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"), QStringLiteral("tip"), nullptr, true,
                                              QStringLiteral("确定"), QString());
        QCOMPARE(box->parentWidget(), &mainWindow);
        QCOMPARE(tip->parentWidget(), &mainWindow);
        // Shown over the visible main window, in its middle.
        const QRect rcMain = mainWindow.geometry();
        // With the geometry set above this is x = 100 + (1000 - 400) / 2 = 400 and y = 80 + (700 -
        // 216) / 2 = 322, the box being 400 by 216 pixels.
        QCOMPARE(box->pos(), QPoint(rcMain.x() + (rcMain.width() - 400) / 2, rcMain.y() + (rcMain.height() - 216) / 2));
    }

    // There is one current tip at a time. Raising another hides the old one at once and deletes it
    // later, without an answer, so the caller of a replaced tip hears nothing.
    void tipReplacesTipWithoutItsCallback()
    {
        CallbackLog first, second;
        QPointer<DlgLumoMsgBox> tip1 = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("签到"), QStringLiteral("one"), first.callback(), true, QStringLiteral("签到"), QString());
        QPointer<DlgLumoMsgBox> tip2 = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("签到"), QStringLiteral("two"), second.callback(), true, QStringLiteral("签到"),
            QStringLiteral("取消"));
        // The comparison is meaningful because the old tip is still alive: its deletion is
        // deferred, so its address cannot have been reused.
        QVERIFY(tip1 != tip2);
        QVERIFY(tip1->isHidden());
        flushDeletes();
        QVERIFY(tip1.isNull());
        QVERIFY(first.results.isEmpty());

        QTest::mouseClick(button(tip2, "pushButtonCancel"), Qt::LeftButton);
        QCOMPARE(second.results, QList<int>{0});
        flushDeletes();
        QVERIFY(tip2.isNull());

        // The check-in end removes the current tip silently.
        CallbackLog third;
        QPointer<DlgLumoMsgBox> tip3 = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("签到"), QStringLiteral("three"), third.callback(), true, QStringLiteral("签到"), QString());
        DlgLumoMsgBox::EdnDlgCheckInTip();
        flushDeletes();
        QVERIFY(tip3.isNull());
        QVERIFY(third.results.isEmpty());
    }

    // Hiding by the red dot does not end a tip's role as the current one. It stays alive through
    // the flush, and EdnDlgCheckInTip() still finds and removes it.
    void tipHiddenByRedDotIsStillTheTip()
    {
        QPointer<DlgLumoMsgBox> tip = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("提示"), QStringLiteral("m"), nullptr, true, QStringLiteral("确定"), QString());
        QTest::mouseClick(redDot(tip), Qt::LeftButton);
        flushDeletes();
        QVERIFY(tip);
        DlgLumoMsgBox::EdnDlgCheckInTip();
        flushDeletes();
        QVERIFY(tip.isNull());
    }

    // Boxes are kept per id. A second call with the id of an unanswered box refills that box and
    // replaces its callback, while another id gets a box of its own.
    void singlePopupReusesItsBox()
    {
        CallbackLog first, second;
        QPointer<DlgLumoMsgBox> a = DlgLumoMsgBox::ShowSinglePopupMsgBox(
            0, QStringLiteral("提示"), QStringLiteral("video"), first.callback(), nullptr, true,
            QStringLiteral("确定"), QString());
        QPointer<DlgLumoMsgBox> b = DlgLumoMsgBox::ShowSinglePopupMsgBox(
            0, QStringLiteral("提示"), QStringLiteral("video again"), second.callback(), nullptr, true,
            QStringLiteral("确定"), QStringLiteral("取消"));
        QCOMPARE(a.data(), b.data());
        QCOMPARE(label(b, "labelLumoMsgBoxInfo")->text(), QStringLiteral("video again"));
        // A two-button question on a box that showed one button offers Cancel again.
        QVERIFY(!button(b, "pushButtonCancel")->isHidden());

        QPointer<DlgLumoMsgBox> other = DlgLumoMsgBox::ShowSinglePopupMsgBox(
            1, QStringLiteral("提示"), QStringLiteral("audio"), nullptr, nullptr, true, QStringLiteral("确定"),
            QString());
        QVERIFY(other != a);

        QTest::mouseClick(button(b, "pushButtonOK"), Qt::LeftButton);
        // Only the callback from the latest call is answered; the one it replaced is dropped
        // silently.
        QVERIFY(first.results.isEmpty());
        QCOMPARE(second.results, QList<int>{1});
        // Answered: the id is free at once, before the old box is deleted.
        QPointer<DlgLumoMsgBox> c = DlgLumoMsgBox::ShowSinglePopupMsgBox(
            0, QStringLiteral("提示"), QStringLiteral("new"), nullptr, nullptr, true, QStringLiteral("确定"),
            QString());
        QVERIFY(c != a);
        flushDeletes();
        QVERIFY(a.isNull());
        QVERIFY(c);

        DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
        // No flush comes before this check: releasing the per-id boxes destroys them immediately,
        // unlike removing a tip, which is checked only after a flush.
        QVERIFY(c.isNull());
        QVERIFY(other.isNull());
    }

    // A callback that releases every per-id box deletes the answering box
    // inside its own button's slot.
    void callbackDeletingItsOwnBox()
    {
        int iCalls = 0;
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowSinglePopupMsgBox(
            2, QStringLiteral("提示"), QStringLiteral("share"),
            [&iCalls](int, void*) {
                ++iCalls;
                DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
            },
            nullptr, true, QStringLiteral("确定"), QString());
        // The box is destroyed while its own click is being handled, so the code that runs the
        // callback must not touch the box's members once the callback returns.
        QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(iCalls, 1);
        // Null without a flush, which confirms that the deletion happened inside the callback.
        QVERIFY(box.isNull());
    }

    // A tip callback that raises the next tip: the new one stays.
    void callbackRaisingTheNextTip()
    {
        QPointer<DlgLumoMsgBox> next;
        QPointer<DlgLumoMsgBox> tip = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("提示"), QStringLiteral("first"),
            [&next](int, void*) {
                // Runs while the first tip is still being answered. If that tip's remaining
                // handling cleared or deleted the current tip afterwards, it would hit this new
                // one and the checks below would find next null or hidden.
                next = DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"), QStringLiteral("second"), nullptr,
                                                         true, QStringLiteral("确定"), QString());
            },
            true, QStringLiteral("确定"), QString());
        QTest::mouseClick(button(tip, "pushButtonOK"), Qt::LeftButton);
        flushDeletes();
        QVERIFY(tip.isNull());
        QVERIFY(next);
        QVERIFY(next->isVisible());
    }

    // A listed event answers a non-modal box as Cancel does: the callback gets 0 and the box is
    // freed. Registering the same list twice must still give one callback, hence the exact
    // comparison with a single 0.
    void listenedEventClosesNonblockBox()
    {
        CallbackLog log;
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("提示"), QStringLiteral("邀请您加入讨论组"), log.callback(), true, QStringLiteral("加入"),
            QStringLiteral("稍后"));
        box->ListenEvents({MSB_EVENT_GROUP_END});
        box->ListenEvents({MSB_EVENT_GROUP_END});   // connected once
        emit QGlobalDataSignals::Instance().sigMsbEvent(1);
        QVERIFY(log.results.isEmpty());
        emit QGlobalDataSignals::Instance().sigMsbEvent(MSB_EVENT_GROUP_END);
        QCOMPARE(log.results, QList<int>{0});
        flushDeletes();
        QVERIFY(box.isNull());
    }

    void unlistedBoxIgnoresEvents()
    {
        CallbackLog log;
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("m"), log.callback(), nullptr, true, QStringLiteral("确定"),
            QString());
        // An empty list means that no event closes the box, not that all of them do.
        box->ListenEvents({});
        emit QGlobalDataSignals::Instance().sigMsbEvent(MSB_EVENT_GROUP_END);
        QVERIFY(log.results.isEmpty());
        QVERIFY(box->isVisible());
        // Unanswered and without a parent, the box has nothing to free it, so the test deletes it
        // before cleanup() counts.
        delete box.data();
    }

    // A name from outside (a breakout group's, say) with markup in it shows
    // as written, in the title and in the message.
    void markupInNamesShowsAsWritten()
    {
        const QString name = QStringLiteral("<b>一组</b>&amp;<img src=x>");
        CallbackLog log;
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowDlgNonblockTip(
            QStringLiteral("删除") + name, QStringLiteral("主持人邀请您加入“") + name + QStringLiteral("”"),
            log.callback(), true, QStringLiteral("加入"), QStringLiteral("稍后"));
        QVERIFY(box);
        QLabel* message = box->messageLabel();
        // A QLabel left at its default format guesses whether its text is rich, and the tags in
        // this name would make it render them instead of showing them.
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->text(), QStringLiteral("主持人邀请您加入“") + name + QStringLiteral("”"));
        // Covers the title and the other labels too. A label passes if its format is plain text or
        // if the raw tag does not occur in its text, as when the markup has been escaped.
        for (QLabel* label : box->findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText || !label->text().contains(QLatin1String("<b>")),
                     qPrintable(label->text()));
        delete box.data();
    }

    void longTitleIsShortened()
    {
        // Sixty wide characters are more than the title strip can hold, which forces the
        // shortening that the next checks look for.
        const QString longTitle = QString(60, QChar(0x4F1A));
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            longTitle, QString(300, QChar(0x8BAE)), nullptr, nullptr, true, QStringLiteral("确定"), QString());
        const QString shown = label(box, "labelLumoMsgBoxTip")->text();
        QVERIFY(shown.endsWith(QLatin1String("...")));
        // Dropping the three dots must leave a true beginning of the title, so text is cut from
        // the end only.
        QVERIFY(longTitle.startsWith(shown.left(shown.size() - 3)));
        QVERIFY(shown.size() - 3 < longTitle.size());
        QVERIFY(label(box, "labelLumoMsgBoxInfo")->wordWrap());
        // The message is not shortened: all 300 characters stay in the label, which wraps them.
        QCOMPARE(label(box, "labelLumoMsgBoxInfo")->text().size(), 300);

        // Setting a short title afterwards must show it whole, so the shortening does not stick to
        // the box.
        box->setMessageInfo(QStringLiteral("提示"), QStringLiteral("m"));
        QCOMPARE(label(box, "labelLumoMsgBoxTip")->text(), QStringLiteral("提示"));
        delete box.data();
    }

    // With uiStyle on, the colours follow the skin flag. With it off, both skins give the same
    // fixed colours, which is why the last two rows differ only in newSkin.
    void palettes_data()
    {
        QTest::addColumn<bool>("newSkin");
        QTest::addColumn<bool>("uiStyle");
        QTest::addColumn<QString>("frameColour");
        QTest::addColumn<QString>("okColour");
        QTest::addColumn<QString>("infoColour");
        QTest::addColumn<QString>("cancelBackground");

        QTest::newRow("light palette") << true << true << "#FFFFFF" << "#00AAA6" << "#595959" << "transparent";
        QTest::newRow("dark palette") << false << true << "#383C44" << "#5998FF" << "#E0E0E0" << "#565E6C";
        // The colours are matched as case-sensitive text, so the lower-case "#ffffff" here and the
        // upper-case "#FFFFFF" above are not interchangeable.
        QTest::newRow("fixed look, light") << true << false << "#ffffff" << "#5998FF" << "#3F434A" << "#FFFFFF";
        QTest::newRow("fixed look, dark") << false << false << "#ffffff" << "#5998FF" << "#3F434A" << "#FFFFFF";
    }

    void palettes()
    {
        QFETCH(bool, newSkin);
        QFETCH(bool, uiStyle);
        QFETCH(QString, frameColour);
        QFETCH(QString, okColour);
        QFETCH(QString, infoColour);
        QFETCH(QString, cancelBackground);

        // Set before the box is built and styled, so that construction and setUIStyle() see the
        // same skin.
        QGlobalFunc::m_bIsNewSkin = newSkin;
        DlgLumoMsgBox box;
        box.setUIStyle(uiStyle);
        // The style sheet is searched as plain text, so "background:" must be followed directly by
        // the colour; a space added there would fail this check.
        QVERIFY(box.findChild<QFrame*>(QStringLiteral("frameLumoMsgbox"))
                    ->styleSheet()
                    .contains(QStringLiteral("background:") + frameColour));
        QVERIFY(button(&box, "pushButtonOK")->styleSheet().contains(QStringLiteral("background:") + okColour));
        QVERIFY(label(&box, "labelLumoMsgBoxInfo")->styleSheet().contains(QStringLiteral("color:") + infoColour));
        QVERIFY(button(&box, "pushButtonCancel")
                    ->styleSheet()
                    .contains(QStringLiteral("background:") + cancelBackground));
        QVERIFY(button(&box, "pushButtonClose")->styleSheet().contains(QStringLiteral("guanbi copy 2_2x.svg")));
        // The box is never shown in this test, so isVisible() would be false for all of its
        // buttons. isHidden() is true only for one that was hidden explicitly.
        QVERIFY(button(&box, "pushButtonClose")->isHidden());
        QGlobalFunc::m_bIsNewSkin = m_bSkin;
    }

    void reportsShownAndHiddenToTheWhiteboard()
    {
        // The spy has to exist before the box is created, or the signal sent on showing would be
        // missed.
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDialogShow);
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("m"), nullptr, nullptr, true, QStringLiteral("确定"), QString());
        QVERIFY(!spy.isEmpty());
        // Looks at the last emission because showing a box may report more than once; what matters
        // is the final state, with the widget first and the shown flag second.
        QCOMPARE(spy.last().at(0).value<QWidget*>(), static_cast<QWidget*>(box.data()));
        QCOMPARE(spy.last().at(1).toBool(), true);
        QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.last().at(1).toBool(), false);
        flushDeletes();
    }

    void staysOnTopWhileSharing()
    {
        // Set before the box is raised, because the flag is expected on the box that the entry
        // point returns.
        ShareManager::GetInstance()->SetShareStatus(3);   // whiteboard
        QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("m"), nullptr, nullptr, true, QStringLiteral("确定"), QString());
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        // Changing the window flags of a visible Qt widget hides it, so staying on top is not
        // enough: the box must also still be showing.
        QVERIFY(box->isVisible());
        // The share status belongs to a process-wide object; left at 3, it would put the boxes of
        // later tests in sharing mode.
        ShareManager::GetInstance()->SetShareStatus(0);
        delete box.data();
    }
};

ZEL_KIT_TEST_MAIN(TestDlgLumoMsgBox)
#include "tst_dlglumomsgbox.moc"
