// The profile cards as the user meets them beside the navigation bar: who
// is signed in (the enterprise card with masked phone and mail), the phone
// entry's two texts, the library's nickname and log-out messages, and the
// ways out to the log-in window.
#include "ProfileFixture.h"
#include "WindowChecks.h"

#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"

#include "QGlobalDataNames.h"
#include "QGlobalDataSignals.h"
#include "ZelSignalListener.h"

#include <QLabel>
#include <QSignalSpy>

using namespace ProfileTest;

// One Session serves the whole run: it is started once, tidied after each test and stopped at the
// end. A test signs in by account name, opens a card with the profile button and checks what is
// shown. Changes to an account's data go through ZelSim, as if the service held them.
class TstMainUiProfile : public QObject {
    Q_OBJECT
    Session m_session;

    MainUiProfileFrm* card() const { return m_session.card(); }

private slots:
    void initTestCase() { m_session.start(); }
    void cleanupTestCase() { m_session.stop(); }
    // Qt Test runs this after each test function and after each data row, failed ones included, so
    // a row that stops half-way does not leave its card or log-in to the next.
    void cleanup() { m_session.tidy(); }

    void personalCardShowsTheAccount_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("phoneEntry");
        // The entry's text depends on whether there is a number, not on whether it is verified:
        // "cat", not verified yet, gets the same text as "amy", and only "dan", without a phone,
        // is offered to bind one.
        QTest::newRow("with a phone") << QByteArray("amy") << "Amy" << "甲公司" << "修改手机号";
        QTest::newRow("without a phone") << QByteArray("dan") << "Dan" << "" << "绑定手机号";
        QTest::newRow("phone not verified yet") << QByteArray("cat") << "Cat" << "" << "修改手机号";
    }
    void personalCardShowsTheAccount()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, nickname);
        QFETCH(QString, company);
        QFETCH(QString, phoneEntry);
        m_session.logIn(account.constData());
        QVERIFY(m_session.openCard());
        QVERIFY(m_session.nav()->isProfileChecked());
        const QPoint corner = m_session.nav()->mapToGlobal(QPoint(0, 0));
        // The card is placed in global coordinates from the bar's top left corner: with the bar at
        // (100, 50) it opens at (164, 90).
        QCOMPARE(card()->pos(), QPoint(corner.x() + 64, corner.y() + 40));
        QCOMPARE(card()->size(), QSize(180, 235));
        QCOMPARE(card()->nicknameButton()->text(), nickname);
        QCOMPARE(card()->nicknameLabel()->text(), company);   // trimmed
        QCOMPARE(card()->modifyPhoneNumberButton()->text(), phoneEntry);
        QVERIFY(!m_session.enterpriseCard()->isVisible());
        // The same button closes an open card.
        m_session.pressProfileButton();
        QVERIFY(!card()->isVisible());
    }

    // The white card over the white page shows its edge all round.
    void theCardShowsItsEdge()
    {
        m_session.logIn("amy");
        QVERIFY(m_session.openCard());
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::blendingEdges(card(), 4, 40));
        m_session.pressProfileButton();
        QVERIFY(!card()->isVisible());
    }

    // Whatever the service holds is shown as text, cut to the card.
    void outsideDataStaysText_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("company");
        QTest::newRow("markup") << "<b>Amy</b>" << "<a href='x'>甲</a>";
        QTest::newRow("10,000 characters") << QString(10000, QChar(0x738B)) << QString(10000, QLatin1Char('c'));
    }
    void outsideDataStaysText()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, company);
        m_session.logIn("amy");
        // This is a copy of the account, so the service sees the changes only through
        // setAccountData(). That has to happen before the card opens: the old name "Amy" would
        // fail the prefix check below.
        ZelSim::AccountData data = *ZelSim::account("amy");
        data.nickname = nickname.toStdString();
        data.company = company.toStdString();
        QVERIFY(ZelSim::setAccountData(data));
        QVERIFY(m_session.openCard());
        // A QLabel left on its automatic format would render the markup row as rich text; plain
        // text shows the tags as they are.
        QCOMPARE(card()->nicknameLabel()->textFormat(), Qt::PlainText);
        const QString shownName = card()->nicknameButton()->text();
        const QString shownCompany = card()->nicknameLabel()->text();
        // The last character is left out because in a cut text it may be the mark of the cut. A
        // name shown whole, "<b>Amy</b>", is compared as "<b>Amy</b".
        QVERIFY(nickname.startsWith(shownName.left(shownName.size() - 1)));
        QVERIFY(company.startsWith(shownCompany.left(shownCompany.size() - 1)));
        // Measured with the button's own font, so the check holds whatever font the platform
        // supplies.
        QVERIFY(card()->nicknameButton()->fontMetrics().horizontalAdvance(shownName) <= card()->nicknameButton()->width());
    }

    void enterpriseCardMasksPhoneAndMail()
    {
        m_session.logIn("corp");
        // The account decides which card this press opens: "corp" gets the enterprise card, and
        // the personal one stays hidden.
        m_session.pressProfileButton();
        DlgProfileEnterprise* enterprise = m_session.enterpriseCard();
        QVERIFY(enterprise->isVisible());
        QVERIFY(!card()->isVisible());
        QCOMPARE(enterprise->size(), QSize(255, 235));
        QCOMPARE(enterprise->nickNameLabel()->text(), QStringLiteral("张三"));
        // The phone keeps its first three characters, has the next four starred and keeps the
        // rest. The mail keeps the first and last character before the @, with six stars between
        // them whatever the length, and the domain in full.
        QCOMPARE(enterprise->phoneNoLabel()->text(), QStringLiteral("139****5678"));
        QCOMPARE(enterprise->mailNoLabel()->text(), QStringLiteral("z******n@corp.example"));
        // The long company is cut with "..." to fit its label.
        const QString department = enterprise->departmentLabel()->text();
        QVERIFY(department.endsWith(QStringLiteral("...")));
        QVERIFY(department.size() < 20);
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelAccountHelper::GetUserInfoV2")) >= 1);
        m_session.pressProfileButton();
        QVERIFY(!enterprise->isVisible());
    }

    // The service's data of any content and length: text, masked as usual.
    void enterpriseCardTakesAnyData_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mailShown");
        QTest::addColumn<QString>("phoneShown");
        // The masks go by position and do not ask for digits or letters. "<script>" has 8
        // characters: "<sc" stays, "ript" becomes four stars and ">" stays. Of "<i>ab</i>" before
        // the @ only the outer "<" and ">" remain.
        QTest::newRow("markup") << "<b>张三</b>" << "<i>ab</i>@x.cn" << "<script>" << "<******>@x.cn" << "<sc****>";
        // The masked phone keeps its length, 3 + 4 + 9993 = 10000 characters, while 5000 letters
        // before the @ shrink to 8.
        QTest::newRow("10,000 characters")
            << QString(10000, QChar(0x738B)) << QString(5000, QLatin1Char('m')) + QStringLiteral("@x.cn")
            << QString(10000, QLatin1Char('9')) << QStringLiteral("m******m@x.cn")
            << QStringLiteral("999****") + QString(9993, QLatin1Char('9'));
    }
    void enterpriseCardTakesAnyData()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, mail);
        QFETCH(QString, phone);
        QFETCH(QString, mailShown);
        QFETCH(QString, phoneShown);
        m_session.logIn("corp");
        ZelSim::AccountData data = *ZelSim::account("corp");
        data.nickname = nickname.toStdString();
        data.mail = mail.toStdString();
        data.phone = phone.toStdString();
        data.company = nickname.toStdString();
        QVERIFY(ZelSim::setAccountData(data));
        m_session.pressProfileButton();
        DlgProfileEnterprise* enterprise = m_session.enterpriseCard();
        QVERIFY(enterprise->isVisible());
        // The department is checked for its format alone, since its text is cut to fit. The
        // nickname label is compared in full below, so it must hold all 10,000 characters.
        for (QLabel* label : {enterprise->nickNameLabel(), enterprise->departmentLabel(), enterprise->phoneNoLabel(),
                              enterprise->mailNoLabel()})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(enterprise->nickNameLabel()->text(), nickname);
        QCOMPARE(enterprise->mailNoLabel()->text(), mailShown);
        QCOMPARE(enterprise->phoneNoLabel()->text(), phoneShown);
    }

    void enterpriseCardOfNobodyIsBlank()
    {
        m_session.logIn("corp");
        ZelSim::AccountData data = *ZelSim::account("corp");
        // Only the nickname changes; the account stays signed in and its other data stays as it
        // was. The name alone makes the card blank all four labels, and the card still opens.
        data.nickname = "未登录";
        QVERIFY(ZelSim::setAccountData(data));
        m_session.pressProfileButton();
        DlgProfileEnterprise* enterprise = m_session.enterpriseCard();
        QVERIFY(enterprise->isVisible());
        for (QLabel* label : {enterprise->nickNameLabel(), enterprise->departmentLabel(), enterprise->phoneNoLabel(),
                              enterprise->mailNoLabel()})
            QVERIFY(label->text().isEmpty());
    }

    void nicknameMessage_data()
    {
        QTest::addColumn<int>("wParam");
        QTest::addColumn<bool>("taken");
        QTest::newRow("accepted") << 1 << true;
        QTest::newRow("refused") << 0 << false;
    }
    // 2059 reaches the card whether it is shown or not.
    void nicknameMessage()
    {
        QFETCH(int, wParam);
        QFETCH(bool, taken);
        m_session.logIn("amy");
        QVERIFY(m_session.openCard());
        // The card is closed before the message is posted, so the new name has to reach a hidden
        // card.
        m_session.pressProfileButton();
        QVERIFY(!card()->isVisible());
        // A refused rename leaves the service's name as it was; any later
        // refresh of the head would read it.
        if (taken) {
            // The new name must be with the service before the message is posted, because the
            // message carries only the result and the refresh reads the name from there.
            ZelSim::AccountData data = *ZelSim::account("amy");
            data.nickname = "Lily";
            QVERIFY(ZelSim::setAccountData(data));
        }
        QSignalSpy renamed(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigModifyNameSuccess);
        // The message is queued, not handled here; settle() lets it be delivered before anything
        // is counted.
        ZelSim::post(WM_MODIFY_NICKNAME_SUCCESS, uintptr_t(wParam), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(renamed.count(), taken ? 1 : 0);
        QCOMPARE(card()->nicknameButton()->text(), taken ? QStringLiteral("Lily") : QStringLiteral("Amy"));
        // The avatar in the bar has to change along with the card, and keep the old short name
        // after a refusal.
        QCOMPARE(m_session.nav()->profileButton()->text(),
                 QGlobalDataNames::getShortName(taken ? QStringLiteral("Lily") : QStringLiteral("Amy")));
    }

    void logOutReturnsToTheLogInWindow_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<int>("how");   // 0 the button, 1 a press in the row's margin
        QTest::newRow("personal card, button") << QByteArray("amy") << 0;
        QTest::newRow("personal card, the row's margin") << QByteArray("amy") << 1;
        QTest::newRow("enterprise card") << QByteArray("corp") << 0;
    }
    void logOutReturnsToTheLogInWindow()
    {
        QFETCH(QByteArray, account);
        QFETCH(int, how);
        m_session.logIn(account.constData());
        // Something must be stored first, or the check for empty log-in data after the log-out
        // would pass without anything being cleared.
        CGlobal::Instance().saveLoginDatas("saved-data");
        m_session.pressProfileButton();
        const bool enterprise = account == "corp";
        // The two cards are different classes, so one branch is cast to QWidget* to give the
        // conditional a common type.
        QWidget* shown = enterprise ? static_cast<QWidget*>(m_session.enterpriseCard()) : card();
        QVERIFY(shown->isVisible());
        if (enterprise) {
            QTest::mouseClick(m_session.enterpriseCard()->logoutButton(), Qt::LeftButton);
        } else if (how == 0) {
            QTest::mouseClick(card()->logoutButton(), Qt::LeftButton);
        } else {
            // The press goes to the card itself, 3 px inside its right edge and 2 px below the
            // button's top. On the 180 px wide card that is x 177, in the margin beside the
            // button.
            const QRect button = card()->logoutButton()->geometry();
            QTest::mouseClick(card(), Qt::LeftButton, Qt::NoModifier, QPoint(card()->width() - 3, button.y() + 2));
        }
        // Read before settle(): the log-out call, with 10 as its only argument, and the clearing
        // of the stored data both have to happen within the click.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::ProcessLogin")).args, QVariantList{10});
        QVERIFY(CGlobal::Instance().getLoginDatas().empty());
        QVERIFY(ZelSim::settle());
        // The change of windows may take longer than settle() waits for, so this polls. Once the
        // log-in window is up, the main window and the card must already be gone.
        QTRY_VERIFY(m_session.logInWindow()->isVisible());
        QVERIFY(!m_session.main()->isVisible());
        QVERIFY(!shown->isVisible());
        QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
        // Signed out, the card shows nobody.
        QVERIFY(card()->nicknameButton()->text().isEmpty());
        // The entry goes back to its default text. The personal card is checked in the enterprise
        // row as well, where it was not the card shown.
        QCOMPARE(card()->modifyPhoneNumberButton()->text(), QStringLiteral("修改手机号"));
    }

    // What belongs to the account stops with its log-out: no page of its
    // planned or past meetings is asked for any more (they would come back
    // refused, 401), and the lists it filled are gone for the next user.
    void logOutStopsTheAccountsRequests_data()
    {
        // The two rows leave a different list in view at log-out, because either one could go on
        // asking for its pages.
        QTest::addColumn<bool>("history");
        QTest::newRow("planned meetings shown") << false;
        QTest::newRow("past meetings shown") << true;
    }
    void logOutStopsTheAccountsRequests()
    {
        QFETCH(bool, history);
        m_session.logIn("amy");
        if (history)
            QTest::mouseClick(
                m_session.main()->getMainUiMeetingWgtPtr()->getMeetingManagerFrm()->listsFrm()->historyButton(),
                Qt::LeftButton);
        // The requests made by the log-in and by the chosen list have to be over before the
        // journal is cleared; one that arrived later would be counted as made after the log-out.
        QVERIFY(ZelSim::settle());
        QVERIFY(m_session.openCard());
        ZelSim::clearJournal();
        QTest::mouseClick(card()->logoutButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(m_session.logInWindow()->isVisible());
        // All four requests must be absent in both rows, whichever list was in view. The name is
        // passed to QVERIFY2 so that a failure tells which request was made.
        for (const char* request : {"MeetingApi_GetAttendList", "CZelSignalHelper::GetAppointment",
                                    "MeetingApi_GetMeetingHistoryInfo", "CZelSignalHelper::GetHistoryInfoApi"})
            QVERIFY2(ZelSim::callCount(QLatin1String(request)) == 0, request);
    }

    void pressBelowTheLogOutRowDoesNothing()
    {
        m_session.logIn("amy");
        QVERIFY(m_session.openCard());
        const QRect button = card()->logoutButton()->geometry();
        // Same x as the press in the margin that logs out, but near the button's lower edge.
        // QRect::bottom() is the last row inside the rectangle, so this is the row above it: the
        // part that takes a press ends higher than the button does.
        QTest::mouseClick(card(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(card()->width() - 3, button.bottom() - 1));
        // Gives a log-out that was only queued the time to show up before the count is read.
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelAccountHelper::ProcessLogin")), 0);
        QVERIFY(card()->isVisible());
    }

    void losingTheFocusHidesTheCard()
    {
        m_session.logIn("amy");
        QVERIFY(m_session.openCard());
        // The event is made by hand, so the test does not depend on the window system moving the
        // focus. sendEvent() delivers it at once and does not take ownership, so it can live on
        // the stack.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(card(), &out);
        QVERIFY(!card()->isVisible());
        // The card hides within the event, but the bar's button may be unchecked only later, hence
        // the polling.
        QTRY_VERIFY(!m_session.nav()->isProfileChecked());
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiProfile)
#include "tst_mainuiprofile.moc"
