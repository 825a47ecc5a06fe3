#pragma once
// The colours of the round name avatars, by the colour index the hub hands
// out (0 to 3). An index from elsewhere still gets one of them.

#include <QColor>

namespace AvatarColour {

inline QColor of(int iIndex)
{
    static const QColor kColours[] = {QColor(112, 98, 248), QColor(94, 176, 242), QColor(95, 203, 146),
                                      QColor(195, 109, 241)};
    constexpr int kCount = int(sizeof(kColours) / sizeof(kColours[0]));
    return kColours[((iIndex % kCount) + kCount) % kCount];
}

} // namespace AvatarColour
