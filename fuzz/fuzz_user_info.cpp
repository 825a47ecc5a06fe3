// The signed-in account's data as the account service hands it over
// (nickname, company, mail address, phone number, any bytes and lengths),
// shown on both profile cards, in the nickname and password editors and in
// the deregistration's identity check. Input: the four texts separated by
// line feeds, then a byte of flags (1 verified phone). What is shown stays
// text, the masks keep the length and hide what they promise, and the
// nickname field keeps its limit.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "MainUI/DlgProfileEnterprise.h"
#include "MainUI/MainUiProfileFrm.h"
#include "MainUI/MainUiProfileModifyNicknameDlg.h"
#include "MainUI/MainUiProfileModifyPasswordDlg.h"
#include "MainUI/MainUiProfileUnRegister.h"
#include "MainUI/ProfileText.h"
#include "ZelAccountHelper.h"
#include "ZelSim.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Keeps one simulated session alive for the whole process and puts each input's account data under
// it. The initializer logs in once, so a run only replaces the data through ZelSim::setAccountData
// before it creates any window. The masking functions are then compared with rules written out in
// checkMasks, and the windows are built anew in separate blocks and read back through their
// accessors. Pending work and deferred deletions are flushed last, so one input leaves little
// behind for the next.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(16);
    FuzzHub::stopWorkerAtExit();
    FUZZ_CHECK(ZelSim::loadScenario(R"({"accounts":[{"account":"fuzz","password":"p","userId":"u1",
        "nickname":"n","customerId":"501"}],"savedAccount":"fuzz"})"));
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    // The logged-on state is checked only after settle, once the request's pending work has run.
    FUZZ_CHECK(ZelSim::settle());
    FUZZ_CHECK(CZelAccountHelper::GetInstance()->IsUserLogon());
    return 0;
}

namespace {
void checkMasks(const QString& phone, const QString& mail)
{
    for (const int whole : {int(ProfileText::kCardPhoneWhole), int(ProfileText::kPasswordPhoneWhole)}) {
        const QString shown = ProfileText::maskPhone(phone, whole);
        FUZZ_CHECK(shown.size() == phone.size());
        // With 11 characters and a smaller limit, 13800001234 must become 138****1234. The limit
        // has to be at least 6, because a shorter masked text has no room for four stars from
        // index 3.
        if (phone.size() > whole)
            FUZZ_CHECK(shown.mid(3, 4) == QStringLiteral("****") && shown.mid(7) == phone.mid(7));
        else
            FUZZ_CHECK(shown == phone);
    }
    const QString shownMail = ProfileText::maskMail(mail);
    const int at = mail.indexOf(QLatin1Char('@'));
    if (at > 2)
        FUZZ_CHECK(shownMail == mail.left(1) + QStringLiteral("******") + mail.mid(at - 1));
    else
        FUZZ_CHECK(shownMail == mail);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray nickname = in.until('\n');
    const QByteArray company = in.until('\n');
    const QByteArray mail = in.until('\n');
    const QByteArray phone = in.until('\n');
    const uint8_t flags = in.byte();

    // The account name has to match the one logged in by the initializer.
    ZelSim::AccountData account{"fuzz", "p", nickname.toStdString(), phone.toStdString(), mail.toStdString(),
                                company.toStdString(), (flags & 1) != 0, true};
    FUZZ_CHECK(ZelSim::setAccountData(account));
    // Expected texts are decoded from the same strings the account holds, so bytes that are
    // invalid UTF-8 become replacement characters here too.
    const QString qNickname = QString::fromStdString(account.nickname);
    const QString qPhone = QString::fromStdString(account.phone);
    const QString qMail = QString::fromStdString(account.mail);
    checkMasks(qPhone, qMail);

    {
        MainUiProfileFrm card;
        card.UpdateUserInfo();
        FUZZ_CHECK(card.nicknameLabel()->textFormat() == Qt::PlainText);
        const QPushButton* name = card.nicknameButton();
        // Text of one character or none cannot be shortened further, so it may be wider than the
        // button.
        FUZZ_CHECK(name->fontMetrics().horizontalAdvance(name->text()) <= name->width() ||
                   name->text().size() <= 1);
        // The caption depends only on whether a number exists, not on the verified flag.
        FUZZ_CHECK(card.modifyPhoneNumberButton()->text() ==
                   (qPhone.isEmpty() ? QStringLiteral("绑定手机号") : QStringLiteral("修改手机号")));

        DlgProfileEnterprise enterprise;
        enterprise.show();
        for (QLabel* label : {enterprise.nickNameLabel(), enterprise.departmentLabel(), enterprise.phoneNoLabel(),
                              enterprise.mailNoLabel()})
            FUZZ_CHECK(label->textFormat() == Qt::PlainText);
        // An empty nickname, or one that equals the not-logged-in text, leaves the detail labels
        // unchecked.
        if (!qNickname.isEmpty() && qNickname != QStringLiteral("未登录")) {
            FUZZ_CHECK(enterprise.phoneNoLabel()->text() == ProfileText::maskPhone(qPhone, ProfileText::kCardPhoneWhole));
            FUZZ_CHECK(enterprise.mailNoLabel()->text() == ProfileText::maskMail(qMail));
            const QString department = enterprise.departmentLabel()->text();
            FUZZ_CHECK(department == QString::fromStdString(account.company) ||
                       department.endsWith(QStringLiteral("...")));
        }
        enterprise.hide();
    }
    {
        MainUiProfileModifyNicknameDlg dlg;
        dlg.SetNickname(qNickname);
        // The size counts UTF-16 units, so an emoji outside the basic plane uses two of the 30.
        FUZZ_CHECK(dlg.nickNameEdit()->text().size() <= 30);
        FUZZ_CHECK(dlg.GetNickname() == dlg.nickNameEdit()->text().trimmed());
    }
    {
        MainUiProfileModifyPasswordDlg dlg;
        dlg.SetPhoneNumber(qPhone);
        // The dialog must give back the full number, not its masked form.
        FUZZ_CHECK(dlg.phoneNumber() == qPhone);
        FUZZ_CHECK(dlg.phoneNumberLabel()->textFormat() == Qt::PlainText);
        MainUiProfileUnRegister verify;
        verify.show();
        FUZZ_CHECK(verify.phoneLabel()->textFormat() == Qt::PlainText);
        verify.hide();
    }
    ZelSim::settle();
    // No event loop regains control between inputs, so objects released with deleteLater are
    // deleted explicitly; the null receiver covers all of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
