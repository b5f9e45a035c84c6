#pragma once
// What a database entry asks of the server that listed it: to make the entry's map the
// current database.

#include <string>

class IDatabaseOwner {
public:
    virtual ~IDatabaseOwner() = default;
    // Opens the map at the path and records it as the last used database.
    virtual bool ActivateDatabase(const std::wstring& path) = 0;
};
