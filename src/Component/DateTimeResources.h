#pragma once
// Registers the pictures and style sheets of the date-time picker and the
// main-window prompts; the core is a static library. Idempotent.
void initDateTimeResources();
