#pragma once
// Control surface of the whiteboard sharer's annotation rights (annotation
// rights area): who else may annotate, as the live meeting keeps it. Main
// thread only.

#include <QStringList>

namespace ZelSim {

struct AnnotationRights {
    int mode = 2;          // 0 nobody else, 1 chosen members, 2 everybody
    QStringList members;   // user ids of the chosen members, in the order sent
};

// The live meeting's rights; the defaults outside a meeting.
AnnotationRights annotationRights();

// The library changes the mode in force (live meeting and
// CZelSignalHelper::m_iCurEditControl) without a request, any value kept;
// false outside a meeting.
bool setAnnotationMode(int mode);

} // namespace ZelSim
