// The side panel's pop-out button: its icon, centred, lights up while the
// cursor is over it, and a press still reaches whoever listens.
#include "TestSupport.h"

#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"

#include <QSignalSpy>

class TstAttendeeDropButton : public QObject {
    Q_OBJECT

private slots:
    void iconLightsUnderTheCursor()
    {
        QWidget window;
        window.resize(200, 100);
        auto* button = new WidgetForAttendeeBtnDrop(&window);
        button->setGeometry(50, 0, 48, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaits::kHangMs));
        QCOMPARE(button->iconRect(), QRect(16, 12, 16, 16));
        QTest::mouseMove(&window, QPoint(5, 5));
        QTRY_VERIFY(!button->isHovered());
        const QImage normal = button->grab().toImage();
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->isHovered());
        const QImage lit = button->grab().toImage();
        QVERIFY(normal != lit);
        // Outside the icon square the button shows only its background.
        QCOMPARE(lit.pixel(2, 2), normal.pixel(2, 2));
        QTest::mouseMove(&window, QPoint(5, 5));
        QTRY_VERIFY(!button->isHovered());

        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstAttendeeDropButton)
#include "tst_attendeedropbutton.moc"
