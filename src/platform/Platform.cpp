/*
 * Returns the substitute a test has set, else one Linux platform created on the first call.
 */
#include "platform/Platform.h"

#include "platform/LinuxPlatform.h"

CPlatform::~CPlatform() {}

namespace {
CPlatform* substitute = nullptr;
}

CPlatform* GetPlatform() {
  static CLinuxPlatform linuxPlatform;
  return substitute ? substitute : &linuxPlatform;
}

void SetPlatform(CPlatform* platform) { substitute = platform; }
