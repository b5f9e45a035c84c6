#pragma once
// A walk over map object ids that a caller hands to the routing engine, which takes it over.

#include <cstdint>
#include <memory>

class ObjectIdIterator {
public:
    virtual ~ObjectIdIterator() = default;
    virtual void Next() = 0;
    virtual std::uint32_t GetCurrent() = 0;
    virtual bool IsValid() = 0;
};

using ObjectIdIteratorPtr = std::unique_ptr<ObjectIdIterator>;
