#pragma once
// The saved accounts the account log-in page offers, read from the JSON text
// of the account store: at most 15 slots, those that logged in within the
// last three days (or carry no time), newest first; of two with the same
// time the higher slot. Any text is accepted: what does not parse gives none.

#include <QList>
#include <QPair>
#include <QString>

namespace SavedAccountHistory {

constexpr int kSlots = 15;
constexpr qint64 kOfferedForSecs = 259200;

// (account, password) pairs; why gets jsoncpp's reason when the text is no JSON object.
QList<QPair<QString, QString>> fromStoreJson(const QString& qstrJson, qint64 nowSecs, QString* why = nullptr);

} // namespace SavedAccountHistory
