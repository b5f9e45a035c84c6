#include "mapdata/cache/DataPageRef.h"

#include <utility>

DataPageRef::DataPageRef(const DataFilePtr& file) : file_(file) {
    TakeGeometry();
}

DataPageRef::DataPageRef(const DataPageRef& other)
    : block_(other.block_), file_(other.file_), page_(other.page_), pageData_(other.pageData_),
      pagesPerBlock_(other.pagesPerBlock_), pageSize_(other.pageSize_) {}

DataPageRef::DataPageRef(DataPageRef&& other) noexcept
    : block_(std::move(other.block_)), file_(std::move(other.file_)), page_(other.page_),
      pageData_(other.pageData_), pagesPerBlock_(other.pagesPerBlock_), pageSize_(other.pageSize_) {
    other.page_ = kNoPage;
    other.pageData_ = nullptr;
    other.pagesPerBlock_ = 0;
    other.pageSize_ = 0;
}

DataPageRef& DataPageRef::operator=(const DataPageRef& other) {
    if (this == &other)
        return *this;
    // The block goes before the file: its release calls back into the file.
    block_ = other.block_;
    file_ = other.file_;
    page_ = other.page_;
    pageData_ = other.pageData_;
    pagesPerBlock_ = other.pagesPerBlock_;
    pageSize_ = other.pageSize_;
    return *this;
}

DataPageRef& DataPageRef::operator=(DataPageRef&& other) noexcept {
    if (this == &other)
        return *this;
    // The block goes before the file: its release calls back into the file.
    block_ = std::move(other.block_);
    file_ = std::move(other.file_);
    page_ = std::exchange(other.page_, kNoPage);
    pageData_ = std::exchange(other.pageData_, nullptr);
    pagesPerBlock_ = std::exchange(other.pagesPerBlock_, 0);
    pageSize_ = std::exchange(other.pageSize_, 0);
    return *this;
}

DataPageRef::~DataPageRef() {
    ReleasePage();
}

void DataPageRef::TakeGeometry() {
    if (file_.IsEmpty()) {
        pagesPerBlock_ = 0;
        pageSize_ = 0;
        return;
    }
    pageSize_ = file_->GetPageSize();
    std::uint32_t blockSize = file_->GetSize();
    pagesPerBlock_ =
        pageSize_ == 0
            ? 1
            : static_cast<std::uint32_t>((std::uint64_t(pageSize_) + blockSize - 1) / pageSize_);
    if (pagesPerBlock_ == 0)
        pagesPerBlock_ = 1;
}

void DataPageRef::DropPage() {
    block_.release();
    pageData_ = nullptr;
}

void DataPageRef::ReleasePage() {
    block_.release();
    pageData_ = nullptr;
    page_ = kNoPage;
    file_.release();
}

void DataPageRef::SeekPage(std::uint32_t n, bool grow) {
    if (file_.IsEmpty()) {
        page_ = n;
        pageData_ = nullptr;
        return;
    }
    if (!block_.IsEmpty() && n == page_)
        return;
    bool newBlock =
        block_.IsEmpty() || page_ == kNoPage || n / pagesPerBlock_ != page_ / pagesPerBlock_;
    page_ = n;
    if (n >= file_->GetBlockCount()) {
        if (!grow) {
            DropPage();
            return;
        }
        if (!newBlock)
            file_->SetBlockCount(n + 1);
        // A file that cannot grow (a read-only one) keeps its count.
        if (newBlock)
            file_->GetBlock(block_, n / pagesPerBlock_);
        if (n >= file_->GetBlockCount()) {
            DropPage();
            return;
        }
    } else if (newBlock) {
        file_->GetBlock(block_, n / pagesPerBlock_);
    }
    if (block_.IsEmpty()) {
        pageData_ = nullptr;
        return;
    }
    pageData_ = block_->Data() + std::uint64_t(n % pagesPerBlock_) * pageSize_;
}
