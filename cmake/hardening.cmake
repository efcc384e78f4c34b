# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Hardening as Debian builds its packages (dpkg-buildflags with hardening=+all): stack
# protector, fortified C library calls, read-only relocations bound at start, and a
# position-independent executable. On by default for optimised builds; a Debug build leaves it
# off, as _FORTIFY_SOURCE needs optimisation, and so do sanitizer and fuzzing builds, whose
# checks would miss the fortified calls.

if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT KVALVY_SANITIZE AND NOT KVALVY_FUZZ)
  set(kvalvy_hardening_default ON)
else()
  set(kvalvy_hardening_default OFF)
endif()
option(KVALVY_HARDENING "Build with Debian's hardening flags (default: on for optimised builds)"
       ${kvalvy_hardening_default})

if(KVALVY_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Only where the code is optimised; a compiler that fortifies on its own gets the same level.
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
