#pragma once

// Installs the crash catcher; called once by the program entry.
void globalStartCatchCrash();
