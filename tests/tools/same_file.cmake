# Fails unless FILE's SHA-256 is SHA256.  cmake -DFILE=... -DSHA256=... -P same_file.cmake
file(SHA256 "${FILE}" actual)
if(NOT actual STREQUAL SHA256)
  message(FATAL_ERROR "${FILE}: SHA-256 ${actual}, expected ${SHA256}")
endif()
message(STATUS "${FILE}: as expected")
