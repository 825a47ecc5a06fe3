// The key filter of the log-in pages: Return and keypad Enter become one
// signal and stop there; every other key reaches the page.
#include "KitTestSupport.h"

#include "Component/KeyReceiver.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
// A page that records the keys it is given.
class Page : public QWidget {
public:
    // Keys in order of arrival; a key the filter stops never gets in here.
    QList<int> keys;

protected:
    // Records first and then calls the base class, so the page otherwise treats the key as a plain
    // widget does.
    void keyPressEvent(QKeyEvent* event) override
    {
        keys << event->key();
        QWidget::keyPressEvent(event);
    }
};
} // namespace

class TstKeyReceiver : public QObject {
    Q_OBJECT

private slots:
    void enterKeysBecomeTheSignal_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // Carries the keypad modifier as a real keypad press does, so the filter must not insist
        // on an empty modifier set.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void enterKeysBecomeTheSignal()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Page page;
        KeyReceiver receiver;
        page.installEventFilter(&receiver);
        QSignalSpy enter(&receiver, &KeyReceiver::enterKey);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers before it returns, so the counts can be checked without waiting.
        QCoreApplication::sendEvent(&page, &press);
        QCOMPARE(enter.count(), 1);
        // The last argument marks an auto-repeat: holding the key down signals again each time.
        QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
        QCoreApplication::sendEvent(&page, &repeat);
        QCOMPARE(enter.count(), 2);
        // Letting go must not signal, or one keystroke would count twice.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(&page, &release);
        QCOMPARE(enter.count(), 2);
        QVERIFY(page.keys.isEmpty());   // the page never saw them
    }

    void otherKeysPassThrough_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("A") << int(Qt::Key_A);
    }
    void otherKeysPassThrough()
    {
        QFETCH(int, key);
        Page page;
        KeyReceiver receiver;
        page.installEventFilter(&receiver);
        QSignalSpy enter(&receiver, &KeyReceiver::enterKey);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&page, &press);
        QCOMPARE(enter.count(), 0);
        // The key arrives exactly once: the filter neither swallows nor doubles it.
        QCOMPARE(page.keys, QList<int>{key});
    }

    // A line edit with focus hands Return on to its page.
    void returnFromAChildReachesTheFilter()
    {
        Page page;
        auto* edit = new QLineEdit(&page);
        (new QVBoxLayout(&page))->addWidget(edit);
        KeyReceiver receiver;
        // The filter sits on the page alone. It sees Return only because the line edit leaves that
        // key unaccepted and Qt then passes it to the parent.
        page.installEventFilter(&receiver);
        QSignalSpy enter(&receiver, &KeyReceiver::enterKey);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, TestWaits::kHangMs));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        // The edit uses up an ordinary letter itself, so the signal count stays at 1.
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(edit->text(), QStringLiteral("x"));
        QCOMPARE(enter.count(), 1);
    }
};

ZEL_KIT_TEST_MAIN(TstKeyReceiver)
#include "tst_keyreceiver.moc"
