// The create-groups dialog on its own: its limit, the values it hands to
// the library when the create button is pressed, the ways it closes, and
// dragging it by the left button only.
#include "TestSupport.h"
#include "WindowChecks.h"

#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "ZelSim.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>

#include <memory>

class TstCreateGroupsDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared after m_data so that it is destroyed first; cleanup resets the two in the same
    // order. The dialog thus lives wholly inside the scope of the user data.
    std::unique_ptr<MeetingRoomGroupDiscussion> m_dlg;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_dlg = std::make_unique<MeetingRoomGroupDiscussion>();
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get(), TestWaits::kHangMs));
        // Emptied last, so that calls made while the dialog is built and shown don't count in a
        // test.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        m_dlg.reset();
        m_data.reset();
    }

    void startsWithTheDefaultLimit()
    {
        QCOMPARE(m_dlg->groupLimitTip()->text(), QStringLiteral("本场会议最多支持5个分组，如需更多请联系企业管理员"));
        QCOMPARE(m_dlg->groupCount()->minimum(), 1);
        QCOMPARE(m_dlg->groupCount()->maximum(), 5);
        QCOMPARE(m_dlg->groupCount()->value(), 2);
        QVERIFY(m_dlg->radio(0)->isChecked());
        // The inner editor takes no typed text, so the number changes by steps or by setValue,
        // which keep it in range.
        QVERIFY(m_dlg->groupCount()->findChild<QLineEdit*>()->isReadOnly());
    }

    // On the dark dialog the count shows its up and down arrows and each
    // way of assigning its radio circle, as the user sees them.
    void arrowsAndCirclesShow()
    {
        const QImage shot = m_dlg->grab().toImage();
        QSpinBox* spin = m_dlg->groupCount();
        QStyleOptionSpinBox spinOption;
        // The option is filled by hand because the spin box's own initStyleOption is protected.
        // The button symbols and the frame go in as well, since a style may place the arrows by
        // them.
        spinOption.initFrom(spin);
        spinOption.subControls = QStyle::SC_All;
        spinOption.buttonSymbols = spin->buttonSymbols();
        spinOption.frame = true;
        spinOption.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        // Style rectangles are relative to the spin box, the picture to the dialog; this offset
        // converts one to the other.
        const QPoint spinAt = spin->mapTo(m_dlg.get(), QPoint());
        for (QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &spinOption, arrow, spin);
            QVERIFY2(r.width() >= 8 && r.height() >= 6, qPrintable(QStringLiteral("arrow %1 has no room").arg(int(arrow))));
            QVERIFY2(WindowChecks::inkIn(shot, r.translated(spinAt), 120).pixels > 4, qPrintable(QStringLiteral("arrow %1 not shown").arg(int(arrow))));
        }
        for (int type : {0, 1}) {
            QRadioButton* radio = m_dlg->radio(type);
            QStyleOptionButton option;
            option.initFrom(radio);
            const QRect r = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            QVERIFY2(r.width() >= 12, qPrintable(radio->text()));
            QVERIFY2(WindowChecks::inkIn(shot, r.translated(radio->mapTo(m_dlg.get(), QPoint())), 120).pixels > 10, qPrintable(radio->text()));
        }
    }

    void limitClampsTheCount_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("maximum");
        // A limit of 3 under a count of 5 pulls the count down to 3, while in the next row a limit
        // of 8 leaves the count at 2.
        QTest::newRow("lower") << 5 << 3 << 3 << 3;
        QTest::newRow("higher") << 2 << 8 << 2 << 8;
        QTest::newRow("zero keeps one") << 2 << 0 << 1 << 1;
        QTest::newRow("negative keeps one") << 3 << -4 << 1 << 1;
    }
    void limitClampsTheCount()
    {
        QFETCH(int, before);
        QFETCH(int, limit);
        QFETCH(int, after);
        QFETCH(int, maximum);
        // Set while the default maximum of 5 still holds, so a row's starting count must lie
        // within 1 to 5 or it would be clamped here already.
        m_dlg->groupCount()->setValue(before);
        m_dlg->SetMaxGroup(limit);
        QCOMPARE(m_dlg->groupCount()->value(), after);
        QCOMPARE(m_dlg->groupCount()->minimum(), 1);
        QCOMPARE(m_dlg->groupCount()->maximum(), maximum);
        // The text names the limit in force, not the one passed in: for 0 or -4 it says 1.
        QCOMPARE(m_dlg->groupLimitTip()->text(),
                 QStringLiteral("本场会议最多支持%1个分组，如需更多请联系企业管理员").arg(maximum));
    }

    void createSendsCountAndType_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("type");
        QTest::newRow("automatic") << 3 << 0;
        QTest::newRow("manual") << 2 << 1;
        QTest::newRow("attendees choose") << 4 << 2;
    }
    void createSendsCountAndType()
    {
        QFETCH(int, count);
        QFETCH(int, type);
        m_dlg->groupCount()->setValue(count);
        QTest::mouseClick(m_dlg->radio(type), Qt::LeftButton);
        QTest::mouseClick(m_dlg->createButton(), Qt::LeftButton);
        // The second press shows that the button stays usable after a request, hence two calls
        // below; the arguments are compared on the later one.
        QTest::mouseClick(m_dlg->createButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::CreateDiscussionGroup"), 2);
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::CreateDiscussionGroup").args, (QVariantList{count, type}));
        // It stays open until the library answers.
        QVERIFY(m_dlg->isVisible());
    }

    void closingSendsNothing_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::newRow("cancel") << false;
        QTest::newRow("title strip") << true;
    }
    void closingSendsNothing()
    {
        QFETCH(bool, strip);
        QPushButton* close = strip ? m_dlg->titleStrip()->closeButton() : m_dlg->cancelButton();
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::CreateDiscussionGroup"), 0);
    }

    void dragsWithTheLeftButtonOnly()
    {
        const QPoint start = m_dlg->pos();
        // A move event names no button of its own; the held ones come in the buttons argument,
        // here the right one alone.
        QMouseEvent right(QEvent::MouseMove, QPoint(50, 300), m_dlg->mapToGlobal(QPoint(50, 300)), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_dlg.get(), &right);
        QCOMPARE(m_dlg->pos(), start);
        QTest::mousePress(m_dlg.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 300));
        // The global position is worked out now, before the dialog moves. From the press at (50,
        // 300) to (80, 320) is 30 right and 20 down, the shift expected of the dialog.
        QMouseEvent move(QEvent::MouseMove, QPoint(80, 320), m_dlg->mapToGlobal(QPoint(80, 320)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_dlg.get(), &move);
        QCOMPARE(m_dlg->pos(), start + QPoint(30, 20));
        QTest::mouseRelease(m_dlg.get(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 320));
        QCoreApplication::sendEvent(m_dlg.get(), &move);
        QCOMPARE(m_dlg->pos(), start + QPoint(30, 20));
    }
};

ZEL_TEST_MAIN(TstCreateGroupsDialog)
#include "tst_creategroupsdialog.moc"
