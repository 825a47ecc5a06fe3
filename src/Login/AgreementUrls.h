#pragma once
// Web pages of the two agreements the log-in pages link to.

inline constexpr char kServiceAgreementUrl[] = "https://www.kestrove.com/agreement/service.html";
inline constexpr char kPrivacyPolicyUrl[] = "https://www.kestrove.com/agreement/privacy.html";
