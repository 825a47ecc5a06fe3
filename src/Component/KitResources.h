#pragma once
// Registers the resources of the widget kit (style sheet of the scroll area,
// table check marks, default head) that live in the static core library.
// Idempotent; the kit's widgets call it themselves.
void initKitResources();
