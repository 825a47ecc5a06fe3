#pragma once
// The application's default font, without the rest of the hub
// (QGlobalData_Screen.cpp).

class QFont;

// Gives the font the application's family "PingFangSC-Regular".
void SetDefaultFontFamily(QFont& font);
// The size as it is (the scaling one is QGlobalFunc::RealSize).
int RealSize(int iSize);
// "PingFangSC-Regular" at the point size, normal weight, not italic.
QFont MakeDefaultFont(int iPointSize);
