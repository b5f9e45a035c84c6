#pragma once
// The names of a level's map objects, read from its name file (see NameFormat.h)
// through the block cache: a plain file, or a file of the mounted map container.
// Counted (plain count) by the dataset that owns it; runs under the map-data lock.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/database/detail/NameToken.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class NameFile {
public:
    explicit NameFile(const BlockCachePtr& cache);
    virtual ~NameFile();
    NameFile(const NameFile&) = delete;
    NameFile& operator=(const NameFile&) = delete;

    // Opens basePath + ".nam", as a plain file or else from the mounted map container;
    // error 24 (module 11) when neither holds it.
    virtual bool Open(const std::wstring& basePath);
    virtual bool IsOpen() const;
    // Hands the file back to the cache.
    virtual void Close();

    virtual bool GetName(std::uint32_t ref, std::wstring& out, bool stripAlternatives);
    virtual bool GetAlternativeName(std::uint32_t ref, std::wstring& out);
    // Every part, joined by "\".
    virtual bool GetFullName(std::uint32_t ref, std::wstring& out);
    // Every part as one entry {text, value byte}, in record order: the object's names in
    // all languages, the first its primary name. False (out emptied) for no record.
    virtual bool GetNameList(std::uint32_t ref,
                             std::vector<std::pair<std::wstring, std::uint16_t>>& out);
    // The tokens of every part: the name components, split at "\", "/" and "~". Without
    // alternatives the components marked by "~" alone are left out; with alternatives
    // and onlyMarked only marked components are listed.
    virtual bool GetNameTokens(std::uint32_t ref, std::list<NameToken>& out, bool alternatives,
                               bool onlyMarked);
    // The record's bytes from its first length byte through the first "|" byte after it;
    // false when the page ends first.
    virtual bool GetRawRecord(std::uint32_t ref, std::string& out);
    // The first part's name (a leading marker skipped), its alternative after the "/",
    // or with `full` every part. stripAlternatives cuts the name at its first marker or
    // separator after the first character and drops a leading "~" component. False for
    // no name or a record that does not fit its page; out is then unchanged.
    virtual bool ReadName(std::uint32_t ref, std::wstring& out, bool alternative, bool full,
                          bool stripAlternatives);

private:
    // The page of the reference and the record's offset in it; false without a page.
    bool LoadRecord(std::uint32_t ref, class DataPageRef& page, std::uint32_t& offset) const;

    SfsMountPtr mount_;
    BlockCachePtr cache_;
    DataFilePtr file_;
};

using NameFilePtr = vexo::RefCntPtr<NameFile, vexo::STModel>;
