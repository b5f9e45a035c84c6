#include "positioning/SerialPortSection.h"

#include "framework/config/ProfileFunctions.h"

SerialPortSection::SerialPortSection() : GpsSettingsSection(L"Serial Port", L"") {}

void SerialPortSection::read() {
    const wchar_t* s = sectionName_.c_str();
    portNum = GetIniInt(s, L"PortNum", fileName_, 1);
    baudRate = GetIniInt(s, L"BaudRate", fileName_, 4800);
    timeout = GetIniInt(s, L"Timeout", fileName_, 5);
}

void SerialPortSection::write() {
    const wchar_t* s = sectionName_.c_str();
    PutIniInt(s, L"PortNum", portNum, fileName_);
    PutIniInt(s, L"BaudRate", baudRate, fileName_);
    PutIniInt(s, L"Timeout", timeout, fileName_);
}
