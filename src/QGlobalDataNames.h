#pragma once
// The hub's name helpers, static and for any thread, for files that need
// nothing else of the hub. Reachable as QGlobalData::X too: the hub derives
// from this class.

#include <QString>

class QGlobalDataNames {
public:
    // The short text drawn in an avatar circle for a display name
    // (QGlobalData_Initials.cpp).
    static QString getShortName(const QString& qstrName);
    // Upper-case pinyin of a text, the first reading of each character
    // ("张三" gives "ZHANGSAN"); characters without a reading add nothing; a
    // text of 65 characters or more gives "". The first call may wait for
    // the table to be built (QGlobalData_Meeting.cpp).
    static QString FindChinesePinYin(const QString& qstrText);

protected:
    QGlobalDataNames() = default;
    ~QGlobalDataNames() = default;
};
