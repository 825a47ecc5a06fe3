#pragma once
// How long a test waits for what the user waits for: as long as only a hang
// lasts. A sanitized test on a busy two-core machine takes seconds for what
// takes milliseconds alone, past Qt Test's 5 s default of the QTRY_* waits;
// a wait that comes true still returns at once.

#include <QtTest>

namespace TestWaits {
constexpr int kHangMs = 60000;
} // namespace TestWaits

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestWaits::kHangMs)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestWaits::kHangMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestWaits::kHangMs)
