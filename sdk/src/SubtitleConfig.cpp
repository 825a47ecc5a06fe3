/*
 * Copies the subtitle settings between the static fields of CGlobalSubtitleData and an INI file.
 * Loading checks each number against its permitted values, while saving writes the fields as they
 * are.
 */
#include "SubtitleConfig.h"

#include "GlobalSubtitleData.h"

#include "Common/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <initializer_list>

namespace {

const QString kLanguageKey = QStringLiteral("subtitle/language");
const QString kBilingualKey = QStringLiteral("subtitle/bilingual");
const QString kPositionKey = QStringLiteral("subtitle/position");
const QString kScreenKey = QStringLiteral("subtitle/screen");
const QString kFontSizeKey = QStringLiteral("subtitle/fontSize");

// The stored whole number when it is one of the list, else the list's first.
int storedChoice(const SettingsFile::Reader& s, const QString& key, std::initializer_list<int> choices)
{
    // A missing key or text that is no number leaves ok false and gives the first choice. A stored
    // font size of 18 is not in {24, 20, 16}, so it reads as 24.
    bool ok = false;
    const int value = s.value(key).toInt(&ok);
    for (int choice : choices)
        if (ok && value == choice)
            return value;
    return *choices.begin();
}

} // namespace

void ZelSimInternal::loadSubtitleConfig(const QString& iniFile)
{
    const SettingsFile::Reader s(iniFile);
    // Without this return a new file would overwrite the fields' initial values with the first
    // entry of each list.
    if (!s.contains(kLanguageKey) && !s.contains(kFontSizeKey) && !s.contains(kPositionKey))
        return;   // never saved: the defaults stay
    CGlobalSubtitleData::iSrcLanguageType = storedChoice(s, kLanguageKey, {0, 1});
    CGlobalSubtitleData::bOpenDulLanguage = storedChoice(s, kBilingualKey, {0, 1}) == 1;
    CGlobalSubtitleData::iPosition = storedChoice(s, kPositionKey, {0, 1});
    CGlobalSubtitleData::iShowScreenType = storedChoice(s, kScreenKey, {0, 1, 2});
    CGlobalSubtitleData::iFontSizeType = storedChoice(s, kFontSizeKey, {24, 20, 16});
}

void ZelSimInternal::saveSubtitleConfig(const QString& iniFile)
{
    SettingsFile::change(iniFile, [](QSettings& s) {
        s.setValue(kLanguageKey, CGlobalSubtitleData::iSrcLanguageType);
        // Written as 1 or 0 to match the {0, 1} list that loading checks against.
        s.setValue(kBilingualKey, CGlobalSubtitleData::bOpenDulLanguage ? 1 : 0);
        s.setValue(kPositionKey, CGlobalSubtitleData::iPosition);
        s.setValue(kScreenKey, CGlobalSubtitleData::iShowScreenType);
        s.setValue(kFontSizeKey, CGlobalSubtitleData::iFontSizeType);
    });
}
