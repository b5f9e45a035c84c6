/*
 * Checks the registry calls against a text file below a temporary device root. Where a test needs
 * content, it builds the file with RegistryFileWriter, opens a key and reads the values back; the
 * restart test goes the other way, changing keys through the calls and handing the saved text to a
 * second root. A test makes its TempDeviceRoot before its first registry call, so that it works on
 * a file of its own. Two helpers serve the tests, one reading a value as text and one listing
 * sub-keys.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/detail/RegistryFileFormat.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kActive[] = L"HKEY_LOCAL_MACHINE\\Drivers\\Active";

// Reads a value as text; a null name asks for the key's default value. A failure gives an empty
// string, just as an empty value would, so a caller that must tell them apart passes error.
std::wstring QueryString(HKEY key, LPCWSTR name, LONG* error = nullptr) {
    WCHAR buffer[128] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    const LONG result =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (error != nullptr)
        *error = result;
    return result == ERROR_SUCCESS ? std::wstring(buffer) : L"";
}

// Asks for index 0, 1, 2 and so on until a call fails. Whatever the failure is, it ends the list,
// so the result alone does not tell the end of the keys from an error.
std::vector<std::wstring> SubKeys(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        // Counted in characters, unlike the byte sizes of RegQueryValueExW. The call overwrites it
        // with the name's length without the terminating 0, so it is set anew for each index.
        DWORD chars = 256;
        if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, chars);
    }
    return names;
}

TEST(RegistryTest, SeededValuesReadBackWithTheirTypes) {
    TempDeviceRoot root;
    RegistryFileWriter()
        .Key(std::wstring(kActive) + L"\\01")
        .String(L"Name", L"COM1:")
        .String(L"Key", L"Drivers\\BuiltIn\\Serial")
        .String(L"", L"default")
        .Dword(L"Hnd", 0x1234ABCD)
        .Binary(L"Blob", {1, 2, 0xFF})
        .Binary(L"Empty", {})
        .Multi(L"List", {L"a", L"bc"})
        .WriteTo(root);

    // The device's paths start with a backslash; names match in any case.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\drivers\\ACTIVE\\01", 0, 0, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, L"name"), L"COM1:");
    EXPECT_EQ(QueryString(key, L"Key"), L"Drivers\\BuiltIn\\Serial");
    EXPECT_EQ(QueryString(key, nullptr), L"default");

    DWORD type = 0, number = 0, size = sizeof(number);
    ASSERT_EQ(
        RegQueryValueExW(key, L"Hnd", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 0x1234ABCDu);

    BYTE blob[8] = {};
    // The size goes in as the room in the buffer and comes back as the bytes stored, here 8 and
    // then 3, so it must be set again before the next call.
    size = sizeof(blob);
    ASSERT_EQ(RegQueryValueExW(key, L"Blob", nullptr, &type, blob, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(blob[2], 0xFF);
    size = sizeof(blob);
    ASSERT_EQ(RegQueryValueExW(key, L"Empty", nullptr, &type, blob, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);

    // Each string ends with a 0 and one more 0 ends the list: "a" and "bc" take 2 + 3 + 1 = 6
    // characters.
    const WCHAR expectedList[] = {L'a', 0, L'b', L'c', 0, 0};
    WCHAR list[8] = {};
    size = sizeof(list);
    ASSERT_EQ(RegQueryValueExW(key, L"List", nullptr, &type, reinterpret_cast<BYTE*>(list), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_MULTI_SZ);
    ASSERT_EQ(size, sizeof(expectedList));
    EXPECT_EQ(std::memcmp(list, expectedList, size), 0);

    // Sizes: a null buffer answers the size; a short one fails with the size needed.
    size = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6 * sizeof(WCHAR));
    // Room for the five characters of "COM1:" but not for the terminating 0, which counts towards
    // the stored size of 6.
    WCHAR shortBuffer[5];
    size = sizeof(shortBuffer);
    EXPECT_EQ(
        RegQueryValueExW(key, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(shortBuffer), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 6 * sizeof(WCHAR));

    LONG error = 0;
    QueryString(key, L"Missing", &error);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The first close ends the handle, so closing it again is an error.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // key still holds the closed handle at this point, so the null checked next shows that a
    // failed open overwrites it.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Missing", 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(QueryString(reinterpret_cast<HKEY>(0x1234), L"Name", &error), L"");
    EXPECT_EQ(error, ERROR_INVALID_HANDLE);
}

TEST(RegistryTest, SubKeysEnumerateInTheFilesOrder) {
    TempDeviceRoot root;
    RegistryFileWriter()
        .Key(std::wstring(kActive) + L"\\03")
        .Key(std::wstring(kActive) + L"\\01")
        .Key(std::wstring(kActive) + L"\\Longer name")
        .WriteTo(root);
    HKEY active = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, 0, &active), ERROR_SUCCESS);
    // The order is that of the sections in the file, not sorted: "03" stays ahead of "01".
    EXPECT_EQ(SubKeys(active), (std::vector<std::wstring>{L"03", L"01", L"Longer name"}));

    // Index 2 is "Longer name" with 11 characters, which cannot fit into 4.
    WCHAR name[4];
    DWORD chars = 4;
    EXPECT_EQ(RegEnumKeyExW(active, 2, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    // On the way in the count includes the terminating 0, on the way out it does not: "03" needs 3
    // and comes back as 2.
    chars = 3;
    EXPECT_EQ(RegEnumKeyExW(active, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(chars, 2u);
    EXPECT_EQ(RegEnumKeyExW(active, 3, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    // The keys on the way to a section exist without sections of their own.
    EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE), std::vector<std::wstring>{L"Drivers"});
    RegCloseKey(active);
}

TEST(RegistryTest, ChangesAreWrittenAndReadBackAfterARestart) {
    std::string saved;
    {
        // This root ends with the block, before the second one is made; only the text in saved
        // crosses over.
        TempDeviceRoot root;
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\HARDWARE\\DEVICEMAP\\TOUCH", 0, nullptr,
                                  0, 0, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
        // String data without its terminating 0 is stored terminated.
        const std::wstring text = L"a\\b \"c\"\nü";
        // The text holds a backslash, quotes, a line break and a letter outside ASCII, all of
        // which the file format must bring back unchanged.
        ASSERT_EQ(RegSetValueExW(key, L"CalibrationData", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.data()),
                                 static_cast<DWORD>(text.size() * sizeof(WCHAR))),
                  ERROR_SUCCESS);
        const DWORD number = 7;
        ASSERT_EQ(RegSetValueExW(key, L"Count", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&number), sizeof(number)),
                  ERROR_SUCCESS);
        const BYTE odd[] = {9, 8, 7};
        // 0x55 is none of the predefined value types. The number and the raw bytes are kept as
        // given, and both are compared after the restart.
        ASSERT_EQ(RegSetValueExW(key, L"Odd", 0, 0x55, odd, sizeof(odd)), ERROR_SUCCESS);
        RegCloseKey(key);
        // Without the leading backslash the path still means the same key, so this call opens it
        // and creates nothing.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\TOUCH", 0, nullptr, 0,
                                  0, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
        RegCloseKey(key);
        // No call here asks for a save: the changes have reached the file by the time the key is
        // closed.
        ASSERT_TRUE(root.HostFileExists(platform::registry::kRegistryFile));
        saved = root.ReadHostFile(platform::registry::kRegistryFile);
    }
    // Another device root with the same file: the registry reads it afresh.
    TempDeviceRoot root;
    root.WriteHostFile(platform::registry::kRegistryFile, saved);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\TOUCH", 0, 0, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, L"CalibrationData"), L"a\\b \"c\"\nü");
    DWORD number = 0, size = sizeof(number), type = 0;
    ASSERT_EQ(
        RegQueryValueExW(key, L"Count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 7u);
    BYTE odd[3] = {};
    size = sizeof(odd);
    ASSERT_EQ(RegQueryValueExW(key, L"Odd", nullptr, &type, odd, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, 0x55u);
    EXPECT_EQ(odd[0], 9);
    RegCloseKey(key);
}

TEST(RegistryTest, DeletingAKeyTakesItsSubKeysAndOpenHandles) {
    TempDeviceRoot root;
    // B has no section of its own and exists as a step on the way to C.
    RegistryFileWriter()
        .Key(L"HKEY_CURRENT_USER\\A\\B\\C")
        .String(L"x", L"1")
        .Key(L"HKEY_CURRENT_USER\\A")
        .String(L"y", L"2")
        .WriteTo(root);
    HKEY c = nullptr, a = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A\\B\\C", 0, 0, &c), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, 0, &a), ERROR_SUCCESS);

    // The value was written as "y", and deleting ignores case as well, so the second call finds
    // nothing left.
    EXPECT_EQ(RegDeleteValueW(a, L"Y"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(a, L"y"), ERROR_FILE_NOT_FOUND);
    // C goes with B. The handle c remains known although its key is gone, so the query below
    // answers ERROR_KEY_DELETED and not ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegDeleteKeyW(a, L"B"), ERROR_SUCCESS);
    LONG error = 0;
    QueryString(c, L"x", &error);
    EXPECT_EQ(error, ERROR_KEY_DELETED);
    EXPECT_TRUE(SubKeys(a).empty());
    EXPECT_EQ(RegDeleteKeyW(a, L"B"), ERROR_FILE_NOT_FOUND);
    // An empty name stands for no sub-key and is refused as a bad parameter, not reported as a
    // missing key.
    EXPECT_EQ(RegDeleteKeyW(a, L""), ERROR_INVALID_PARAMETER);
    RegCloseKey(c);
    RegCloseKey(a);

    // The file no longer holds them.
    const std::string text = root.ReadHostFile(platform::registry::kRegistryFile);
    EXPECT_EQ(text.find("\\B"), std::string::npos) << text;
    // A keeps its section even with no values and no sub-keys left.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\A]"), std::string::npos) << text;
}

TEST(RegistryTest, LinesThatDoNotParseAreSkipped) {
    TempDeviceRoot root;
    // A value belongs to the key line before it. A key line that is broken or names an unknown
    // root ends the section, so "Stray" is dropped and not added to Good. Good is then opened a
    // second time, and its later values go into the same key.
    RegistryFileWriter()
        .Raw("garbage")
        .Raw("\"Orphan\"=\"no key yet\"")
        .Key(L"HKEY_NOWHERE\\X")
        .String(L"Lost", L"under an unknown root")
        .Key(L"HKEY_LOCAL_MACHINE\\Good")
        .Raw("[HKEY_LOCAL_MACHINE\\Unclosed")
        .String(L"Stray", L"belongs to no key")
        .Key(L"HKEY_LOCAL_MACHINE\\Good")
        .Raw("\"Unterminated=\"x\"")
        .Raw("\"BadNumber\"=dword:12345678901")
        .Raw("\"BadBytes\"=hex:1,2")
        .Raw("\"BadType\"=hex(zz):00")
        .Raw("\"NoEquals\" \"x\"")
        .Raw("  \"Spaced\"  =  dword:0000000A\r")
        .String(L"Kept", L"yes")
        .WriteTo(root);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Good", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, L"Kept"), L"yes");
    DWORD number = 0, size = sizeof(number);
    EXPECT_EQ(
        RegQueryValueExW(key, L"Spaced", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    // The digits after "dword:" are hexadecimal, so 0000000A is 10; the spaces around the name and
    // the "=" and the trailing carriage return do no harm.
    EXPECT_EQ(number, 10u);
    // A value read halfway would show up here. "BadNumber", for example, has 11 digits where a
    // DWORD has room for 8 hexadecimal ones, and it is dropped, not cut.
    for (LPCWSTR missing :
         {L"Unterminated", L"BadNumber", L"BadBytes", L"BadType", L"NoEquals", L"Stray"}) {
        LONG error = 0;
        QueryString(key, missing, &error);
        EXPECT_EQ(error, ERROR_FILE_NOT_FOUND) << missing;
    }
    RegCloseKey(key);
    // Neither "Unclosed" nor "X" was added under this root.
    EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE), std::vector<std::wstring>{L"Good"});
}

TEST(RegistryTest, WithoutAFileTheRegistryStartsEmpty) {
    TempDeviceRoot root;
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(SubKeys(HKEY_LOCAL_MACHINE).empty());
    EXPECT_FALSE(root.HostFileExists(platform::registry::kRegistryFile))
        << "reading writes nothing";
}

} // namespace
