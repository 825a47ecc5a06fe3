#pragma once
// The OK and Cancel buttons of the annotation rights windows in the light
// palette; the dark palette's come with the windows' own style sheets.

class QAbstractButton;

namespace AnnotationRightsStyle {

void applyLightButtons(QAbstractButton* pCancel, QAbstractButton* pOk);

} // namespace AnnotationRightsStyle
