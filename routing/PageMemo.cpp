#include "routing/PageMemo.h"

#include "routing/RoutePageFile.h"
#include "routing/detail/RouteRecordFormat.h"

const PageMemo::Slot* PageMemo::Find(const RoutePageFile& file, RecordPos position) const {
    const Slot& slot = slots_[position.page % kSlots];
    return slot.file == &file && slot.record.PageNumber() == position.page ? &slot : nullptr;
}

void PageMemo::Keep(const RoutePageFile& file, const RecordRef& record) {
    if (record.PageNumber() == RecordRef::kNoPage) {
        return;
    }
    Slot& slot = slots_[record.PageNumber() % kSlots];
    slot.file = &file;
    slot.record = record;
}

RecordRef PageMemo::GetRecord(RoutePageFile& file, RecordPos position) {
    if (const Slot* slot = Find(file, position)) {
        // The page file would answer none for a header that does not fit the page; the held
        // page tells the same.
        return slot->record.OnSamePage(position.page, position.offset,
                                       RouteRecordFormat::kHeaderSize);
    }
    RecordRef record = file.GetRecord(position);
    Keep(file, record);
    return record;
}

void PageMemo::Read(RoutePageFile& file, RecordPos position, RecordRef& record) {
    if (const Slot* slot = Find(file, position)) {
        if (!record.MoveOnPageOf(slot->record, position.page, position.offset,
                                 RouteRecordFormat::kHeaderSize)) {
            record = RecordRef();
        }
        return;
    }
    record = file.GetRecord(position);
    Keep(file, record);
}

const std::uint8_t* PageMemo::Bytes(RoutePageFile& file, RecordPos position,
                                    std::uint32_t& available) {
    if (const Slot* slot = Find(file, position)) {
        return slot->record.SamePageBytes(position.page, position.offset,
                                          RouteRecordFormat::kHeaderSize, available);
    }
    if (file.RecordCache() == nullptr) {
        // A file held in memory (or not open): its records pin nothing and stay where they
        // are while the file lives.
        const RecordRef record = file.GetRecord(position);
        available = record.Available();
        return record ? record.Data() : nullptr;
    }
    passed_ = file.GetRecord(position);
    Keep(file, passed_);
    available = passed_.Available();
    return passed_ ? passed_.Data() : nullptr;
}

void PageMemo::Clear() {
    for (Slot& slot : slots_) {
        slot = Slot{};
    }
    passed_ = RecordRef();
}
