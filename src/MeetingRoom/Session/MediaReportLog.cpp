/*
 * Tells a first or changed media report from a repeat by keeping two bits per user and stream.
 */
#include "MeetingRoom/Session/MediaReportLog.h"

bool MediaReportLog::changed(const std::string& strUserID, Stream stream, bool bOpen)
{
    const int shift = stream == Stream::Video ? 0 : 2;
    // Audio open gives 3 << 2 = 12 and audio closed 4; a new user's state is 0 and matches
    // neither, so the first report counts as changed.
    const unsigned char bits = static_cast<unsigned char>((1u | (bOpen ? 2u : 0u)) << shift);
    const unsigned char mask = static_cast<unsigned char>(3u << shift);
    unsigned char& state = m_states[strUserID];
    if ((state & mask) == bits)
        return false;
    state = static_cast<unsigned char>((state & ~mask) | bits);
    return true;
}
