// The controller's meeting-in-progress road through the real dialog: what it
// shows, each answer clicked in a real modal run, and the answer it passes on.
#include "TestSupport.h"

#include "Common/ModalRunner.h"
#include "Controller/MeetingController.h"
#include "Dialog/ConfirmWidget3.h"
#include "Dialog/QDlgMessageBox.h"
#include "QGlobalDataSignals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

// Takes the controller's meeting-in-progress path through the real dialog instead of a canned
// answer. controllerRoad queues a script, calls OnMeetingAlreadyExist, which blocks in the modal
// run, and the script then clicks the real buttons from inside that run. Steps for the dialog go
// through act, and the step "box:ok" goes to the shared question box that Yes brings up.
// Afterwards the texts seen and the code carried by sigReturnMeetingExist are compared.
QLabel* label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name)); }
QAbstractButton* button(QWidget* w, const char* name) { return w->findChild<QAbstractButton*>(QLatin1String(name)); }

// Clicks are sent directly to the button found by its object name. An unknown action is reported
// as a failure, so a misspelt script cannot pass as a step that does nothing.
void act(QDialog* dialog, const QString& action)
{
    if (action == QLatin1String("yes"))
        QTest::mouseClick(button(dialog, "pushButtonYes"), Qt::LeftButton);
    else if (action == QLatin1String("return"))
        QTest::mouseClick(button(dialog, "toolButtonReturn"), Qt::LeftButton);
    else if (action == QLatin1String("cancel"))
        QTest::mouseClick(button(dialog, "toolButtonCancel"), Qt::LeftButton);
    else
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
}

} // namespace

class TestMeetingExistDialog : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }

    void cleanup()
    {
        // No answerer may be left over here, since the test depends on a real modal run. The
        // question box is shared between runs, so it is only hidden.
        ModalRunner::clearAnswerer();
        if (QDlgMessageBox::s_pInst)
            QDlgMessageBox::s_pInst->hide();
    }

    void cleanupTestCase()
    {
        // The box outlives the single rows and is deleted once, before the user data goes.
        delete QDlgMessageBox::s_pInst;
        m_data.reset();
    }

    // The controller's meeting-in-progress road with a real modal run.
    void controllerRoad_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("result");
        QTest::newRow("return") << QStringList{"return"} << 102;
        // A restart takes two clicks: Yes only asks the question, and OK in the box then ends the
        // dialog with 101.
        QTest::newRow("restart") << QStringList{"yes", "box:ok"} << 101;
        QTest::newRow("cancel") << QStringList{"cancel"} << 0;
    }

    void controllerRoad()
    {
        QFETCH(QStringList, script);
        QFETCH(int, result);

        QSignalSpy returned(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigReturnMeetingExist);
        QString shown;
        // Has to be queued before the call below, which does not return until the dialog is
        // answered. The timer fires in the dialog's own event loop, so the locals captured by
        // reference are still alive.
        QTimer::singleShot(0, this, [&] {
            auto* d = qobject_cast<ConfirmWidget3*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Read before the first click, while the dialog is sure to exist.
            shown = label(d, "labelMsg")->text() + QLatin1Char('|') + label(d, "labelMsg_2")->text();
            for (const QString& step : script) {
                if (step == QLatin1String("box:ok"))
                    QTest::mouseClick(button(QDlgMessageBox::s_pInst, "pushButtonOK"), Qt::LeftButton);
                else
                    act(d, step);
            }
        });
        MeetingController::Instance()->OnMeetingAlreadyExist(QStringLiteral("400000001"), QStringLiteral("王主持的会"));
        QCOMPARE(shown, QStringLiteral("会议主题：王主持的会|会议号：400000001"));
        QCOMPARE(returned.count(), 1);
        QCOMPARE(returned.first().at(0).toInt(), result);
        QVERIFY(ZelSim::settle());
    }
};

ZEL_TEST_MAIN(TestMeetingExistDialog)
#include "tst_meetingexistdialog.moc"
