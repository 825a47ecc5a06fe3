// Phone-code and QR sign-in of the account service. Minimal for now: calls are
// journalled and answered by the simulated service.
#include "CGlobal.h"
#include "QRCodeHelper.h"
#include "Singleton.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "sim/Flows.h"

using namespace ZelSimInternal;

bool CZelAccountHelper::IsAnonyousLogining() const
{
    return false;
}

void CZelAccountHelper::SetRefreshTokenEvents()
{
    enter(QStringLiteral("CZelAccountHelper::SetRefreshTokenEvents"));
}

void CZelAccountHelper::GetAuthCodeV2(const std::string& phone, bool bBeforeLogin, bool bResetPwd)
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::GetAuthCodeV2"), {qs(phone), bBeforeLogin, bResetPwd});
    if (sw.result.value_or(0) != 0)
        return;
    service().submit(sw, [](SimState&) { service().post(WM_SEND_VERIFY_CODE_SUCCESS, 0, 0); });
}

void CZelAccountHelper::LoginWithPhoneV2(const std::string& phone, const std::string& code, int purpose)
{
    // The code is a credential: only its presence goes into the journal.
    enter(QStringLiteral("CZelAccountHelper::LoginWithPhoneV2"), {qs(phone), !code.empty(), purpose});
}

std::string CZelAccountHelper::GetQRSinginQRURLV2()
{
    enter(QStringLiteral("CZelAccountHelper::GetQRSinginQRURLV2"));
    return "https://sim.invalid/qrlogin";
}

void CZelAccountHelper::QueryShortUrlV2(const std::string& url)
{
    enter(QStringLiteral("CZelAccountHelper::QueryShortUrlV2"), {qs(url)});
}

void CZelAccountHelper::StartPollQrCodeV2()
{
    enter(QStringLiteral("CZelAccountHelper::StartPollQrCodeV2"));
}

void CZelAccountHelper::StopPoolQrCodeV2()
{
    enter(QStringLiteral("CZelAccountHelper::StopPoolQrCodeV2"));
}

bool CGlobal::JudgeFirstCloseApp()
{
    const Switch sw = enter(QStringLiteral("CGlobal::JudgeFirstCloseApp"));
    return sw.result.value_or(0) != 0;
}

bool CQRCodeHelper::GenerateQR(const char* text, const char* filePath)
{
    enter(QStringLiteral("CQRCodeHelper::GenerateQR"), {QString::fromUtf8(text ? text : ""), QString::fromUtf8(filePath ? filePath : "")});
    return false;
}
