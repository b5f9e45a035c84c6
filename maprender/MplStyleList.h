#pragma once
// The records of one kind of a style file, in file order, with an index from object type
// code to record. On file: the default record, a 2-byte count, then the records.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/storage/FileStream.h"
#include "maprender/MplErrors.h"
#include "maprender/detail/MplStreamIo.h"

#include <algorithm>
#include <cstdint>
#include <vector>

template <class Record> class MplStyleList {
public:
    using RecordPtr = vexo::RefCntPtr<Record, vexo::STModel>;

    MplStyleList() { RebuildIndex(); }

    std::uint32_t Count() const { return static_cast<std::uint32_t>(records_.size()); }
    Record& At(std::uint32_t i) const { return *records_.at(i); }
    RecordPtr Shared(std::uint32_t i) const { return records_.at(i); }
    const Record& Default() const { return default_; }
    Record& Default() { return default_; }

    // The record with this code, else the default record.
    const Record& Find(std::uint32_t code) const {
        const std::uint32_t slot = code - lowest_;
        if (slot < index_.size() && index_[slot] >= 0)
            return *records_[static_cast<std::size_t>(index_[slot])];
        return default_;
    }

    bool Read(FileStream& stream, std::uint32_t version) {
        if (!default_.Read(stream, version))
            return false;
        std::uint16_t count = 0;
        if (!mpl_io::ReadU16(stream, count)) {
            MplError::Report(MplError::Read, ErrorSeverity::Warning);
            return false;
        }
        records_.clear();
        for (std::uint16_t i = 0; i < count; ++i) {
            RecordPtr record(new Record());
            if (record.IsEmpty() || !record->Read(stream, version)) {
                RebuildIndex();
                return false;
            }
            records_.push_back(record);
        }
        RebuildIndex();
        return true;
    }

    // The default record, the count of records whose Tag is not negative, then those.
    bool Write(FileStream& stream, std::uint32_t version) const {
        if (!default_.Write(stream, version))
            return false;
        const auto kept = std::count_if(records_.begin(), records_.end(),
                                        [](const RecordPtr& r) { return r->Tag >= 0; });
        if (kept > 0xFFFF || !mpl_io::WriteU16(stream, static_cast<std::uint16_t>(kept)))
            return false;
        for (const RecordPtr& record : records_)
            if (record->Tag >= 0 && !record->Write(stream, version))
                return false;
        return true;
    }

    std::int16_t HighestTag() const {
        std::int16_t highest = 0;
        for (const RecordPtr& record : records_)
            highest = std::max(highest, record->Tag);
        return highest;
    }

    // Grows the list to i + 1 fresh records when needed; a record at i that already has
    // a code gets a fresh record inserted before it. Then the record at i takes the code.
    void SetCode(std::uint32_t i, std::uint16_t code) {
        while (records_.size() < std::size_t{i} + 1)
            records_.push_back(RecordPtr(new Record()));
        if (records_[i]->Code != Record::NoCode)
            records_.insert(records_.begin() + i, RecordPtr(new Record()));
        records_[i]->Code = code;
        RebuildIndex();
    }

    void Erase(std::uint32_t i) {
        if (i >= records_.size())
            return;
        records_.erase(records_.begin() + i);
        RebuildIndex();
    }

    // Lowest and highest code over the records; slots of codes without a record hold -1.
    // A later record with the same code wins.
    void RebuildIndex() {
        std::uint32_t lowest = 0xFFFFFFFF, highest = 0;
        for (const RecordPtr& record : records_) {
            lowest = std::min<std::uint32_t>(lowest, record->Code);
            highest = std::max<std::uint32_t>(highest, record->Code);
        }
        lowest_ = lowest;
        highest_ = highest;
        // An empty list keeps lowest 0xFFFFFFFF and two empty slots.
        index_.assign(records_.empty() ? 2 : highest - lowest + 1, -1);
        for (std::size_t i = 0; i < records_.size(); ++i)
            index_[records_[i]->Code - lowest] = static_cast<std::int32_t>(i);
    }

    std::uint32_t LowestCode() const { return lowest_; }
    std::uint32_t HighestCode() const { return highest_; }
    std::uint32_t IndexSize() const { return static_cast<std::uint32_t>(index_.size()); }

private:
    Record default_;
    std::vector<RecordPtr> records_;
    std::vector<std::int32_t> index_;
    std::uint32_t lowest_ = 0xFFFFFFFF;
    std::uint32_t highest_ = 0;
};
