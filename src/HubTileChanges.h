#pragma once
// What the hub keeps beside its tile map so that a join or a leave in a
// large meeting costs what it changes: the keys that came, went or were
// renamed, in order, for readers that follow the map one change at a time
// (the chat's recipient picker), and what the tiles' setters tell it. All
// under the hub's lock (QGlobalData::m_mutexData); any thread. A header of
// its own, so that the tiles and the picker need not include the hub's.

#include <cstdint>
#include <string>
#include <vector>

class CVideoCtrl;

namespace HubTileChanges {

// Counts every key that came, went or was renamed.
uint64_t serial();
// The keys changed after iSerial (one may come more than once) and the
// serial now; false when the changes kept no longer reach back that far:
// the reader then reads the whole map.
bool since(uint64_t iSerial, std::vector<std::string>& vecKeys, uint64_t& iSerialNow);
// A tile's setters, under the hub's lock: its name, or its microphone,
// changed. Nothing for a tile outside the map.
void renamed(const CVideoCtrl* pTile);
void micChanged(const CVideoCtrl* pTile, bool bOn);

} // namespace HubTileChanges
