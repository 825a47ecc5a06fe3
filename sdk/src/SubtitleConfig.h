#pragma once
// The subtitle settings of the store kept in the library's INI file:
// written by CGlobalSubtitleData::SaveSubtitleConfig, read when the settings
// object loads. A value outside its list reads as the list's first entry.

#include <QString>

namespace ZelSimInternal {

void loadSubtitleConfig(const QString& iniFile);
void saveSubtitleConfig(const QString& iniFile);

} // namespace ZelSimInternal
