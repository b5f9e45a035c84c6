#include "framework/storage/detail/SfsCacheList.h"

#include <algorithm>
#include <new>

SfsCacheList::SfsCacheList(std::uint32_t slotSize, bool keepFirst)
    : slotSize_(slotSize), keepFirst_(keepFirst) {}

void SfsCacheList::Resize(std::int64_t targetBytes) {
    while (TotalBytes() < targetBytes) {
        auto slot = std::unique_ptr<SfsCacheSlot>(new (std::nothrow) SfsCacheSlot);
        if (!slot) {
            return;
        }
        slot->buffer.reset(new (std::nothrow) std::uint8_t[slotSize_]);
        if (!slot->buffer) {
            return;
        }
        slot->size = slotSize_;
        slots_.push_back(std::move(slot));
    }
    const std::size_t keep = keepFirst_ ? 1 : 0;
    while (TotalBytes() > targetBytes && slots_.size() > keep) {
        slots_.pop_back();
    }
}

SfsCacheSlot* SfsCacheList::Take(const SfsContainer* owner, std::uint32_t key) {
    if (slots_.empty()) {
        return nullptr;
    }
    auto chosen = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        if ((*it)->Holds(owner, key)) {
            chosen = it;
            break;
        }
        if (chosen == slots_.end() && (*it)->key == SfsCacheSlot::FreeKey) {
            chosen = it;
        }
    }
    if (chosen == slots_.end()) {
        chosen = slots_.end() - 1;
        (*chosen)->Free();
    }
    std::rotate(slots_.begin(), chosen, chosen + 1);
    return slots_.front().get();
}

void SfsCacheList::Release(const SfsContainer* owner) {
    for (auto& slot : slots_) {
        if (slot->owner == owner) {
            slot->Free();
        }
    }
}
