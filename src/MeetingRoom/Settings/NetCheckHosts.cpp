/*
 * Reads the probe hosts from the settings, with a default for each, and checks whether a text can
 * serve as a host. load only trims the values and does not call isValidHost, so callers check them
 * separately.
 */
#include "MeetingRoom/Settings/NetCheckHosts.h"

#include "ZelMeetingDLL.h"

#include <QHostAddress>
#include <QStringList>

namespace NetCheckHosts {

std::array<QString, 6> load()
{
    std::array<QString, 6> hosts;
    const CGlobal& settings = CGlobal::Instance();
    for (size_t i = 0; i < hosts.size(); ++i) {
        QString value;
        settings.GetSettingStr(value, QLatin1String(kFile), QLatin1String(kKeys[i]), QLatin1String(kDefaults[i]));
        hosts[i] = value.trimmed();
    }
    return hosts;
}

bool isValidHost(const QString& qstrHost)
{
    if (qstrHost.isEmpty() || qstrHost.size() > 253)
        return false;
    // Addresses are tried first, because the colons of an IPv6 address would fail the label check
    // below.
    if (!QHostAddress(qstrHost).isNull())
        return true;
    const QStringList labels = qstrHost.split(QLatin1Char('.'));
    for (const QString& label : labels) {
        // An empty label comes from a leading, trailing or doubled dot, as in "a..b".
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            const ushort u = c.unicode();
            const bool bAllowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
            if (!bAllowed)
                return false;
        }
    }
    return true;
}

} // namespace NetCheckHosts
