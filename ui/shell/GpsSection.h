#pragma once
// [gps]: the receiver's port settings, handed unchanged to the GPS manager, and whether the
// document hands them over when it reloads the settings.

#include "positioning/GpsPortSettings.h"
#include "ui/shell/PreferenceSection.h"

class GpsSection : public PreferenceSection {
public:
    GpsSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const GpsSection& other);
    // The port settings (prefix over four characters) and receiver_status.
    virtual bool IsEqual(const GpsSection& other) const;
    virtual bool ApplyChanged(const GpsSection& edited);

    GpsPortSettings portSettings;
    bool receiverStatus = false;

    // The stored "receiver" word: the type, plus 256 when the flag is set.
    static int ReceiverWord(const GpsPortSettings& settings);
    // Its low byte is the type when 0, 1 or 2, and a non-zero high byte sets the flag; a low
    // byte of 3 or more gives type 1 without the flag.
    static void SetFromReceiverWord(GpsPortSettings& settings, int word);
};
