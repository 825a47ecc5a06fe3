// The rename dialog as the user meets it: the name it starts with, what
// typing may change, and the one answer each way out gives before the
// dialog goes away.
#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"

#include "TestSupport.h"
#include "ToastProbe.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

struct Answer {
    int result = -1;
    QString name;
};

// A shown dialog whose answers land in the list.
class Opened {
public:
    Opened(const QString& name, int limit = 16)
    {
        dlg = new MeetingModifyNameDlg(
            nullptr, [this](int result, QString& text) { answers.append({result, text}); }, name, limit);
        dlg->show();
        dlg->activateWindow();
        dlg->edit()->setFocus();
    }
    ~Opened() { delete dlg.data(); }
    QPointer<MeetingModifyNameDlg> dlg;
    QList<Answer> answers;
};

// Types the text as a keyboard or input method does: one key event per
// character, carrying it (QTest::keyClicks knows Latin-1 keys only).
void type(QWidget* w, const QString& text)
{
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// Emoji outside the Basic Multilingual Plane.
const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");

} // namespace

class TstMeetingModifyNameDlg : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ToastProbe::clearToasts(); }

    void startsWithTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << "王五" << 16 << "王五";
        QTest::newRow("twenty characters, limit 16") << "一二三四五六七八九十一二三四五六七八九十" << 16
                                                     << "一二三四五六七八九十一二三四五六";
        QTest::newRow("emoji") << (QStringLiteral("李") + kGrin + QStringLiteral("四")) << 16 << "李四";
        QTest::newRow("markup stays text") << "<b>王</b>五" << 16 << "<b>王</b>五";
        QTest::newRow("group limit 30") << QString(40, QLatin1Char('a')) << 30 << QString(30, QLatin1Char('a'));
        QTest::newRow("limit of 0 ignored") << "王五" << 0 << "王五";
    }
    void startsWithTheName()
    {
        QFETCH(QString, name);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        Opened o(name, limit);
        QCOMPARE(o.dlg->edit()->text(), shown);
        QVERIFY(o.dlg->acceptButton()->isEnabled());
        QVERIFY(o.answers.isEmpty());
    }

    void emptyNameLeavesOkOffUntilTyped()
    {
        Opened o{QString()};
        QVERIFY(!o.dlg->acceptButton()->isEnabled());
        QTest::keyClicks(o.dlg->edit(), QStringLiteral("a"));
        QVERIFY(o.dlg->acceptButton()->isEnabled());
        QTest::keyClick(o.dlg->edit(), Qt::Key_Backspace);
        QVERIFY(!o.dlg->acceptButton()->isEnabled());
    }

    void typedEmojiRefused()
    {
        Opened o(QStringLiteral("王五"));
        type(o.dlg->edit(), kGrin);
        QCOMPARE(o.dlg->edit()->text(), QStringLiteral("王五"));
    }

    void pasteShortcutDoesNothing()
    {
        QApplication::clipboard()->setText(QStringLiteral("粘贴"));
        Opened o(QStringLiteral("王五"));
        QTest::keyClick(o.dlg->edit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(o.dlg->edit()->text(), QStringLiteral("王五"));
    }

    // OK and Enter answer 1 with the name trimmed; the dialog goes.
    void okAnswersTheTrimmedName_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("OK button") << false;
        QTest::newRow("Enter") << true;
    }
    void okAnswersTheTrimmedName()
    {
        QFETCH(bool, enter);
        Opened o{QString()};
        type(o.dlg->edit(), QStringLiteral("  新名字 "));
        if (enter)
            QTest::keyClick(o.dlg->edit(), Qt::Key_Return);
        else
            QTest::mouseClick(o.dlg->acceptButton(), Qt::LeftButton);
        QCOMPARE(o.answers.size(), 1);
        QCOMPARE(o.answers[0].result, 1);
        QCOMPARE(o.answers[0].name, QStringLiteral("新名字"));
        QVERIFY(!o.dlg->isVisible());
        QTRY_VERIFY(o.dlg.isNull());
    }

    void blankNameRefusedWithAToast()
    {
        Opened o{QString()};
        QTest::keyClicks(o.dlg->edit(), QStringLiteral("   "));
        QTest::mouseClick(o.dlg->acceptButton(), Qt::LeftButton);
        QVERIFY(o.answers.isEmpty());
        QVERIFY(o.dlg->isVisible());
        QCOMPARE(ToastProbe::toastCount(QStringLiteral("昵称不能为空")), 1);
    }

    // Cancel, the close dot and Escape answer 0 with the name as typed, once,
    // and the dialog goes away.
    void waysOutAnswerZero_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel") << 0;
        QTest::newRow("close dot") << 1;
        QTest::newRow("escape") << 2;
        QTest::newRow("window closed") << 3;
    }
    void waysOutAnswerZero()
    {
        QFETCH(int, way);
        Opened o(QStringLiteral("王五"));
        QVERIFY(QTest::qWaitForWindowActive(o.dlg, TestWaits::kHangMs));
        type(o.dlg->edit(), QStringLiteral(" 六"));
        if (way == 0)
            QTest::mouseClick(o.dlg->cancelButton(), Qt::LeftButton);
        else if (way == 1)
            QTest::mouseClick(o.dlg->titleStrip()->closeButton(), Qt::LeftButton);
        else if (way == 2)
            QTest::keyClick(o.dlg->edit(), Qt::Key_Escape);
        else
            o.dlg->close();
        QCOMPARE(o.answers.size(), 1);
        QCOMPARE(o.answers[0].result, 0);
        QCOMPARE(o.answers[0].name, QStringLiteral("王五 六"));
        QVERIFY(o.dlg.isNull() || !o.dlg->isVisible());
        QTRY_VERIFY(o.dlg.isNull());
        QCOMPARE(o.answers.size(), 1);
    }

    // The buttons sit centred in a row at the bottom, the title centred on top.
    void buttonsCentred()
    {
        Opened o(QStringLiteral("王五"));
        QTRY_VERIFY(o.dlg->isVisible());
        QCOMPARE(o.dlg->size(), QSize(400, 210));
        QCOMPARE(o.dlg->cancelButton()->geometry(), QRect(112, 159, 80, 34));
        QCOMPARE(o.dlg->acceptButton()->geometry(), QRect(208, 159, 80, 34));
        QVERIFY(o.dlg->acceptButton()->isDefault());
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMeetingModifyNameDlg)
#include "tst_meetingmodifynamedlg.moc"
