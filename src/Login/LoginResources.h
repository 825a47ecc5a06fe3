#pragma once
// Registers the resources of the SMS, QR and bottom-bar log-in pages (style
// sheets, images) that live in the static core library. Idempotent; the
// pages call it themselves.
void initLoginPageResources();
