/*
 * Hands the default centring to QGlobalFunc, keeping its include out of the template's header.
 */
#include "Component/PlacedAsShown.h"

#include "QGlobalFunc.h"

#include <QWidget>

namespace PlacedAsShownRule {

void centre(QWidget* window) { QGlobalFunc::MakeWidgetToCenter(window); }

} // namespace PlacedAsShownRule
