// The file names of the two deliverables, which are built and installed into one folder:
// the viewer registers the library found beside itself, and the library starts the viewer
// found beside itself. The build gives the targets exactly these names.
#pragma once

constexpr char ViewerFileName[] = "lisket";
constexpr char ExtensionFileName[] = "lisketfm.so";
