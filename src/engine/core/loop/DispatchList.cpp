/*
 * Keeps one callback's components sorted while they come and go. Each component stores its own
 * index per slot, negative when unlisted, so removal needs no search of `items_`. Changes during a
 * dispatch become holes or wait in `pending_`; `settle` applies them afterwards.
 */
#include "engine/core/loop/DispatchList.h"

#include <algorithm>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/Reflection.h"

namespace engine {

void DispatchList::add(Component& c) {
    if (c.listIndex_[slot_] >= 0) {
        return;
    }
    if (iterating_ > 0) {
        if (std::find(pending_.begin(), pending_.end(), &c) == pending_.end()) {
            pending_.push_back(&c);
        }
        return;
    }
    // `runsBefore` is handed the stored pointers below, so null holes must be gone first.
    compact();
    if (items_.empty() || Component::runsBefore(items_.back(), &c)) {
        c.listIndex_[slot_] = static_cast<int32_t>(items_.size());
        items_.push_back(&c);
        return;
    }
    auto pos = std::upper_bound(items_.begin(), items_.end(), &c, Component::runsBefore);
    size_t at = static_cast<size_t>(pos - items_.begin());
    items_.insert(pos, &c);
    // Inserting at 2 shifts the old 2, 3, 4 to 3, 4, 5, so their stored indexes are rewritten.
    reindex(at);
}

void DispatchList::remove(Component& c) {
    auto pendingIt = std::find(pending_.begin(), pending_.end(), &c);
    if (pendingIt != pending_.end()) {
        pending_.erase(pendingIt);
    }
    int32_t ix = c.listIndex_[slot_];
    if (ix < 0) {
        return;
    }
    // A hole, closed by the next dispatch or addition: removing many components (a scene unloading)
    // stays linear in their number.
    c.listIndex_[slot_] = -1;
    items_[static_cast<size_t>(ix)] = nullptr;
    ++holes_;
}

void DispatchList::compact() {
    if (holes_ > 0) {
        std::erase(items_, nullptr);
        holes_ = 0;
        reindex(0);
    }
}

void DispatchList::settle() {
    compact();
    if (!pending_.empty()) {
        std::vector<Component*> adds;
        // Emptied first; with no dispatch running, `add` now inserts each one directly.
        adds.swap(pending_);
        for (Component* c : adds) {
            add(*c);
        }
    }
}

void DispatchList::reindex(size_t from) {
    for (size_t i = from; i < items_.size(); ++i) {
        if (items_[i]) {
            items_[i]->listIndex_[slot_] = static_cast<int32_t>(i);
        }
    }
}

} // namespace engine
