// A secondary window's rounded corners: the mask keeps only what the window
// paints over, so no pixel of its background shows around a corner; the
// window a pop-up belongs to; Qt's own file dialog painting its ground.
#include "KitTestSupport.h"
#include "WindowChecks.h"

#include "Component/FileDialogs.h"
#include "Component/WindowKind.h"

#include <QFileDialog>
#include <QPainter>
#include <QWindow>

namespace {

// Paints its whole rectangle rounded, as the client's pop-ups do.
class RoundedPopUp : public QWidget {
public:
    explicit RoundedPopUp(int radius) : m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QStringLiteral("#2B2D33")));
        painter.drawRoundedRect(rect(), m_radius, m_radius);
    }

private:
    int m_radius;
};

} // namespace

class TstWindowKind : public QObject {
    Q_OBJECT

private slots:
    void cornerMask_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        QTest::newRow("menu") << QSize(132, 200) << 4;
        QTest::newRow("toast") << QSize(360, 48) << 6;
        QTest::newRow("device picker") << QSize(300, 150) << 8;
        QTest::newRow("radius beyond half the height") << QSize(120, 12) << 10;
    }
    // Pure: whole sides and the middle, only the corners cut, symmetric.
    void cornerMask()
    {
        QFETCH(QSize, size);
        QFETCH(int, radius);
        const QRegion mask = WindowKind::cornerMask(size, radius);
        const int rx = qMin(radius, size.width() / 2);
        const int ry = qMin(radius, size.height() / 2);
        QVERIFY(mask.contains(QRect(0, ry, size.width(), size.height() - 2 * ry)));
        QVERIFY(mask.contains(QRect(rx, 0, size.width() - 2 * rx, size.height())));
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(size.width() - 1, size.height() - 1)));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(mask.contains(QPoint(x, y)), mask.contains(QPoint(size.width() - 1 - x, size.height() - 1 - y)));
        QCOMPARE(WindowKind::cornerMask(size, 0), QRegion(QRect(QPoint(), size)));
        QVERIFY(WindowKind::cornerMask(QSize(), radius).isEmpty());
    }

    void roundedWindowShowsNoBackground_data() { cornerMask_data(); }
    void roundedWindowShowsNoBackground()
    {
        QFETCH(QSize, size);
        QFETCH(int, radius);
        RoundedPopUp popUp(radius);
        WindowKind::setUp(&popUp, WindowKind::Kind::Menu, QStringLiteral("更多"), {}, radius);
        popUp.resize(size);
        popUp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popUp, TestWaits::kHangMs));
        QTRY_VERIFY(!popUp.mask().isEmpty());
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(&popUp));
    }

    // A panel popped out of its window and docked into it again (the room's
    // attendee and chat panel) shows its whole rectangle there: the popped
    // window's corners go, whatever size it docks at, and come back when it
    // pops out again.
    void dockedAgainKeepsNoCorners()
    {
        QWidget holder;
        holder.resize(600, 800);
        RoundedPopUp* panel = new RoundedPopUp(8);
        panel->setParent(&holder);
        WindowKind::setUp(panel, WindowKind::Kind::Panel, QStringLiteral("参会者"), {}, 8);
        panel->resize(520, 500);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel, TestWaits::kHangMs));
        QTRY_VERIFY(!panel->mask().isEmpty());

        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder, TestWaits::kHangMs));
        panel->setWindowFlags(Qt::FramelessWindowHint);
        panel->setGeometry(0, 40, 319, 700);
        panel->show();
        QVERIFY(!panel->isWindow());
        const QRect cut = panel->mask().boundingRect();
        QVERIFY2(panel->mask().isEmpty(),
                 qPrintable(QStringLiteral("a docked panel cut to %1 x %2").arg(cut.width()).arg(cut.height())));
        QCOMPARE(holder.childAt(160, 700), panel);

        WindowKind::setUp(panel, WindowKind::Kind::Panel, QStringLiteral("参会者"), {}, 8);
        panel->resize(520, 500);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel, TestWaits::kHangMs));
        QTRY_VERIFY(!panel->mask().isEmpty());
    }

    // A menu of one window opened from another (a device picker of the
    // room from the share toolbar while the room is minimised) belongs to
    // the window it was opened from while that one shows, else to its
    // parent's window.
    void belongsToTheWindowItWasOpenedFrom_data()
    {
        QTest::addColumn<bool>("openerShown");
        QTest::newRow("opener shown") << true;
        QTest::newRow("opener hidden") << false;
    }
    void belongsToTheWindowItWasOpenedFrom()
    {
        QFETCH(bool, openerShown);
        QWidget room;
        QWidget bar;
        WindowKind::setUp(&bar, WindowKind::Kind::Panel, QStringLiteral("共享工具栏"));
        auto* picker = new QWidget(&room);
        WindowKind::setUp(picker, WindowKind::Kind::Menu, QStringLiteral("选择麦克风"));
        room.show();
        if (openerShown)
            bar.show();
        WindowKind::setOpener(picker, &bar);
        picker->show();
        QVERIFY(picker->windowHandle());
        QCOMPARE(picker->windowHandle()->transientParent(), (openerShown ? &bar : &room)->windowHandle());
    }

    // A window of the room popped out while the room is minimised (the user
    // shares): IceWM flags a window mapped for a minimised one as asking for
    // attention, so it belongs to the program as a whole, also while another
    // window of ours is active (IceWM would hand that one's focus to it).
    void neverBelongsToAMinimisedWindow_data()
    {
        QTest::addColumn<bool>("barActive");
        QTest::newRow("the share toolbar active") << true;
        QTest::newRow("no other window of ours") << false;
    }
    void neverBelongsToAMinimisedWindow()
    {
        QFETCH(bool, barActive);
        QWidget room;
        QWidget bar;
        WindowKind::setUp(&bar, WindowKind::Kind::Panel, QStringLiteral("共享工具栏"));
        auto* panel = new QWidget(&room);
        WindowKind::setUp(panel, WindowKind::Kind::Panel, QStringLiteral("参会者"));
        room.showMinimized();
        QVERIFY(room.isMinimized());
        if (barActive) {
            bar.show();
            QApplication::setActiveWindow(&bar);
        }
        panel->show();
        QVERIFY(panel->windowHandle());
        QCOMPARE(panel->windowHandle()->transientParent(), static_cast<QWindow*>(nullptr));
        // Once the room is back, its windows belong to it again.
        panel->hide();
        room.showNormal();
        panel->show();
        QCOMPARE(panel->windowHandle()->transientParent(), room.windowHandle());
    }

    // A prompt of a window that has just hidden (the check-in's end notice
    // as its dialog hides) is no transient of the hidden window, which the
    // window manager does not know: it would list the prompt of its own.
    void neverBelongsToAHiddenWindow()
    {
        QWidget dialog;
        WindowKind::setUp(&dialog, WindowKind::Kind::Dialog, QStringLiteral("签到"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, TestWaits::kHangMs));
        dialog.hide();
        auto* notice = new QWidget(&dialog);
        WindowKind::setUp(notice, WindowKind::Kind::Dialog, QStringLiteral("提示"));
        notice->show();
        QVERIFY(notice->windowHandle());
        QVERIFY(notice->windowHandle()->transientParent() != dialog.windowHandle());
    }

    // Qt's own file dialog, set up as ours: framed by the window manager,
    // and its ground its own, also under its opener's style sheet that
    // clears every ground.
    void fileDialogPaintsItsOwnGround()
    {
        QWidget opener;
        opener.setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
        QFileDialog dialog(&opener, QStringLiteral("导出会议纪要"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FileDialogs::setUp(&dialog);
        QCOMPARE(WindowKind::kindOf(&dialog), std::optional<WindowKind::Kind>(WindowKind::Kind::Framed));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("导出会议纪要"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, TestWaits::kHangMs));
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(&dialog));
    }
};

ZEL_KIT_TEST_MAIN(TstWindowKind)
#include "tst_windowkind.moc"
