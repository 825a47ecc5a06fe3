#pragma once

class CPicResHelper {
public:
    static int Is4KScreen();   // 1 when the primary screen counts as 4K (scriptable with setResult)
};
