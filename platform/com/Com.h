#pragma once
// COM initialisation and structured storage: compound files of the version-3 layout
// (512-byte sectors) with streams in their root storage, as desktop spreadsheet programs
// read them. A compound file is built in memory and written to its file when the root
// storage is committed (or released), through the layer's own files, so device paths and
// their errors work as everywhere else.

#include "platform/WinTypes.h"

using HRESULT = LONG;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001)
#define E_POINTER static_cast<HRESULT>(0x80004003)
#define E_FAIL static_cast<HRESULT>(0x80004005)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000E)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057)
#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0)
#define RPC_E_CHANGED_MODE static_cast<HRESULT>(0x80010106)
#define STG_E_FILENOTFOUND static_cast<HRESULT>(0x80030002)
#define STG_E_PATHNOTFOUND static_cast<HRESULT>(0x80030003)
#define STG_E_ACCESSDENIED static_cast<HRESULT>(0x80030005)
#define STG_E_INVALIDPOINTER static_cast<HRESULT>(0x80030009)
#define STG_E_WRITEFAULT static_cast<HRESULT>(0x8003001D)
#define STG_E_FILEALREADYEXISTS static_cast<HRESULT>(0x80030050)
#define STG_E_INVALIDFLAG static_cast<HRESULT>(0x800300FF)
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070)
#define STG_E_REVERTED static_cast<HRESULT>(0x80030102)

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_CREATE 0x00001000L
#define STGM_DIRECT 0x00000000L

#define STGC_DEFAULT 0

// Counts the calling thread's initialisations: the first answers S_OK, later ones
// S_FALSE (already initialised); each successful one is ended by one CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();

class IStream {
public:
    // Appends the bytes; answers STG_E_REVERTED once the storage was written or released.
    virtual HRESULT Write(const void* data, ULONG count, ULONG* written) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IStream() = default;
};

class IStorage {
public:
    // A new stream of the root storage; STG_E_FILEALREADYEXISTS when the name is taken.
    virtual HRESULT CreateStream(LPCWSTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                 IStream** stream) = 0;
    // Writes the compound file: its error when the file cannot be created or written (a
    // full card answers STG_E_MEDIUMFULL). The last Release commits when nothing did.
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IStorage() = default;
};

// A new compound file. Without STGM_CREATE an existing file answers
// STG_E_FILEALREADYEXISTS, also when it appears before the storage is written; with it the
// file is replaced when the storage is written.
HRESULT StgCreateDocfile(LPCWSTR name, DWORD mode, DWORD reserved, IStorage** storage);
