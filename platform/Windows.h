#pragma once
// Everything of the platform layer's system interface in one include, for code that
// includes <windows.h> on the device.

#include "platform/WinTypes.h"
#include "platform/crt/WideFile.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Imaging.h"
#include "platform/kernel/Hal.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/Registry.h"
#include "platform/resources/Resources.h"
#include "platform/serial/Serial.h"
#include "platform/sound/Sound.h"
#include "platform/user/Controls.h"
#include "platform/user/FileDialog.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
