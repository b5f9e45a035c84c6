#include "framework/config/SerialPortList.h"

#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Port {
    int number;
    std::wstring keyName;
    std::wstring friendlyName;
};

bool operator==(const Port& a, const Port& b) {
    return a.number == b.number && a.keyName == b.keyName && a.friendlyName == b.friendlyName;
}

void PrintTo(const Port& port, std::ostream* out) {
    *out << "COM" << port.number << " " << testing::PrintToString(port.keyName) << " "
         << testing::PrintToString(port.friendlyName);
}

// Walks the list the way its callers do.
std::vector<Port> Listed(SerialPortList& list) {
    std::vector<Port> ports;
    while (list.GetPortNumber() != -1) {
        ports.push_back({list.GetPortNumber(), list.GetKeyName(), list.GetFriendlyName()});
        EXPECT_TRUE(list.Next());
    }
    EXPECT_EQ(list.GetKeyName(), L"");
    EXPECT_EQ(list.GetFriendlyName(), L"");
    EXPECT_FALSE(list.Next());
    return ports;
}

const std::wstring kActive = L"HKEY_LOCAL_MACHINE\\Drivers\\Active\\";
const std::wstring kBuiltIn = L"HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\";

// An active driver entry with its "Name" and, when given, its "Key".
void ActiveDriver(RegistryFileWriter& writer, const std::wstring& entry, const std::wstring& name,
                  const std::wstring& key = L"") {
    writer.Key(kActive + entry).String(L"Name", name).Dword(L"Hnd", 0x1000);
    if (!key.empty())
        writer.String(L"Key", key);
}

TEST(SerialPortListTest, PortsComeInPortOrderWithTheirDriversNames) {
    TempDeviceRoot root;
    RegistryFileWriter writer;
    ActiveDriver(writer, L"10", L"COM3:", L"Drivers\\BuiltIn\\Bluetooth");
    ActiveDriver(writer, L"11", L"DSK1:", L"Drivers\\BuiltIn\\Storage");
    ActiveDriver(writer, L"12", L"COM1:", L"\\Drivers\\BuiltIn\\Serial");
    ActiveDriver(writer, L"13", L"COM2:");                            // no "Key"
    ActiveDriver(writer, L"14", L"COM5:", L"Drivers\\BuiltIn\\Gone"); // "Key" names no key
    ActiveDriver(writer, L"15", L"COM6:", L"Plain");
    writer.Key(kBuiltIn + L"Bluetooth").String(L"FriendlyName", L"Bluetooth serial");
    writer.Key(kBuiltIn + L"Serial").String(L"FriendlyName", L"Serial cable");
    writer.Key(kBuiltIn + L"Storage").String(L"FriendlyName", L"Card");
    writer.Key(L"HKEY_LOCAL_MACHINE\\Plain"); // no "FriendlyName"
    writer.WriteTo(root);

    SerialPortList list;
    EXPECT_EQ(Listed(list), (std::vector<Port>{
                                {1, L"Serial", L"Serial cable"},
                                {2, L"", L""},
                                {3, L"Bluetooth", L"Bluetooth serial"},
                                {5, L"", L""},
                                {6, L"Plain", L""}, // a path without "\" is its own key name
                            }));
}

TEST(SerialPortListTest, TheFirstDriverOfAPortNumberStays) {
    TempDeviceRoot root;
    RegistryFileWriter writer;
    ActiveDriver(writer, L"20", L"COM4:", L"Drivers\\First");
    ActiveDriver(writer, L"03", L"COM4:", L"Drivers\\Second");
    writer.Key(L"HKEY_LOCAL_MACHINE\\Drivers\\First");
    writer.Key(L"HKEY_LOCAL_MACHINE\\Drivers\\Second");
    writer.WriteTo(root);

    SerialPortList list;
    EXPECT_EQ(Listed(list), (std::vector<Port>{{4, L"First", L""}}));
}

TEST(SerialPortListTest, OnlyNamesReadAsComPortsAreTaken) {
    struct Case {
        std::wstring name;
        int expected; // -1: skipped
    };
    const Case cases[] = {
        {L"COM7:", 7},
        {L"COM7", 7},    // the number is all the scan needs
        {L"COM12:", 12}, // numbers beyond 9
        {L"com7:", -1},
        {L"COMX:", -1},
        {L"", -1},
        {L"COM8:" + std::wstring(122, L' '), 8},  // 127 characters fit
        {L"COM9:" + std::wstring(124, L' '), -1}, // 129 do not: the query fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        TempDeviceRoot root;
        RegistryFileWriter writer;
        ActiveDriver(writer, L"01", c.name);
        writer.WriteTo(root);
        SerialPortList list;
        EXPECT_EQ(list.GetPortNumber(), c.expected);
    }
}

TEST(SerialPortListTest, WithoutComPortsTheListIsEmpty) {
    TempDeviceRoot root;
    RegistryFileWriter writer;
    ActiveDriver(writer, L"01", L"DSK1:");
    writer.Key(kActive + L"02"); // a driver without a "Name"
    writer.WriteTo(root);
    SerialPortList list;
    EXPECT_EQ(list.GetPortNumber(), -1);
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.Enumerate(), ERROR_SUCCESS);
}

TEST(SerialPortListTest, AMissingDriversKeyIsReported) {
    TempDeviceRoot root; // no registry file at all
    SerialPortList list;
    EXPECT_EQ(list.Enumerate(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(list.GetPortNumber(), -1);
}

TEST(SerialPortListTest, EnumeratingAgainStartsOverAtTheLowestPort) {
    auto seed = [](TempDeviceRoot& root, const std::vector<std::wstring>& names) {
        RegistryFileWriter writer;
        for (size_t i = 0; i < names.size(); ++i)
            ActiveDriver(writer, std::to_wstring(i), names[i]);
        writer.WriteTo(root);
    };
    auto first = std::make_unique<TempDeviceRoot>();
    seed(*first, {L"COM1:", L"COM2:"});
    SerialPortList list;
    EXPECT_TRUE(list.Next());
    EXPECT_EQ(list.GetPortNumber(), 2);

    first.reset();
    TempDeviceRoot second;
    seed(second, {L"COM8:", L"COM6:"});
    EXPECT_EQ(list.Enumerate(), ERROR_SUCCESS);
    EXPECT_EQ(list.GetPortNumber(), 6);
    list.Clear();
    EXPECT_EQ(list.GetPortNumber(), -1);
    EXPECT_FALSE(list.Next());
}

} // namespace
