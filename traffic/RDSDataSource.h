#pragma once
// Reads RDS data into the message store from one input at a time: the receiver device, a
// receiver on a serial port or a replay file (one group line per line, as the receivers
// deliver them). A worker thread of the source reads the input, hands every group to the
// store and runs the tuner commands of the receiver; opening an input closes the previous
// one first.
//
// Status event values: 0 TMC groups are being received, 1 the input is open and waits for
// data, 2 no input, 3 the input failed, 5 the replay reached its end. The health event
// passes the receiver's reception health, and for a replay the share of its lines that
// were groups, in per cent; for a serial port the share of the lines since the port was
// (re)opened that were groups, fired when it changes and before the status it goes with.
// Both fire on the worker thread.
//
// A serial port that fails while it is read (the receiver unplugged) turns the health to 0
// and then the status to 3; the worker opens the port again about once a second and goes
// back to status 1 when the port is there again.

#include "traffic/IRdsReceiver.h"
#include "traffic/RdsGroup.h"

#include "framework/core/EventPublisher.h"
#include "platform/kernel/Kernel.h"
#include "platform/serial/Serial.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TMCMessageStore;

class RDSDataSource {
public:
    enum Status : DWORD {
        kReceiving = 0,
        kWaiting = 1,
        kNoInput = 2,
        kFailed = 3,
        kReplayEnded = 5,
    };
    // Log mask bits: the group lines read, and the lines that were no group.
    static constexpr DWORD kLogGroups = 0x2;
    static constexpr DWORD kLogBadLines = 0x4;
    // How long sendCommand waits for the worker.
    static constexpr DWORD kCommandTimeoutMs = 1000;
    // The line speed of a receiver on a serial port unless openPort is given another.
    static constexpr DWORD kDefaultBaudRate = CBR_38400;
    // How long the worker waits between two attempts to open a failed port again.
    static constexpr DWORD kReopenMs = 1000;

    using ReceiverFactory = std::function<std::unique_ptr<IRdsReceiver>()>;

    // The store receives the groups; it must outlive the source.
    explicit RDSDataSource(TMCMessageStore& store);
    ~RDSDataSource();
    RDSDataSource(const RDSDataSource&) = delete;
    RDSDataSource& operator=(const RDSDataSource&) = delete;

    vexo::EventPublisher<DWORD>& StatusEvent() { return status_; }
    vexo::EventPublisher<DWORD>& HealthEvent() { return health_; }

    // Makes the receiver device that openGNSDevice opens; by default the receiver over
    // "gpstmc.dll". Called before the device is opened.
    void SetReceiverFactory(ReceiverFactory factory);

    // Reads through receiver device 1 (the device's only one). The receiver is opened on
    // the worker thread; when it fails the status becomes 3.
    bool openGNSDevice(DWORD device);
    // Reads the serial port "COM<port>:" (8 data bits, no parity, one stop bit). -1 closes
    // the input. A port that is no allowed device, does not open or refuses its settings
    // fails with status 3 and leaves no input.
    bool openPort(int port, DWORD baudRate = kDefaultBaudRate);
    // Replays the file; false (and no input) when it cannot be opened.
    bool openReplayFile(const std::wstring& path);
    void Close();

    // A tuner command through the worker, which runs it on the receiver; waits up to 1000
    // ms. Answers the receiver's result, 0 without a receiver or after the time-out. Called
    // on the worker itself (by a listener of its events), the command runs at once.
    DWORD sendCommand(DWORD command, DWORD parameter, DWORD value);

    // The mode word of the input (the manager passes the bits of the float 1.0); kept for
    // the callers that ask for it.
    void setMode(DWORD mode);
    DWORD getMode() const;
    // One group as two words, as the receiver posts it: block A | block B << 16,
    // block C | block D << 16. It goes to the store at once.
    void queueData(DWORD first, DWORD second);

    // The log file that the log mask writes to; an empty path writes none.
    void SetLogPath(const std::wstring& path);
    void setLogMask(DWORD mask);
    bool testLogMask(DWORD bits) const;
    void closeLog();

    DWORD GetStatus() const;

private:
    enum class Input { None, Device, Port, Replay };

    static DWORD WorkerThread(LPVOID self);
    void RunDevice();
    void RunReplay();
    void RunPort();
    // Opens and sets up portName_ into port_; false (nothing open) on failure.
    bool OpenSerialPort();
    void CloseSerialPort();
    void ResetLines();
    bool Start(Input input);
    void FireStatus(DWORD status);
    void TakeBytes(const char* bytes, std::size_t count);
    void TakeLine(const std::string& line);
    void Log(const std::string& line);
    void RunPendingCommand(IRdsReceiver* receiver);

    TMCMessageStore& store_;
    vexo::EventPublisher<DWORD> status_;
    vexo::EventPublisher<DWORD> health_;
    ReceiverFactory receiverFactory_;

    Input input_ = Input::None;
    HANDLE thread_ = nullptr;
    HANDLE wake_ = nullptr;        // auto-reset: stop or a command
    HANDLE commandDone_ = nullptr; // auto-reset
    HANDLE replayFile_ = INVALID_HANDLE_VALUE;
    HANDLE port_ = INVALID_HANDLE_VALUE; // the worker's while it runs
    std::wstring portName_;
    DWORD baudRate_ = kDefaultBaudRate;
    std::atomic<bool> stop_{false};

    mutable std::mutex lock_; // the members below
    DWORD statusValue_ = kNoInput;
    DWORD mode_ = 0;
    DWORD logMask_ = 0;
    std::wstring logPath_;
    HANDLE logFile_ = INVALID_HANDLE_VALUE;
    bool commandPending_ = false;
    std::uint32_t commandSerial_ = 0;
    std::uint32_t takenSerial_ = 0;
    std::uint32_t doneSerial_ = 0;
    DWORD command_[3] = {0, 0, 0};
    DWORD commandResult_ = 0;
    bool deviceOpen_ = false;

    std::atomic<DWORD> workerThreadId_{0};
    // Worker thread only.
    IRdsReceiver* openReceiver_ = nullptr; // while the device input runs
    std::string partial_;
    bool overlong_ = false;
    std::uint32_t goodLines_ = 0;
    std::uint32_t badLines_ = 0;
};
