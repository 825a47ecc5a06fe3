#pragma once
// The two agreements the log-in pages link to: sections of the help site's
// help page, picked by the anchor.

inline constexpr char kServiceAgreementUrl[] =
    "https://help.kestrove.com/vodapptv/spa/howhelp?hideHeader=1&h5Preset=PC#263";
inline constexpr char kPrivacyPolicyUrl[] =
    "https://help.kestrove.com/vodapptv/spa/howhelp?hideHeader=1&h5Preset=PC#199";
