#pragma once
// Registers the images and style sheets of the reusable widgets that live in
// the static core library. Idempotent; every widget here calls it itself.
void initComponentResources();
