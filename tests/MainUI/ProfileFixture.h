#pragma once
// What the profile's tests share: the whole program's windows (application
// manager, log-in window, main window) with accounts of every kind, the
// profile card opened by its button, the modal dialogs answered by scripts
// that act on them as the user does, and the program's log file.
//
// The manager connects to the library once, so a test class keeps one
// stand-in for all its tests and reloads the scenario instead of resetting it.

#include "../Manager/ManagerTestSupport.h"

#include "Common/ModalRunner.h"
#include "Component/PushButtonProfile.h"
#include "Login/AppDlgBase.h"
#include "MainUI/DlgProfileEnterprise.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiProfileFrm.h"
#include "QGlobalDataNames.h"
#include "ThreadAppLog.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <functional>
#include <map>
#include <typeindex>

namespace ProfileTest {

constexpr char kAmyPhone[] = "13900000001";
constexpr char kSmsCode[] = "246810";

// amy: a personal account with everything; bob: no phone, may not be
// deleted; cat: a phone not verified yet; dan: no phone, deletable; corp: a
// private-deployment account.
inline QByteArray scenario(const char* savedAccount)
{
    QByteArray json = R"({
  "accounts": [
    { "account": "amy", "password": "Secret-1", "userId": "u1", "nickname": "Amy", "phone": "13900000001",
      "mail": "amy@example.com", "customerId": "501", "company": "  甲公司  " },
    { "account": "bob", "password": "Bob-1234", "userId": "u2", "nickname": "Bob", "customerId": "502",
      "deletable": false },
    { "account": "cat", "password": "Cat-1234", "userId": "u3", "nickname": "Cat", "phone": "13900000003",
      "phoneVerified": false, "customerId": "503" },
    { "account": "dan", "password": "Dan-1234", "userId": "u4", "nickname": "Dan", "customerId": "504" },
    { "account": "corp", "password": "Corp-123", "userId": "u5", "nickname": "张三", "phone": "13912345678",
      "mail": "zhangsan@corp.example", "customerId": "505", "private": true,
      "company": "一二三四五六七八九十一二三四五六七八九十有限公司" }
  ],
  "savedAccount": "SAVED",
  "smsCode": "246810"
})";
    json.replace("SAVED", savedAccount);
    return json;
}

// Types the text as a keyboard or input method does: one key event per
// character, carrying it (QTest::keyClicks knows Latin-1 keys only).
inline void type(QWidget* w, const QString& text)
{
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// The modal dialogs of a test: each is shown and handed to the script of
// its class, which acts on it as the user does; the dialog's result is its
// answer (a script may return one of its own). Dialogs without a script
// are closed with 0. Counts what was shown.
class ModalScripts {
public:
    ModalScripts()
    {
        ModalRunner::setAnswerer([this](QDialog* dialog) { return answer(dialog); });
    }
    ~ModalScripts() { ModalRunner::clearAnswerer(); }

    template <typename T> void on(std::function<int(T*)> script)
    {
        m_scripts[std::type_index(typeid(T))] = [script](QDialog* d) { return script(static_cast<T*>(d)); };
    }
    template <typename T> int shown() const
    {
        const auto it = m_shown.find(std::type_index(typeid(T)));
        return it == m_shown.end() ? 0 : it->second;
    }
    int shownTotal() const
    {
        int n = 0;
        for (const auto& entry : m_shown)
            n += entry.second;
        return n;
    }

    // A script's ending: the dialog's own result once it closed itself;
    // -1 when it stays open (a hang).
    static int resultOnceClosed(QDialog* dialog)
    {
        if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 60000))
            return -1;
        return dialog->result();
    }

private:
    int answer(QDialog* dialog)
    {
        const std::type_index kind(typeid(*dialog));
        ++m_shown[kind];
        const auto it = m_scripts.find(kind);
        if (it == m_scripts.end())
            return 0;
        dialog->setResult(0);
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 60000))
            qWarning("a modal dialog did not come up");
        const int result = it->second(dialog);
        dialog->hide();
        return result;
    }

    std::map<std::type_index, std::function<int(QDialog*)>> m_scripts;
    std::map<std::type_index, int> m_shown;
};

// The program's log file while it lives: the program's own message handler
// writes it, as in a run of the program.
class LogFile {
public:
    LogFile()
    {
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
    }
    ~LogFile()
    {
        ThreadAppLog::UninstallLogHandle();
        ThreadAppLog::Release();
    }
    // Everything the daily files hold so far.
    QString text() const
    {
        ThreadAppLog::Flush();
        const QString folder = ThreadAppLog::LogFolder();
        QByteArray all;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files)) {
            QFile f(folder + QLatin1Char('/') + name);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return QString::fromLocal8Bit(all);
    }
};

// The program's windows for a test class: made once, signed in per test.
class Session {
public:
    void start()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ProcessExit::setHook([](int) {});
        CGlobal::Instance().m_iSessionCloudType = 0;
        QVERIFY(ZelSim::loadScenario(scenario("")));
        m_manager = new NorvaneAppManager(nullptr);
        QGlobalData::Instance().m_pAppManager = m_manager;
        m_manager->norvaneInitialize();
        QVERIFY(ZelSim::settle());
    }
    void stop()
    {
        ManagerTest::destroyManager(m_manager);
        ProcessExit::setHook({});
        m_data.reset();
    }

    // Signs the account in and shows the main window, as after a log-in.
    void logIn(const char* account)
    {
        ModalRunner::clearAnswerer();
        ZelSim::clearSwitches();
        QVERIFY(ZelSim::loadScenario(scenario(account)));
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
        m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(main()->isVisible());
        // The navigation bar redraws the head a moment after the user data
        // arrives; a rename made before that would be overwritten by it.
        const QString head =
            QGlobalDataNames::getShortName(QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName()));
        QTRY_COMPARE(nav()->profileButton()->text(), head);
        ToastProbe::clearToasts();
        ZelSim::clearJournal();
    }
    // Back to no card open, no overlay.
    void tidy()
    {
        ModalRunner::clearAnswerer();
        main()->ResetMainUI();
        ToastProbe::clearToasts();
    }

    NorvaneAppManager* manager() const { return m_manager; }
    MainUiDlg* main() const { return m_manager->m_pMainUiDlg; }
    AppDlgBase* logInWindow() const { return m_manager->m_pAppDlgBase; }
    MainUiNavWgt* nav() const { return main()->GetNavWgtPtr(); }
    MainUiProfileFrm* card() const { return main()->GetUserProfileWidgetPtr(); }
    DlgProfileEnterprise* enterpriseCard() const { return main()->GetEnterpriseProfilePtr(); }

    // The user presses the avatar of the navigation bar.
    void pressProfileButton() const { QTest::mouseClick(nav()->profileButton(), Qt::LeftButton); }
    MainUiProfileFrm* openCard() const
    {
        pressProfileButton();
        return card()->isVisible() ? card() : nullptr;
    }

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    NorvaneAppManager* m_manager = nullptr;
};

} // namespace ProfileTest
