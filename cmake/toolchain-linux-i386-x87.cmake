# 32-bit x86 Linux with floating point on the x87 unit, as on the i686
# Windows build: extended-precision intermediates (FLT_EVAL_METHOD 2). The
# programs run under qemu-i386, since this machine runs no 32-bit code.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -march=i686 -mfpmath=387")
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=i686 -mfpmath=387")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
# GoogleTest from Debian's sources: the packaged libraries are 64-bit only.
set(DIALVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
