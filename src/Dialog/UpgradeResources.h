#pragma once
// Registers the style sheets, pictures and documents of the upgrade, About,
// consent and agreement windows. Idempotent; their constructors call it.
void initUpgradeResources();
