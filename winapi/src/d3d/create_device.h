// The switch tests use to make the software Direct3D device fail too.
#pragma once

namespace winapi::d3d {

void fail_software_device(bool on);

}  // namespace winapi::d3d
