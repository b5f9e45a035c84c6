#pragma once
// A reference to one page of a data file: the cached block that holds it, the file, and
// where in the block the page starts. Copies share the block and the file.

#include "mapdata/cache/CacheBlockHandle.h"
#include "mapdata/cache/IDataFile.h"

#include <cstdint>

class DataPageRef {
public:
    static constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

    DataPageRef() = default;
    explicit DataPageRef(const DataFilePtr& file);
    // Copies and moves keep the geometry the block was cut with.
    DataPageRef(const DataPageRef& other);
    DataPageRef(DataPageRef&& other) noexcept;
    DataPageRef& operator=(const DataPageRef& other);
    DataPageRef& operator=(DataPageRef&& other) noexcept;
    ~DataPageRef();

    // Stands on page n. Without grow, a page at or beyond the file's block count leaves
    // no page; with grow the file is asked to extend (a writable file grows).
    void SeekPage(std::uint32_t n, bool grow);
    // Drops the page and the block, keeps the file.
    void DropPage();
    // Drops the page, the block and the file.
    void ReleasePage();

    bool HasBlock() const { return !block_.IsEmpty(); }
    std::uint8_t* PageData() const { return pageData_; }
    std::uint32_t PageNumber() const { return page_; }
    std::uint32_t PageSize() const { return pageSize_; }
    const DataFilePtr& File() const { return file_; }

private:
    void TakeGeometry();

    CacheBlockPtr block_;
    DataFilePtr file_;
    std::uint32_t page_ = kNoPage;
    std::uint8_t* pageData_ = nullptr;
    std::uint32_t pagesPerBlock_ = 0;
    std::uint32_t pageSize_ = 0;
};
