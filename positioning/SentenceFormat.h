#pragma once
// A receiver's sentence protocol as data: four delimiters, up to nine input sentence
// templates and named fields with a multiplier and an offset each. Received bytes are
// cut into sentences, checked against their checksums and stored field by field; a set
// is complete when every input sentence has arrived in order. Fields read back as text,
// integers, floats, coordinates and times, and can be set from values to build framed
// sentences again.
//
// Malformed input never fails: text before a start delimiter is dropped, an unterminated
// sentence waits until the buffer passes 220 characters, a checksum mismatch drops the
// sentence but counts it as seen. No lock: the owner serialises all calls.

#include "framework/core/MTModel.h"
#include "framework/core/SharedPtr.h"
#include "positioning/SentenceField.h"
#include "positioning/SentenceTemplate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class SentenceFormat {
public:
    // Loader result when a delimiter or an input was missing from a table.
    static constexpr int kTableIncomplete = 50;
    // The section name of the receiver type that speaks decimal degrees and hh:mm:ss.
    static constexpr wchar_t kDecimalDegreesType[] = L"DUVE";
    static constexpr int kMaxInputs = 9;
    // Characters an unterminated sentence may hold before it is thrown away.
    static constexpr std::size_t kMaxPendingChars = 220;

    SentenceFormat() = default;
    virtual ~SentenceFormat() = default;
    SentenceFormat(const SentenceFormat&) = delete;
    SentenceFormat& operator=(const SentenceFormat&) = delete;

    // Reads the receiver-type section of the ini file. Always 1.
    int LoadFromProfile(const std::wstring& iniPath, const std::wstring& typeName);
    // Loads the named sentence sets from a built-in table; 0, or kTableIncomplete.
    int LoadFromTable(const std::map<std::wstring, std::wstring>& table,
                      const std::vector<std::wstring>& setNames);
    bool RegisterSentence(const std::wstring& name, std::int32_t fieldCount,
                          std::int32_t inputIndex, std::int32_t kind);
    bool RegisterField(const std::wstring& sentenceName, std::int32_t fieldIndex,
                       const std::wstring& fieldName, float multiplier, float offset);
    std::int32_t InputCount() const { return inputCount_; }

    void Feed(const void* bytes, std::size_t count);
    bool HasCompleteSet() const;
    // Sentences seen and sequence position back to 0; field texts stay.
    void ResetCounters();
    // Only the sequence position back to 0 (a candidate that earned its hit).
    void ResetSequence() { sequencePosition_ = 0; }

    bool GetText(const std::wstring& name, std::wstring& text) const;
    bool GetInt(const std::wstring& name, std::int32_t& value) const;
    bool GetFloat(const std::wstring& name, float& value) const;
    bool GetCoordinate(const std::wstring& name, float& degrees) const;
    // Seconds since 1970 of the field's time of day on the UTC date it belongs to: the
    // date of the current UTC time, or the day before or after when the time of day is
    // more than 12 hours away from now. False for a missing field or an impossible time.
    bool GetTime(const std::wstring& name, std::uint32_t& seconds) const;
    // Copies the text into the buffer of capacity characters, cut to fit with its
    // terminator.
    bool CopyText(const std::wstring& name, wchar_t* buffer, std::size_t capacity) const;

    bool SetText(const std::wstring& name, const std::wstring& text);
    bool SetInt(const std::wstring& name, std::int32_t value, const wchar_t* printFormat);
    bool SetFloat(const std::wstring& name, float value, const wchar_t* printFormat);
    bool SetCoordinate(const std::wstring& name, float degrees);
    // Times are never written back: does nothing and answers false.
    bool SetTime(const std::wstring& name, std::uint32_t seconds);

    bool BuildSentence(const std::wstring& sentenceName, std::wstring& out) const;
    bool BuildInputSentence(std::int32_t inputIndex, std::wstring& out) const;
    // start delimiter + text + checksum delimiter + two hex digits + end delimiter.
    void Frame(std::wstring& text) const;

    // "^" and two hex digits become one character, from the left; "^^" or a "^" with
    // fewer than two characters behind it ends the decoding.
    static void DecodeCaretEscapes(std::wstring& text);

    bool DecimalDegrees() const { return decimalDegrees_ != 0; }
    std::int32_t SentencesSeen() const { return sentencesSeen_; }
    std::int32_t SequencePosition() const { return sequencePosition_; }
    const std::wstring& StartDelimiter() const { return startDelimiter_; }
    const std::wstring& ChecksumDelimiter() const { return checksumDelimiter_; }
    const std::wstring& EndDelimiter() const { return endDelimiter_; }
    const std::wstring& FieldDelimiter() const { return fieldDelimiter_; }
    const std::wstring& InitText() const { return initText_; }
    const std::wstring& TypeName() const { return typeName_; }
    std::size_t PendingChars() const { return receiveBuffer_.size(); }
    const SentenceTemplate* FindTemplate(const std::wstring& name) const;

private:
    void Clear();
    // Registers one template text ("GPVTG,course,,,,,,speed,") as input index; field
    // scaling comes from the lookup (multiplier or offset key -> text).
    bool RegisterTemplate(const std::wstring& templateText, std::int32_t inputIndex,
                          const std::function<std::wstring(const std::wstring&, bool)>& scale);
    void ProcessSentence(std::size_t dataEnd);
    // Whether the buffered sentence up to end holds a control byte outside its delimiters.
    bool HoldsControlBytes(std::size_t end) const;
    const SentenceField* Find(const std::wstring& name) const;
    SentenceField* Find(const std::wstring& name);

    std::uint8_t decimalDegrees_ = 0;
    std::map<std::wstring, SentenceField> fields_;
    std::map<std::wstring, SentenceTemplate> templates_;
    std::wstring receiveBuffer_;
    std::int32_t sentencesSeen_ = 0;
    std::int32_t inputCount_ = 0;
    std::int32_t sequencePosition_ = 0;
    std::wstring startDelimiter_ = L"$";
    std::wstring checksumDelimiter_ = L"*";
    std::wstring endDelimiter_ = L"\r\n";
    std::wstring fieldDelimiter_ = L",";
    std::wstring initText_;
    std::wstring typeName_;
};

using SentenceFormatPtr = SharedPtr<SentenceFormat, vexo::MTModel>;
