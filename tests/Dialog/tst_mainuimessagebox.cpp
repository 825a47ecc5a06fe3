// The main-window message box: texts and buttons, the answers of every way
// to end it, its fixed look in both palettes and dragging.
#include "KitTestSupport.h"

#include "Common/GenerateResources.h"
#include "Common/ModalRunner.h"
#include "Dialog/MainUIMessageBox.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"
#include "Component/WindowKind.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// The search goes through all descendants and yields null when no object has that name. Callers
// dereference the result at once, so the names passed in must match the dialog's object names
// exactly.
QLabel* label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name)); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

// Runs the dialog modally while the script plays the user. The return value is whatever
// ModalRunner::exec reports, so a test can compare it with the answer it expects.
int runModal(QDialog* dialog, std::function<void()> script)
{
    // Queued before exec(), because exec() does not return until the dialog has ended. The zero
    // timer fires from the event loop once the dialog is up. With the dialog as context object,
    // the call is dropped if the dialog dies first.
    QTimer::singleShot(0, dialog, [dialog, script] {
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        script();
        // A script that failed to close the dialog would leave exec() waiting forever. The value
        // -1 is neither 0 nor 1, so the caller's comparison fails instead of the run hanging.
        if (dialog->isVisible())
            dialog->done(-1);
    });
    return ModalRunner::exec(dialog);
}

} // namespace

// Each test builds its own box, so the state they share is the global skin flag and the scoped
// user data. The first is put back after every test, the second lives for the whole run.
class TestMainUIMessageBox : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that it can start in initTestCase() and end in cleanupTestCase(), not
    // with the test object itself.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The skin flag as it stood before the first test.
    bool m_bSkin = false;

private slots:
    void initTestCase()
    {
        m_bSkin = QGlobalFunc::m_bIsNewSkin;
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        QGlobalDataSignals::Instance();
    }

    // Qt Test calls this after each data row, also after a failed one, so the flag that looks()
    // leaves inverted never reaches the next test.
    void cleanup() { QGlobalFunc::m_bIsNewSkin = m_bSkin; }

    void cleanupTestCase() { m_data.reset(); }

    // The parent is declared before the box, so the box is destroyed first and the parent never
    // tries to delete an object on the stack.
    void construction()
    {
        QWidget parent;
        MainUIMessageBox box(QStringLiteral("网络异常，请检查网络"), &parent);
        QCOMPARE(box.parentWidget(), &parent);
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(box.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!box.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(WindowKind::kindOf(&box), WindowKind::Kind::Dialog);
        QCOMPARE(box.windowTitle(), QStringLiteral("提示"));
        // The card's size: the window is opaque, a row beside the card would show its ground.
        QCOMPARE(box.size(), QSize(400, 200));
        QCOMPARE(label(&box, "lblTitle")->text(), QStringLiteral("提示"));
        QCOMPARE(label(&box, "lblMessage")->text(), QStringLiteral("网络异常，请检查网络"));
        QVERIFY(!label(&box, "lblMessage")->wordWrap());
        // The box has not been shown, so isVisible() would be false for every child. isHidden()
        // tells a button that was hidden explicitly from one that will appear together with the
        // box.
        QVERIFY(button(&box, "pbClose")->isHidden());
        QVERIFY(!button(&box, "pushButton_close")->isHidden());
        QVERIFY(button(&box, "pushButton_min")->isHidden());
        QVERIFY(button(&box, "pushButton_max")->isHidden());

        box.setMessage(QStringLiteral("第一行\n第二行"));
        QCOMPARE(label(&box, "lblMessage")->text(), QStringLiteral("第一行\n第二行"));
    }

    // The cancel column has three states: 0 and 1 are passed to showCancel(), -1 leaves the box as
    // constructed. OK sits at x 150 when alone and at 205 beside Cancel, which itself stays at 94.
    void buttons_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("cancel");   // -1: showCancel not called
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<int>("okX");

        QTest::newRow("notice, network") << "网络异常，请检查网络" << 0 << false << 150;
        QTest::newRow("notice, meeting full") << "加入会议失败，当前会议已达到最大会议容量" << 0 << false << 150;
        QTest::newRow("notice, share full") << "加入会议失败，已达到最大共享会议容量" << 0 << false << 150;
        QTest::newRow("question") << "确定退出吗？" << 1 << true << 205;
        // Pins the default: without a showCancel() call the box looks like a question, with both
        // buttons.
        QTest::newRow("as built") << "m" << -1 << true << 205;
    }

    void buttons()
    {
        QFETCH(QString, message);
        QFETCH(int, cancel);
        QFETCH(bool, cancelShown);
        QFETCH(int, okX);

        MainUIMessageBox box(message, nullptr);
        if (cancel >= 0)
            box.showCancel(cancel != 0);
        // Needed before the isVisible() checks below, which are true only for children of a shown
        // window.
        box.show();
        QCOMPARE(label(&box, "lblMessage")->text(), message);
        QPushButton* ok = button(&box, "pbOk");
        QPushButton* pbCancel = button(&box, "pbCancel");
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(pbCancel->text(), QStringLiteral("取消"));
        QVERIFY(ok->isVisible());
        QCOMPARE(pbCancel->isVisible(), cancelShown);
        QCOMPARE(ok->pos(), QPoint(okX, 144));
        if (cancelShown)
            QCOMPARE(pbCancel->pos(), QPoint(94, 144));
    }

    // Gives eleven rows: six ways to end a question and five to end a notice. Only OK answers 1;
    // every other way answers 0, whether or not Cancel is there.
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<int>("result");

        for (bool withCancel : {true, false}) {
            const char* suffix = withCancel ? "question" : "notice";
            QTest::addRow("ok, %s", suffix) << "ok" << withCancel << 1;
            // A notice hides its Cancel button, so there is nothing to click and the row is left
            // out.
            if (withCancel)
                QTest::addRow("cancel, %s", suffix) << "cancel" << withCancel << 0;
            QTest::addRow("red dot, %s", suffix) << "reddot" << withCancel << 0;
            QTest::addRow("close button, %s", suffix) << "closebutton" << withCancel << 0;
            QTest::addRow("escape, %s", suffix) << "escape" << withCancel << 0;
            QTest::addRow("close request, %s", suffix) << "close" << withCancel << 0;
        }
    }

    void answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, withCancel);
        QFETCH(int, result);

        // On the heap and watched by a QPointer, which turns null if the dialog deletes itself.
        // That is how the ownership check after the run can notice it.
        QPointer<MainUIMessageBox> box = new MainUIMessageBox(QStringLiteral("网络异常，请检查网络"), nullptr);
        box->showCancel(withCancel);
        // Attached before the run, since a spy records only what is emitted after its
        // construction.
        QSignalSpy finished(box.data(), &QDialog::finished);
        // The remaining action, "close", falls to the last branch. pbClose is a hidden button, so
        // it is triggered with click(), which does not need a visible widget as a simulated mouse
        // click does.
        const int got = runModal(box, [&] {
            if (action == QLatin1String("ok"))
                QTest::mouseClick(button(box, "pbOk"), Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(button(box, "pbCancel"), Qt::LeftButton);
            else if (action == QLatin1String("reddot"))
                QTest::mouseClick(button(box, "pushButton_close"), Qt::LeftButton);
            else if (action == QLatin1String("closebutton"))
                button(box, "pbClose")->click();
            else if (action == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        QCOMPARE(got, result);
        QVERIFY(box);   // the caller deletes it
        QVERIFY(box->isHidden());
        // One answer for anyone listening to the dialog's end.
        QVERIFY(!finished.isEmpty());
        QCOMPARE(finished.first().at(0).toInt(), result);
        delete box.data();
    }

    // Both buttons are hidden, so their clicked signal is emitted by name instead of clicking
    // them. The box must stay open, whatever is connected to them.
    void otherMacDotsAreIgnored()
    {
        MainUIMessageBox box(QStringLiteral("m"), nullptr);
        box.show();
        QMetaObject::invokeMethod(button(&box, "pushButton_min"), "clicked");
        QMetaObject::invokeMethod(button(&box, "pushButton_max"), "clicked");
        QVERIFY(box.isVisible());
    }

    // The look is fixed: the same sheet and colours in both palettes.
    void looks_data()
    {
        QTest::addColumn<bool>("lightSkin");
        QTest::newRow("dark palette") << false;
        QTest::newRow("light palette") << true;
    }

    void looks()
    {
        QFETCH(bool, lightSkin);
        QGlobalFunc::m_bIsNewSkin = lightSkin;
        MainUIMessageBox box(QStringLiteral("m"), nullptr);
        box.showCancel(true);
        QVERIFY(!box.styleSheet().isEmpty());
        QCOMPARE(box.styleSheet(), GenerateResources::LoadQss(QStringLiteral(":/qss/dialog/mainui_messagebox.qss")));
        // Flipped while the box exists, so the sheet is compared both for a box built under one
        // palette and after the switch to the other. The expected sheet is loaded again under the
        // new value.
        QGlobalFunc::m_bIsNewSkin = !lightSkin;
        QCOMPARE(box.styleSheet(), GenerateResources::LoadQss(QStringLiteral(":/qss/dialog/mainui_messagebox.qss")));
        box.show();
        QFrame* frame = box.findChild<QFrame*>(QStringLiteral("frame"));
        // Pixels are read in the frame's coordinates. Adding a button's pos() to them works as
        // long as the buttons are direct children of the frame.
        const QImage image = frame->grab().toImage();
        QCOMPARE(image.pixelColor(10, 100).name(), QStringLiteral("#ffffff"));
        QCOMPARE(image.pixelColor(button(&box, "pbOk")->pos() + QPoint(4, 18)).name(), QStringLiteral("#5998ff"));
        // Offset 0 samples the leftmost column of Cancel, its edge, while the OK sample lies 4
        // pixels inside the button.
        QCOMPARE(image.pixelColor(button(&box, "pbCancel")->pos() + QPoint(0, 18)).name(), QStringLiteral("#e0e0e0"));
    }

    void dragWithAnyButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void dragWithAnyButton()
    {
        // This local hides the button() helper for the rest of the function. The value travels as
        // int and is cast back to Qt::MouseButton below.
        QFETCH(int, button);
        MainUIMessageBox box(QStringLiteral("m"), nullptr);
        box.move(100, 100);
        box.show();
        const QPoint start = box.pos();
        const auto b = Qt::MouseButton(button);
        // The real cursor is moved along with each event, so a handler reading QCursor::pos() and
        // one reading the event's own position see the same point.
        QCursor::setPos(start + QPoint(50, 5));
        QTest::mousePress(&box, b, Qt::NoModifier, QPoint(50, 5));
        QCursor::setPos(start + QPoint(80, 25));
        // A move event names no changed button; the held one goes into the buttons argument. From
        // the press at (50, 5) to (80, 25) the distance is (30, 20), which the box must follow
        // exactly.
        QMouseEvent move(QEvent::MouseMove, QPoint(80, 25), start + QPoint(80, 25), Qt::NoButton, b, Qt::NoModifier);
        QApplication::sendEvent(&box, &move);
        QCOMPARE(box.pos(), start + QPoint(30, 20));
        QTest::mouseRelease(&box, b, Qt::NoModifier, QPoint(80, 25));
        // Released: moving no longer drags.
        QCursor::setPos(start + QPoint(200, 200));
        // No button is held now, and the point is far from the last one, so a drag that had not
        // ended would show up as a jump.
        QMouseEvent after(QEvent::MouseMove, QPoint(10, 10), start + QPoint(200, 200), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&box, &after);
        QCOMPARE(box.pos(), start + QPoint(30, 20));
    }
};

ZEL_KIT_TEST_MAIN(TestMainUIMessageBox)
#include "tst_mainuimessagebox.moc"
