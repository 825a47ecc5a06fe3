// Avatar circles and chips: the picker row and chip styles, the attendee row
// styles, the colour images, and the small round chip with its click.
#include "KitTestSupport.h"

#include "Common/mycontact.h"
#include "Component/ContactDeleteWgt.h"
#include "Component/ContactWgt.h"
#include "Component/NameCircleWidget.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>

namespace {
// Checks the avatar widgets by reaching into their child labels and buttons by object name and
// comparing texts, geometry and pictures. NameCircleWidget is tested in its list row, selected
// chip and attendee row styles, ContactWgt as the small round chip, and ContactDeleteWgt as the
// chip with a badge. Expected pictures come from the same image paths the widgets hand out, scaled
// by head(), so the tests hold no pixel data of their own. Renaming a child object breaks the
// lookups here, since a failed findChild gives a null pointer that most tests use directly.
QLabel* label(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QLatin1String(name));
}

QToolButton* tool(QWidget& w, const char* name)
{
    return w.findChild<QToolButton*>(QLatin1String(name));
}

// Builds the expected picture at twice the asked size, so 36 gives 72 by 72 pixels. The images are
// compared exactly, so the scaling and smoothing modes here have to match those of the chip.
QImage head(int index, int size)
{
    return QPixmap(ContactWgt::headImage(index))
        .scaled(size * 2, size * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .toImage();
}

// The object name is spelled "circleLable" in the widget, and the lookup depends on that spelling.
QImage shown(ContactWgt& chip)
{
    return chip.findChild<QLabel*>(QStringLiteral("circleLable"))->pixmap(Qt::ReturnByValue).toImage();
}

QImage circleIcon(NameCircleWidget& w)
{
    return tool(w, "toolButton")->icon().pixmap(32, 32).toImage();
}
} // namespace

class TstAvatarWidgets : public QObject {
    Q_OBJECT

private slots:
    void headImagesLoad_data()
    {
        QTest::addColumn<QString>("path");
        // The two classes have image sets of different length: indexes 0 to 4 for the chip, 0 to 3
        // for the circle.
        for (int i = 0; i <= 4; ++i)
            QTest::newRow(qPrintable(QStringLiteral("chip %1").arg(i))) << ContactWgt::headImage(i);
        for (int i = 0; i <= 3; ++i)
            QTest::newRow(qPrintable(QStringLiteral("circle %1").arg(i))) << NameCircleWidget::headImage(i);
    }
    void headImagesLoad()
    {
        QFETCH(QString, path);
        NameCircleWidget make;   // registers the resources
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }

    void listRowChecksWithoutSignalWhenSet()
    {
        NameCircleWidget row;
        row.setContact(EnterpriseContact(1, 42, QStringLiteral("john smith"), QString(), QString()), false);
        row.setNameCircleWindowStyle(ListRow, true);
        QCOMPARE(label(row, "labelSurname")->text(), QStringLiteral("JS"));
        QCOMPARE(label(row, "labelName")->text(), QStringLiteral("john smith"));
        QCOMPARE(row.size(), QSize(300, 42));
        // The initials are a label laid exactly over the round button, so the two rectangles must
        // stay equal whenever either one moves.
        QCOMPARE(label(row, "labelSurname")->geometry(), tool(row, "toolButton")->geometry());
        // The spy starts after the contact and style are set, so it counts nothing from the setup.
        QSignalSpy changed(&row, &NameCircleWidget::stateChanged);
        tool(row, "toolButtonCheckbox")->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(row.checkState(), Qt::Checked);
        QFrame* background = row.findChild<QFrame*>(QStringLiteral("frameBackground"));
        QCOMPARE(background->property("css").toString(), QStringLiteral("checked"));
        tool(row, "toolButtonCheckbox")->click();
        // Unchecking must clear the "css" property again. The comparison accepts a missing
        // property too, because it reads as an empty string.
        QCOMPARE(background->property("css").toString(), QString());
        row.setCheckState(Qt::Checked, true);
        // The count is still 2, from the two clicks: a state set from code with true as second
        // argument updates the background without emitting stateChanged.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(background->property("css").toString(), QStringLiteral("checked"));
        QCOMPARE(row.getContact()->customerId, 42);
    }

    void listRowHover()
    {
        NameCircleWidget row;
        row.setNameCircleWindowStyle(ListRow, true);
        // The events are sent straight to the row, so the test needs neither a shown window nor a
        // real pointer.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&row, &enter);
        QVERIFY(row.styleSheet().contains(QStringLiteral("#f5f5f5")));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&row, &leave);
        QVERIFY(row.styleSheet().contains(QStringLiteral("#ffffff")));
        QVERIFY(!row.styleSheet().contains(QStringLiteral("#f5f5f5")));
    }

    void chipElidesLongNames()
    {
        NameCircleWidget chip;
        const QString name = QStringLiteral("Maximilian Alexander Wolfgang");
        chip.setContact(EnterpriseContact(1, 2, name, QString(), QString()), true);
        chip.setNameCircleWindowStyle(SelectedChip, true);
        QCOMPARE(chip.size(), QSize(75, 80));
        const QString at75 = label(chip, "labelName")->text();
        // 0x2026 is the single ellipsis character that elided text ends with, not three dots.
        QVERIFY(at75.endsWith(QChar(0x2026)));
        chip.setIconnameWidth(50);
        const QString at50 = label(chip, "labelName")->text();
        QVERIFY(at50.endsWith(QChar(0x2026)));
        QVERIFY(at50.size() < at75.size());
        // The 32-pixel button is centred in the new width: (50 - 32) / 2 = 9. The initials have to
        // follow it, which the next line checks.
        QCOMPARE(tool(chip, "toolButton")->x(), (50 - 32) / 2);
        QCOMPARE(label(chip, "labelSurname")->geometry(), tool(chip, "toolButton")->geometry());
    }

    void namesArePlainText()
    {
        NameCircleWidget chip;
        chip.setContact(EnterpriseContact(1, 2, QStringLiteral("<b>x</b>"), QString(), QString()), true);
        // A QLabel left on its automatic format would take "<b>x</b>" for markup and show a bold
        // x. Plain text shows the name as it was entered.
        QCOMPARE(label(chip, "labelName")->textFormat(), Qt::PlainText);
        QCOMPARE(label(chip, "labelSurname")->textFormat(), Qt::PlainText);
        ContactWgt small(1, QStringLiteral("<b>x</b>"), nullptr, 1);
        QCOMPARE(small.findChild<QLabel*>(QStringLiteral("surnameLabel"))->textFormat(), Qt::PlainText);
    }

    void attendeeRows_data()
    {
        QTest::addColumn<int>("style");
        // Each offset is the gap between the button's right edge and the row's right edge, so the
        // last button, with the smallest offset, sits furthest right.
        QTest::addColumn<QList<int>>("offsets");   // raise hand, mic, camera, more
        QTest::newRow("wide") << int(AttendeeRow) << QList<int>{128, 92, 56, 20};
        QTest::newRow("narrow") << int(AttendeeRowNarrow) << QList<int>{112, 79, 46, 14};
    }
    void attendeeRows()
    {
        QFETCH(int, style);
        QFETCH(QList<int>, offsets);
        NameCircleWidget row;
        row.resize(400, 42);
        row.setContact(EnterpriseContact(1, 7, QStringLiteral("李四"), QString(), QString()), false);
        row.setRoleText(QStringLiteral("（主持人）"), false);
        row.setMicState(true, false);
        row.setNameCircleWindowStyle(NameCircleWindowStyle(style), true);
        // isVisible() is false for every child of a window that is not shown, so the visibility
        // checks below need this call.
        row.show();
        const char* const names[] = {"toolButtonRaiseHand", "toolButtonMic", "toolButtonCamera", "toolButtonMore"};
        for (int i = 0; i < 4; ++i) {
            QToolButton* b = tool(row, names[i]);
            QCOMPARE(b->x(), row.width() - b->width() - offsets.at(i));
            QCOMPARE(b->y(), (42 - 20) / 2);
        }
        QVERIFY(!tool(row, "toolButtonRaiseHand")->isVisible());
        QCOMPARE(label(row, "labelRole")->text(), QStringLiteral("（主持人）"));
        // With a role line the text block is 37 high, so the name starts at (42 - 37) / 2 = 2.
        // Once the role is emptied further down, the name alone is 20 high and moves to 11.
        QCOMPARE(label(row, "labelName")->pos(), QPoint(64, (42 - 37) / 2));
        row.setRaiseHandState(true, true);
        QVERIFY(tool(row, "toolButtonRaiseHand")->isVisible());
        row.setRoleText(QString(), true);
        QVERIFY(!label(row, "labelRole")->isVisible());
        QCOMPARE(label(row, "labelName")->pos(), QPoint(64, (42 - 20) / 2));
        row.setMicAndCameraObjectName(false);
        QVERIFY(!tool(row, "toolButtonMic")->isVisible());

        // The buttons ask for the opposite; the row itself does not change.
        int mic = -1;
        EnterpriseContact* who = nullptr;
        connect(&row, &NameCircleWidget::micClicked, this, [&](EnterpriseContact* c, bool open) {
            who = c;
            mic = open;
        });
        QSignalSpy more(&row, &NameCircleWidget::moreClicked);
        // The mic button was hidden just above. click() asks only whether a button is enabled, so
        // the signal still fires.
        tool(row, "toolButtonMic")->click();
        tool(row, "toolButtonMore")->click();
        // mic started at -1, so 0 proves that the lambda ran and was passed false, the opposite of
        // the open state set earlier.
        QCOMPARE(mic, 0);
        QCOMPARE(who->customerId, 7);
        QCOMPARE(more.count(), 1);
    }

    void colourIndexes()
    {
        NameCircleWidget circle;
        circle.setColor(1);
        const QImage blue = circleIcon(circle);
        circle.setColor(7);
        QCOMPARE(circleIcon(circle), blue);
        circle.setColor(4);
        QCOMPARE(circleIcon(circle), blue);
        // Index 4 shows the same picture as 1, yet getColor() returns the number that was set, not
        // the picture it was mapped to.
        QCOMPARE(circle.getColor(), 4);
        circle.setColor(0);
        QVERIFY(circleIcon(circle) != blue);

        ContactWgt chip(1, QStringLiteral("张三"), nullptr, 7);
        // The chip maps 7 to picture 1 as the circle does, but it has a picture of its own for 4,
        // where the circle falls back to the picture of 1.
        QCOMPARE(shown(chip), head(1, 36));
        chip.setColor(4);
        QCOMPARE(shown(chip), head(4, 36));
        QVERIFY(shown(chip) != head(1, 36));
    }

    void chipTexts_data()
    {
        QTest::addColumn<int>("size");   // 0: the 36-pixel form
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty, 36") << 0 << QString() << 1 << QStringLiteral("我");
        QTest::newRow("Chinese, 36") << 0 << QStringLiteral("张三") << 1 << QStringLiteral("张三");
        // The expected text is computed with ConvertSurName, so this row follows that function,
        // whereas the 48-pixel rows expect just the first character, in its original case.
        QTest::newRow("Latin, 36") << 0 << QStringLiteral("ann") << 2 << ConvertSurName(QStringLiteral("ann")).toUpper();
        QTest::newRow("Chinese, 48") << 48 << QStringLiteral("张三") << 0 << QStringLiteral("张");
        QTest::newRow("Latin, 48") << 48 << QStringLiteral("ann") << 3 << QStringLiteral("a");
    }
    void chipTexts()
    {
        QFETCH(int, size);
        QFETCH(QString, name);
        QFETCH(int, colour);
        QFETCH(QString, text);
        // A size of 0 picks the constructor without a size argument. The smart pointer frees the
        // parentless chip even when a failing check returns early.
        std::unique_ptr<ContactWgt> chip(size ? new ContactWgt(size, 1, name, nullptr, colour, 0)
                                              : new ContactWgt(1, name, nullptr, colour));
        QCOMPARE(chip->circleText(), text);
        QCOMPARE(chip->size(), QSize(size ? size : 36, size ? size : 36));
        QCOMPARE(shown(*chip), head(colour, size ? size : 36));
    }

    void releaseReportsTheId()
    {
        ContactWgt chip(3, QStringLiteral("王五"), nullptr, 1);
        chip.show();
        QSignalSpy click(&chip, &ContactWgt::ItemClick);
        QTest::mousePress(&chip, Qt::LeftButton, {}, QPoint(5, 5));
        // (200, 200) is outside the 36-pixel chip, so the signal does not depend on where the
        // button is released.
        QTest::mouseRelease(&chip, Qt::LeftButton, {}, QPoint(200, 200));   // dragged away
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).toInt(), 3);
        ContactWgt same(9, QStringLiteral("王五"), nullptr, 2);
        // The two chips differ in id and colour and share the name, so equality must not take the
        // first two into account.
        QVERIFY(chip == same);
    }

    // The chip with a delete badge: the hub's colour of its id, the avatar
    // text, the badge while the pointer is over a chip that offers deleting,
    // and the id on a release.
    void deleteChipShowsItsBadgeOnHover_data()
    {
        QTest::addColumn<bool>("offersDelete");
        QTest::newRow("offers deleting") << true;
        QTest::newRow("plain") << false;
    }
    void deleteChipShowsItsBadgeOnHover()
    {
        QFETCH(bool, offersDelete);
        QWidget host;
        host.resize(120, 80);
        // The chip belongs to host, which deletes it. Of the numbers, 77 is the one that matters
        // here: it selects the colour and comes back with the click.
        auto* chip = new ContactDeleteWgt(1, 77, QStringLiteral("t"), 2, 3, QStringLiteral("张三"), &host,
                                          offersDelete, 9);
        chip->move(40, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, TestWaits::kHangMs));
        QCOMPARE(chip->size(), QSize(35, 32));
        QCOMPARE(chip->circleText(), ConvertSurName(QStringLiteral("张三")).toUpper());
        QCOMPARE(chip->color(), QGlobalData::Instance().GetFaceColorByCustomerID(77));
        QCOMPARE(chip->findChild<QLabel*>(QStringLiteral("circleLable"))->pixmap(Qt::ReturnByValue).toImage(),
                 head(chip->color(), 32));
        auto* badge = chip->findChild<QLabel*>(QStringLiteral("delete_2"));
        // 24 + 11 = 35, so the badge ends flush with the right edge of the chip.
        QCOMPARE(badge->geometry(), QRect(24, 1, 11, 11));
        QVERIFY(!badge->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(badge->isHidden());

        // Parks the pointer outside the chip, which covers x 40 to 74 and y 20 to 51, so that the
        // next move crosses its edge and causes an enter event.
        QTest::mouseMove(&host, QPoint(5, 5));
        QTest::mouseMove(&host, QPoint(50, 30));
        QTRY_VERIFY(chip->underMouse());
        QCOMPARE(badge->isVisible(), offersDelete);
        QTest::mouseMove(&host, QPoint(5, 5));
        QTRY_VERIFY(!chip->underMouse());
        QVERIFY(badge->isHidden());
        // An explicit call shows the badge in both data rows, even for the chip that does not
        // offer deleting on hover.
        chip->showDelete(true);
        QVERIFY(badge->isVisible());

        QSignalSpy click(chip, &ContactDeleteWgt::ItemClick);
        // (10, 10) is on the avatar, left of the badge that begins at x 24, so this is a plain
        // click on the chip.
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).toInt(), 77);

        ContactDeleteWgt me(0, 78, QString(), 0, 0, QString(), nullptr, false, 0);
        QCOMPARE(me.circleText(), QStringLiteral("我"));
    }
};

ZEL_KIT_TEST_MAIN(TstAvatarWidgets)
#include "tst_avatarwidgets.moc"
