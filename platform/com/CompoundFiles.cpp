// Compound files on libgsf's MS-OLE writer, built in memory and written through the
// layer's files when the root storage is committed.

#include "platform/com/Com.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <gsf/gsf-infile.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

thread_local int comInitialisations = 0;

// Sector sizes of the version-3 layout: 512-byte sectors, 64-byte mini sectors.
constexpr guint kBigBlockSize = 512;
constexpr guint kSmallBlockSize = 64;

HRESULT StorageErrorOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return STG_E_MEDIUMFULL;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return STG_E_FILEALREADYEXISTS;
    case ERROR_PATH_NOT_FOUND:
        return STG_E_PATHNOTFOUND;
    case ERROR_FILE_NOT_FOUND:
        return STG_E_FILENOTFOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return STG_E_ACCESSDENIED;
    default:
        return STG_E_WRITEFAULT;
    }
}

class CompoundStorage;

class CompoundStream final : public IStream {
public:
    CompoundStream(CompoundStorage* storage, GsfOutput* output);

    HRESULT Write(const void* data, ULONG count, ULONG* written) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;

private:
    ~CompoundStream() override;

    CompoundStorage* storage_;
    GsfOutput* output_;
    ULONG references_ = 1;
};

class CompoundStorage final : public IStorage {
public:
    CompoundStorage(std::wstring name, bool replace, GsfOutput* memory, GsfOutfile* file)
        : name_(std::move(name)), replace_(replace), memory_(memory), file_(file) {}

    HRESULT CreateStream(LPCWSTR name, DWORD, DWORD, DWORD, IStream** stream) override {
        if (stream == nullptr)
            return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        if (name == nullptr || *name == 0)
            return STG_E_INVALIDPOINTER;
        if (written_)
            return STG_E_REVERTED;
        const std::string utf8 = platform::WideToUtf8(name);
        for (GsfOutput* child : children_) {
            if (g_ascii_strcasecmp(gsf_output_name(child), utf8.c_str()) == 0)
                return STG_E_FILEALREADYEXISTS;
        }
        GsfOutput* child = gsf_outfile_new_child(file_, utf8.c_str(), FALSE);
        if (child == nullptr)
            return E_OUTOFMEMORY;
        children_.push_back(child);
        CompoundStream* made = new (std::nothrow) CompoundStream(this, child);
        if (made == nullptr)
            return E_OUTOFMEMORY;
        *stream = made;
        return S_OK;
    }

    HRESULT Commit(DWORD) override {
        if (written_)
            return result_;
        written_ = true;
        result_ = WriteFile();
        return result_;
    }

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            Commit(STGC_DEFAULT);
            delete this;
        }
        return left;
    }

    bool Written() const { return written_; }

private:
    ~CompoundStorage() override {
        for (GsfOutput* child : children_)
            g_object_unref(child);
        g_object_unref(file_);
        g_object_unref(memory_);
    }

    HRESULT WriteFile() {
        for (GsfOutput* child : children_) {
            if (!gsf_output_is_closed(child) && !gsf_output_close(child))
                return STG_E_WRITEFAULT;
        }
        if (!gsf_output_close(GSF_OUTPUT(file_)))
            return STG_E_WRITEFAULT;
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory_));
        const gsf_off_t size = gsf_output_size(memory_);
        HANDLE out =
            CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr,
                        replace_ ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return StorageErrorOf(GetLastError());
        gsf_off_t done = 0;
        HRESULT result = S_OK;
        while (done < size) {
            DWORD wrote = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<gsf_off_t>(size - done, 1 << 20));
            if (!::WriteFile(out, bytes + done, chunk, &wrote, nullptr) || wrote == 0) {
                result = StorageErrorOf(GetLastError());
                break;
            }
            done += wrote;
        }
        if (!CloseHandle(out) && result == S_OK)
            result = StorageErrorOf(GetLastError());
        if (result != S_OK)
            DeleteFileW(name_.c_str()); // no half-written compound file stays behind
        return result;
    }

    std::wstring name_;
    bool replace_;
    GsfOutput* memory_;
    GsfOutfile* file_;
    std::vector<GsfOutput*> children_;
    ULONG references_ = 1;
    bool written_ = false;
    HRESULT result_ = S_OK;
};

CompoundStream::CompoundStream(CompoundStorage* storage, GsfOutput* output)
    : storage_(storage), output_(output) {
    storage_->AddRef();
}

CompoundStream::~CompoundStream() {
    storage_->Release();
}

HRESULT CompoundStream::Write(const void* data, ULONG count, ULONG* written) {
    if (written != nullptr)
        *written = 0;
    if (storage_->Written())
        return STG_E_REVERTED;
    if (data == nullptr && count != 0)
        return STG_E_INVALIDPOINTER;
    if (count != 0 && !gsf_output_write(output_, count, static_cast<const guint8*>(data)))
        return STG_E_MEDIUMFULL; // the memory image could not grow
    if (written != nullptr)
        *written = count;
    return S_OK;
}

ULONG CompoundStream::Release() {
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD) {
    return comInitialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (comInitialisations > 0)
        --comInitialisations;
}

HRESULT StgCreateDocfile(LPCWSTR name, DWORD mode, DWORD, IStorage** storage) {
    if (storage == nullptr)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (name == nullptr || *name == 0)
        return STG_E_INVALIDPOINTER;
    if ((mode & (STGM_WRITE | STGM_READWRITE)) == 0)
        return STG_E_INVALIDFLAG;
    const bool replace = (mode & STGM_CREATE) != 0;
    if (!replace && GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES)
        return STG_E_FILEALREADYEXISTS;
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    if (memory == nullptr)
        return E_OUTOFMEMORY;
    GsfOutfile* file = gsf_outfile_msole_new_full(memory, kBigBlockSize, kSmallBlockSize);
    if (file == nullptr) {
        g_object_unref(memory);
        return E_OUTOFMEMORY;
    }
    CompoundStorage* made = new (std::nothrow) CompoundStorage(name, replace, memory, file);
    if (made == nullptr) {
        g_object_unref(file);
        g_object_unref(memory);
        return E_OUTOFMEMORY;
    }
    *storage = made;
    return S_OK;
}
