#pragma once
// A view of one record of "ADAS.fsx": the packed values, the sign entry of the packed
// word, the sign items and the text items. The object's signs, resolved through the sign
// tables, come with the view, sorted by sign number. Every field is read only within the
// record's bytes; what lies outside reads as absent.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/database/AdasItems.h"
#include "mapdata/database/AdasTextIterator.h"
#include "mapdata/index/VarKeyIterator.h"

#include <cstdint>
#include <list>
#include <vector>

class AdasRecord {
public:
    // The record the iterator stands on; the view's copy of the iterator keeps its page.
    AdasRecord(const VarKeyIterator& record, std::vector<AdasSign> signs);
    // A record held in its own bytes.
    AdasRecord(std::vector<std::uint8_t> record, std::vector<AdasSign> signs);
    virtual ~AdasRecord() = default;
    AdasRecord(const AdasRecord&) = delete;
    AdasRecord& operator=(const AdasRecord&) = delete;

    virtual std::uint32_t GetValueA() const;
    virtual std::uint32_t GetValueB() const;
    virtual std::uint32_t GetValueC() const;
    virtual std::uint32_t GetValueD() const;
    virtual bool HasValueE() const;
    virtual std::int32_t GetValueE() const;
    virtual void GetRecordSigns(std::list<AdasRecordSign>& out) const;
    virtual void GetSignItems(std::list<AdasSignItem>& out) const;
    virtual void GetTextItems(AdasTextIteratorPtr& out) const;

    const std::vector<AdasSign>& Signs() const { return signs_; }

private:
    std::uint32_t Flags() const;
    // The packed word, 0 when the record has none.
    std::uint32_t Packed() const;
    // The entry of the object's signs for the sign number: the first whose number is not
    // below it; null when every number is below.
    const AdasSign* FindSign(std::uint32_t signNumber) const;

    VarKeyIterator found_;
    std::vector<std::uint8_t> owned_;
    const std::uint8_t* record_;
    std::uint32_t size_;
    std::vector<AdasSign> signs_;
};

using AdasRecordPtr = vexo::RefCntPtr<AdasRecord, vexo::MTModel>;
