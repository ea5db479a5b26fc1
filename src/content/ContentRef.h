#pragma once
// ContentRef: how a holder (a HUD model, a mission) keeps a content record
// it does not own. The reference reads as absent once the record's owner
// lets it go: the knowledge library drops a whole course map when another
// one replaces it, and every reference into the old map empties with it,
// so a holder never reads a card that is no longer there. A holder that
// needs the record for a while locks it (`ref.lock()`), which keeps it
// alive for that long even if the map is replaced meanwhile.
//
// Records that do not come from a map (tests, screens that make their own)
// are put in shared ownership with ShareRecord and handed out the same way.

#include <memory>
#include <utility>

template <class Record>
using ContentRef = std::weak_ptr<Record>;

/// `record` in shared ownership of its own; a ContentRef to it empties when its last owner drops it.
template <class Record>
std::shared_ptr<Record> ShareRecord(Record record) {
  return std::make_shared<Record>(std::move(record));
}

/// Whether the reference still names a live record (a reference never set is absent too).
template <class Record>
bool IsPresent(const ContentRef<Record>& ref) {
  return !ref.expired();
}
