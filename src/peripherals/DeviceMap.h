#pragma once

#include <QString>

// The plant database names ports the way the stations always have (COM1, LPT2, ...). This map turns
// such a name into this machine's device, from the [devices] section of the station settings file
// (DeploymentSettings::filePath()), e.g.
//   [devices]
//   COM1 = /dev/ttyUSB0
//   LPT1 = /dev/usb/lp0
// A COMn or LPTn without an entry is /dev/ttyS(n-1) or /dev/usb/lp(n-1); any other name is taken as
// a path as it stands.
namespace DeviceMap {

QString devicePath(const QString &portName);

} // namespace DeviceMap
