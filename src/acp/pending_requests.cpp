/*
 * Keeps reply slots in a map behind one mutex. Slots leave by move, so whoever takes one out
 * completes it, and does so after the lock is released.
 */
#include "acp/pending_requests.h"

namespace orilo::acp {

void PendingRequests::insert(std::uint64_t id, ReplySender slot) {
    // Declared before the lock, so the old slot is destroyed after the mutex is released.
    std::optional<ReplySender> replaced;
    std::lock_guard lock(mutex_);
    auto [it, inserted] = entries_.try_emplace(id, std::move(slot));
    if (!inserted) {
        replaced.emplace(std::move(it->second));
        // try_emplace leaves its argument unmoved when the id exists, so slot still holds the new
        // sender.
        it->second = std::move(slot);
    }
}

std::optional<ReplySender> PendingRequests::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end())
        return std::nullopt;
    std::optional<ReplySender> slot(std::move(it->second));
    entries_.erase(it);
    return slot;
}

std::vector<ReplySender> PendingRequests::take_all() {
    std::vector<ReplySender> slots;
    std::lock_guard lock(mutex_);
    slots.reserve(entries_.size());
    for (auto& [id, slot] : entries_)
        slots.push_back(std::move(slot));
    entries_.clear();
    return slots;
}

std::size_t PendingRequests::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace orilo::acp
