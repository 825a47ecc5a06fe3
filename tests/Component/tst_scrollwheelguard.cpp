// The wheel over a value control of a scrolled form: the page scrolls and
// the value stays, unless the control has the keyboard focus.
#include "KitTestSupport.h"

#include "Component/ScrollWheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

namespace {

// A page taller than its view with one control of each kind well inside it.
struct Form {
    QScrollArea area;
    QWidget* page = new QWidget;
    QLineEdit* title = new QLineEdit(page);   // first in the focus chain, as a form's subject
    QComboBox* combo = new QComboBox(page);
    QSpinBox* spin = new QSpinBox(page);
    QDateTimeEdit* dateTime = new QDateTimeEdit(page);

    Form()
    {
        page->resize(400, 2000);
        title->setGeometry(40, 40, 200, 36);
        combo->addItems({QStringLiteral("所有人"), QStringLiteral("组织内成员"), QStringLiteral("仅受邀者")});
        combo->setGeometry(40, 100, 200, 36);
        spin->setRange(0, 10);
        spin->setValue(5);
        spin->setGeometry(40, 160, 200, 36);
        dateTime->setDateTime(QDateTime(QDate(2026, 5, 7), QTime(10, 0)));
        dateTime->setGeometry(40, 220, 200, 36);
        area.setWidget(page);
        area.resize(420, 400);
        ScrollWheelGuard::guardControlsOf(page);
        area.show();
    }
    QWidget* control(const QString& kind) const
    {
        if (kind == QLatin1String("combo"))
            return combo;
        if (kind == QLatin1String("spin"))
            return spin;
        return dateTime;
    }
};

QString valueOf(QWidget* w)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return qobject_cast<QAbstractSpinBox*>(w)->text();
}

} // namespace

class TstScrollWheelGuard : public QObject {
    Q_OBJECT

private slots:
    void wheelScrollsThePageUnlessTheControlHasFocus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("focused");
        for (const char* kind : {"combo", "spin", "dateTime"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 passed over").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 with focus").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << true;
        }
    }
    void wheelScrollsThePageUnlessTheControlHasFocus()
    {
        QFETCH(QString, kind);
        QFETCH(bool, focused);
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.area, TestWaits::kHangMs));
        QWidget* control = form.control(kind);
        if (focused) {
            // Clicked first; the combo box's list that opens is closed again.
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_VERIFY(control->hasFocus());
        }
        QCOMPARE(control->hasFocus(), focused);
        const QString before = valueOf(control);
        QScrollBar* bar = form.area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        TestSupport::wheelOver(control, -120);

        if (focused) {
            QVERIFY(valueOf(control) != before);
            QCOMPARE(bar->value(), 0);
        } else {
            QCOMPARE(valueOf(control), before);
            QVERIFY(bar->value() > 0);
            // Passing over it gives it no focus either.
            QVERIFY(!control->hasFocus());
        }
    }
};

ZEL_KIT_TEST_MAIN(TstScrollWheelGuard)
#include "tst_scrollwheelguard.moc"
