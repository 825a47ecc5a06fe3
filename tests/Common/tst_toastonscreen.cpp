// Toasts on real desktops (Xvfb under icewm, openbox and metacity): a press
// on a toast lying over a prompt's button reaches the button, as the user
// sees the button through a notice that has nothing to press; the chat's
// saved notice keeps its own button pressable.
#include "KitTestSupport.h"
#include "TestWaits.h"
#include "X11Session.h"

#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "QGlobalDataSignals.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using X11Test::WindowManager;
Q_DECLARE_METATYPE(X11Test::WindowManager)

namespace {

constexpr int kHang = TestWaits::kHangMs;

xcb_window_t idOf(const QWidget* w) { return xcb_window_t(w->winId()); }

// The window manager has placed window where Qt believes it is.
bool placed(const X11Test::Probe& x, const QWidget* window)
{
    return x.viewable(idOf(window)) && x.wmState(idOf(window)) == 1
        && x.onScreen(idOf(window)).topLeft() == window->mapToGlobal(QPoint(0, 0));
}

// A prompt of the program with one button, shown and placed.
struct Prompt {
    QWidget window;
    QPushButton* button = nullptr;

    [[nodiscard]] bool show(const X11Test::Probe& x)
    {
        WindowKind::setUp(&window, WindowKind::Kind::Dialog, QStringLiteral("确认"));
        window.setGeometry(500, 300, 500, 240);
        button = new QPushButton(QStringLiteral("确定"), &window);
        button->setGeometry(50, 100, 400, 44);
        WindowKind::openForUser(&window);
        return QTest::qWaitForWindowExposed(&window, kHang)
            && X11Test::waitFor([&] { return placed(x, &window); }, kHang);
    }
};

} // namespace

class TstToastOnScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<WindowManager>(); }
    void init()
    {
        const bool driver = qstrcmp(QTest::currentTestFunction(), "onEachDesktop") == 0;
        if (driver == X11Test::inside())
            QSKIP(driver ? "the desktop's own run" : "runs inside the X session (onEachDesktop)");
    }

    // Outside: the checks below, run inside a session of each window manager.
    void onEachDesktop_data()
    {
        QTest::addColumn<WindowManager>("wm");
        for (WindowManager wm : {WindowManager::IceWM, WindowManager::Openbox, WindowManager::Metacity})
            QTest::newRow(X11Test::windowManagerName(wm)) << wm;
    }
    void onEachDesktop()
    {
        QFETCH(WindowManager, wm);
        X11Test::Session session;
        QString why;
        if (!session.start(&why, wm) && !session.hasServer())
            QSKIP(qPrintable(QStringLiteral("no X server for the desktop checks: ") + why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QByteArray output;
        const int rc = session.runInside(
            {QStringLiteral("aPressGoesThroughAToast"), QStringLiteral("theChatNoticeKeepsItsButton")}, &output);
        if (rc != 0)
            qWarning().noquote() << output;
        QVERIFY2(rc == 0, qPrintable(TestSupport::failuresIn(output)));
    }

    // Inside: a room toast shown over the prompt's button, for longer than
    // the test lasts; a press where the button shows through the toast's
    // margin presses the button, and the toast stays.
    void aPressGoesThroughAToast()
    {
        const X11Test::Probe x;
        Prompt prompt;
        QVERIFY(prompt.show(x));
        QSignalSpy clicks(prompt.button, &QPushButton::clicked);
        QPointer<Toast> toast;
        const auto added = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastAdd, this,
                                   [&toast](Toast* t) { toast = t; });
        Toast::showTipMeetingRoom(QStringLiteral("已复制"), prompt.button, nullptr, QString(), 10 * kHang, false);
        QTRY_VERIFY_WITH_TIMEOUT(toast && toast->isVisible(), kHang);
        disconnect(added);
        QVERIFY(QTest::qWaitForWindowExposed(toast, kHang));
        QVERIFY2(X11Test::waitFor([&] { return placed(x, toast); }, kHang), "the toast was never placed");
        // Within the button, on the toast's own ground beside its text.
        const QRect onToast = x.onScreen(idOf(toast));
        const QPoint at(onToast.left() + 6, onToast.center().y());
        const QRect button(prompt.button->mapToGlobal(QPoint(0, 0)), prompt.button->size());
        QVERIFY2(button.contains(at), "the toast does not lie over the button");
        // What the toast paints there is what the screen shows.
        const QColor painted = toast->grab().toImage().pixelColor(at - toast->mapToGlobal(QPoint(0, 0)));
        const auto toastShowsThere = [&] {
            const QImage screen = x.image(x.root(), QRect(at, QSize(1, 1)));
            if (screen.isNull())
                return false;
            const QColor c = screen.pixelColor(0, 0);
            return qAbs(c.red() - painted.red()) < 24 && qAbs(c.green() - painted.green()) < 24
                && qAbs(c.blue() - painted.blue()) < 24;
        };
        QVERIFY2(X11Test::waitFor(toastShowsThere, kHang), "the toast does not show over the button");
        QVERIFY(x.click(at));
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.count() == 1, "the press did not reach the button under the toast", kHang);
        QVERIFY(toast && toast->isVisible());
        emit QGlobalDataSignals::Instance().sigToastRemove(toast);
    }

    // Inside: the chat's "saved" notice over a window: its 打开文件夹
    // takes a press.
    void theChatNoticeKeepsItsButton()
    {
        const X11Test::Probe x;
        Prompt prompt;
        QVERIFY(prompt.show(x));
        // No folder: the press opens nothing.
        QPointer<Toast> notice = Toast::showTipChart(QString(), 0, &prompt.window, 10 * kHang);
        QVERIFY(notice);
        QPushButton* open = notice->findChild<QPushButton*>(QStringLiteral("chartLinkButton"));
        QVERIFY(open);
        QTRY_VERIFY_WITH_TIMEOUT(open->isVisible(), kHang);
        QSignalSpy clicks(open, &QPushButton::clicked);
        QVERIFY(x.click(open->mapToGlobal(open->rect().center())));
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.count() == 1, "打开文件夹 took no press", kHang);
        emit QGlobalDataSignals::Instance().sigToastRemove(notice);
    }
};

ZEL_KIT_TEST_MAIN(TstToastOnScreen)
#include "tst_toastonscreen.moc"
