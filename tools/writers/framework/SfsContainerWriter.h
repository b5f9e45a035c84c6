#pragma once
// Writes SFS container files: the header with its checksum, the directory sorted by
// name hash, 512-byte name records and the file contents in the data space, the block
// table and the blocks, each raw, LZSS or one of the deflate forms. Damage() turns a
// good container into the bad variants the reader must refuse.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SfsContainerWriter {
public:
    enum class Form {
        Raw,            // 32768 stored bytes
        Lzss,           // marker 1, LZSS stream
        ZipCopy,        // deflate family, method 0 (only short blocks fit)
        DeflateStored,  // method 8, stored deflate blocks
        DeflateFixed,   // method 8, fixed Huffman codes
        DeflateDynamic, // method 8, dynamic Huffman codes
    };

    struct Entry {
        std::wstring name; // as stored; hashed upper-cased, as the reader looks it up
        std::vector<std::uint8_t> data;
        std::uint16_t readOnlyMark = 0;
        std::uint32_t attributes = 0;
    };

    // Where things went, in directory (hash) order.
    struct Layout {
        std::uint32_t directoryOffset = 0;
        std::uint32_t blockTableOffset = 0;
        std::uint32_t dataSize = 0;
        std::vector<std::uint32_t> blockOffsets; // blocks + 1
        std::vector<Form> blockForms;            // the form each block got
        std::vector<std::wstring> names;         // directory order
        std::vector<std::uint32_t> starts;       // data-space start of each entry
    };

    struct Image {
        std::vector<std::uint8_t> bytes;
        Layout layout;
    };

    void Add(const std::wstring& name, std::vector<std::uint8_t> data);
    void Add(Entry entry);
    void AddDirectory(const std::wstring& name);
    // Adds every file below a host folder, named by its relative path with "\"
    // between the folders (names are UTF-8 on the host, narrow in the container).
    void AddFolder(const std::string& hostFolder);

    // The form of every block; a form that does not make a block shorter than 32768
    // bytes gives a raw block instead.
    void SetForm(Form form) { form_ = form; }
    void SetBlockForm(std::uint32_t block, Form form) { blockForms_[block] = form; }

    Image Build() const;

    enum class Defect {
        WrongMagic,
        WrongVersion,         // 301, with a correct checksum
        ChangedReservedByte,  // checksum no longer matches
        ShortHeader,          // the file ends after 100 bytes
        DirectoryPastFileEnd, // directory offset at the end of the file
        DecreasingBlockOffsets,
        EmptyBlock,         // a stored size of 0
        OversizedBlock,     // a stored size of 32769
        EntryPastDataSpace, // first entry one byte longer than the data space
        NameRecordPastDataSpace,
        CutShort,            // the file ends inside its last block
        CorruptDeflateBlock, // first deflate block with the reserved block type
    };
    // Applies the defect to a built image (the container needs two blocks for the
    // block-table defects and a deflate block for CorruptDeflateBlock).
    static void Damage(Image& image, Defect defect);

    // Overwrites the name record of directory entry `entry` (directory order) with
    // `name`, keeping the entry's hash: the directory then holds a name that a lookup of
    // it does not find. The block of the name record must be raw.
    static void ReplaceStoredName(Image& image, std::size_t entry, const std::string& name);

    // Recomputes the header checksum.
    static void FixChecksum(std::vector<std::uint8_t>& bytes);

private:
    std::vector<Entry> entries_;
    Form form_ = Form::Raw;
    std::map<std::uint32_t, Form> blockForms_;
};
