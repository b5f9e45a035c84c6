#pragma once
// A created GDI object shared by counted references: the last reference to go deletes the
// handle. The caches below keep one reference and evict only objects nobody else holds.

#include "platform/gdi/Gdi.h"

#include <memory>

class GdiObjectHolder {
public:
    explicit GdiObjectHolder(HGDIOBJ handle) : handle_(handle) {}
    ~GdiObjectHolder() {
        if (handle_ != nullptr)
            DeleteObject(handle_);
    }
    GdiObjectHolder(const GdiObjectHolder&) = delete;
    GdiObjectHolder& operator=(const GdiObjectHolder&) = delete;

    HGDIOBJ Get() const { return handle_; }

private:
    HGDIOBJ handle_;
};

using GdiObjectRef = std::shared_ptr<const GdiObjectHolder>;
