// Precompiled for the tests: the widget set and Qt Test.
#pragma once

#include "widgets.h"

#include <QSignalSpy>
#include <QTest>
